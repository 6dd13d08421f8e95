#pragma once

#include "data/ItemsInGroupsBase.h"
#include "ui/controls/ExtendedHtmlWindows.h"

#include <wx/timer.h>

class wxHtmlLinkEvent;

namespace Dravnel::Core
{
class CatalogItem;
} // namespace Dravnel::Core

namespace Dravnel::UI
{

/// One offer as an HTML page made from the detail template, which the offer page fillers
/// complete. The page's links open the photo viewer and switch the seller's description
/// between its own language and a machine translation; its buttons become item events for
/// the offer screen, except the web-page button, which opens the offer's address itself.
/// Main thread only.
///
/// The photo viewer opens over the view's top-level window (the main window in the
/// program); the model is reached through `IOfferViewsHost`, the interface language through
/// `IHtmlDetailHost`.
class MessageDetail : public Controls::ExtendedHtmlWindows
{
public:
    explicit MessageDetail(wxWindow* parent);
    ~MessageDetail() override;

    void SetType(Core::ItemsInGroupsBase::CatalogType type) { m_type = type; }
    /// Shows the offer (not owned; it must stay valid until the next call) with the words
    /// of the search text marked, or clears a shown page for null. The same offer again
    /// keeps the scroll position. `line` is the offer's row in the offer list.
    void SetCatalog(Core::CatalogItem* offer, const wxString& searchText, int line);
    /// The page text of an offer; empty when it has no detail information. The offer
    /// itself is never changed by the search marks.
    static wxString MakeFullCatalogInformation(Core::CatalogItem* offer, const wxString& searchText,
                                               Core::ItemsInGroupsBase::CatalogType type);
    /// Shows the favourite button in the offer's current state without rebuilding the page.
    void UpdateFavorite(unsigned long offerId);
    /// Ignores link clicks for 200 ms (a double click in the offer list is under way).
    void SetIgnoreMsgs();

    void DoButtonAction(Controls::HtmlButtonAction action, wxMouseEvent& event) override;
    void DoButtonAction(wxMouseEvent& event) override;

    /// The detail template, built on first use for the process's interface language.
    static const wxString& GetTemplate();
    /// The page text last built.
    const wxString& GetHtml() const { return m_html; }
    Core::CatalogItem* GetCatalog() const { return m_catalog; }
    bool IsIgnoringLinks() const { return m_ignoreMsgs; }

private:
    void OnHtmlLinkClicked(wxHtmlLinkEvent& event);
    void OnTimer(wxTimerEvent& event);

    /// Shows the description untranslated again and stores that choice.
    void ShowOriginalDescription();
    /// Shows the translation into the interface language, asking the service for it once.
    void ShowTranslatedDescription();
    /// Writes the offer's detail text back to the offer and the database and shows the
    /// page again where it was.
    void SaveAndRebuild();
    /// Opens the photo viewer on the offer's full-size photos at the first.
    void ShowPictures();

    wxTimer m_timer;
    bool m_ignoreMsgs = false;
    Core::ItemsInGroupsBase::CatalogType m_type = Core::ItemsInGroupsBase::CATALOG_CRITERIA;
    Core::CatalogItem* m_catalog = nullptr; // not owned: the offer list owns it
    int m_line = 0;
    wxString m_html;

    static wxString m_template;

    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI
