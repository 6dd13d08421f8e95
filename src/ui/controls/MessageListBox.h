#pragma once

#include "data/ItemsInGroupsBase.h"
#include "ui/controls/BaseVListBox.h"

#include <vector>
#include <wx/datetime.h>
#include <wx/image.h>

class wxDC;

namespace Dravnel::Core
{
class CatalogItem;
class FavoriteHash;
} // namespace Dravnel::Core

namespace Dravnel::UI::Controls
{

/// The longest head of `text` that fits `width` pixels in the context's current font with
/// "..." appended, or the text itself when it fits whole; "..." when nothing fits.
wxString wxChopText(wxDC& dc, const wxString& text, int width);

/// The owner-drawn list of offers of the offer views: search results, favourites and the
/// bin. A row shows the photo, the title, detail lines, the age, the price panel with a
/// price coloured by the list's price band, and the picture buttons of the list type.
/// Main thread only.
///
/// Painting never reaches the database: an offer that holds only its list columns is drawn
/// with what it has and completed by a step queued after the paint, which repaints its row.
class MessageListBox : public BaseVListBox
{
public:
    /// Indexes into `m_buttons`, in the order the constructor appends them.
    enum ButtonIndex
    {
        BUTTON_REFRESH = 0,
        BUTTON_INTERNET = 1,
        BUTTON_FAVORITE = 2,
        BUTTON_CALL = 3,
        BUTTON_CALL_FAVORITES = 4,
        BUTTON_RESTORE = 5
    };

    MessageListBox(wxWindow* parent, bool multipleSelection);
    ~MessageListBox() override;

    /// Which list this is; takes effect at the next paint and hover test.
    void SetType(Core::ItemsInGroupsBase::CatalogType type) { m_type = type; }
    Core::ItemsInGroupsBase::CatalogType GetType() const { return m_type; }
    /// The band of ordinary prices, in the display currency.
    void SetMiddleInterval(double low, double high);
    double GetMiddleLow() const { return m_middleLow; }
    double GetMiddleHigh() const { return m_middleHigh; }
    /// Colours prices by the band (and stores each offer's price level) when on.
    void UseHighlight(bool use) { m_useHighlight = use; }
    bool IsHighlight() const { return m_useHighlight; }
    /// The offer of the first saved selected row, or null.
    Core::CatalogItem* GetSelectedCatalog() const;
    Core::ItemsInGroupsBase* GetMessages() const { return GetItems(); }
    /// The button record at the index (see ButtonIndex); not owned.
    const ButtonInformation* GetButton(ButtonIndex index) const { return m_buttons[index]; }

    /// The age text of an offer created at `created`, against the current time.
    static wxString GetAdvanceTime(const wxDateTime& created);
    /// The same against `now`; a creation time after `now` gives the youngest text.
    static wxString GetAdvanceTime(const wxDateTime& created, const wxDateTime& now);

    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;
    /// Finds the buttons of the row again for the mouse where it is, then repaints the row.
    void RefreshRow(size_t row) override;

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t row) const override;
    /// The offer, its age text, price colour, states, favourite mark, texts and photo as one
    /// number.
    uint64_t GetRowDetail(size_t row) const override;
    wxCoord OnMeasureItem(size_t row) const override;
    void SetActiveButtons(size_t row) override;
    void DoButtonAction(HtmlButtonAction action, wxMouseEvent& event) override;

private:
    /// The offer at a displayed row, or null (heading, past the end, no model).
    Core::CatalogItem* GetCatalogAt(size_t row) const;
    /// The offer on the row of the last hover test, or null.
    Core::CatalogItem* GetHoverCatalog() const;
    /// The step of m_timeNames an offer created at `created` shows at `now`.
    static size_t AgeStep(const wxDateTime& created, const wxDateTime& now);
    /// The price band of an offer (0 low, 1 ordinary, 2 high) in the display currency: 1
    /// without highlighting or for a price that cannot be brought into that currency.
    int PriceLevel(const Core::CatalogItem* offer) const;
    /// Width of the price panel in the display currency.
    static int GetPanelWidth();
    void DrawTexts(wxDC& dc, const wxRect& rect, const Core::CatalogItem* offer, wxFontWeight weight, int panel,
                   const wxColour& colour) const;
    void DrawPrice(wxDC& dc, const wxRect& rect, Core::CatalogItem* offer, int panel) const;
    void DrawRowButtons(wxDC& dc, const wxRect& rect, size_t row, const Core::CatalogItem* offer) const;
    const wxImage& PictureOf(const Core::CatalogItem* offer, wxImage& photo) const;
    /// Remembers a row whose offer is to be completed from the database after the paint.
    void QueueUpload(size_t row) const;
    /// Completes the queued offers still shown and repaints their rows.
    void UploadQueued();
    static void InitTimeNames();

    Core::ItemsInGroupsBase::CatalogType m_type = Core::ItemsInGroupsBase::CATALOG_CRITERIA;
    Core::FavoriteHash* m_favorites = nullptr; // not owned
    double m_middleLow = 0.0;
    double m_middleHigh = 0.0;
    bool m_useHighlight = false;
    wxImage m_imgThrobber;
    wxImage m_imgNoPhoto;
    wxImage m_imgNoCar;
    wxImage m_imgSold;
    /// Rows whose offers wait to be completed; filled while painting.
    mutable std::vector<size_t> m_uploadRows;
    mutable bool m_uploadPosted = false;

    static wxString m_timeNames[37];
    static const wxTimeSpan m_timeValues[36];

    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI::Controls
