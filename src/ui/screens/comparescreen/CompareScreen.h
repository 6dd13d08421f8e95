#pragma once

#include "ui/screens/wxScreen.h"

#include <memory>
#include <wx/string.h>

class wxKeyEvent;

namespace Dravnel::Core
{
class CatalogItem;
}

namespace Dravnel::UI
{

class CallPopup;
class FavoritePopup;

namespace Controls
{
class ExtendedHtmlWindows;
}

/// Two offers side by side on one HTML page: titles and photo blocks with the scores out
/// of 100, then one row per parameter that either offer has, a star on the better side.
/// Side 0 is the first offer (left), side 1 the second (right); the page's call, favourite
/// and print buttons carry the side. A navigator tree creates one screen, hands it pairs of
/// offer copies and takes it back when it closes, always with wxID_CANCEL; the screen and
/// its page and popups stay for the tree's next comparison. Main thread only.
class CompareScreen : public wxScreen
{
public:
    CompareScreen(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                  long style = wxTAB_TRAVERSAL, const wxString& name = "CompareScreen");
    /// Deletes the popups and the offers held.
    ~CompareScreen() override;

    /// Clears the members; builds the page template the first time a screen is made.
    void Init() override;
    void CreateControls() override;

    /// The handler that receives the print command and the favourite updates: the tree's
    /// own. Not owned.
    void SetEventHandler(wxEvtHandler* handler) { m_pEventHandler = handler; }
    /// Takes both offers (owned from here on; a pair held before is freed first), loads
    /// their detail through the model and renders the page. The page stays as it was when
    /// an offer is missing, has no loaded site or no detail, or when there is no global
    /// site; the offers given are held all the same.
    void SetCarInformation(Core::CatalogItem* first, Core::CatalogItem* second);
    /// Renders the page again for the offers held, keeping the scroll position; nothing
    /// when no pair with loaded detail is held.
    void UpdateState();

    /// The page template shared by every compare screen; empty before the first is made.
    static const wxString& GetHtmlTemplate() { return m_htmlTemplate; }

    Core::CatalogItem* GetFirstItem() const { return m_pFirstItem.get(); }
    Core::CatalogItem* GetSecondItem() const { return m_pSecondItem.get(); }
    Controls::ExtendedHtmlWindows* GetHtmlWindow() const { return m_pHtmlWindow; }
    /// The popup of the last call click that showed one; null when none.
    CallPopup* GetCallPopup() const { return m_pCallPopup.get(); }
    FavoritePopup* GetFavoritePopup() const { return m_pFavoritePopup; }
    /// The global site's score sum of the last comparison: the score that counts as 100.
    int GetSumMaxScore() const { return m_nSumMaxScore; }

private:
    /// Fills a copy of the template for the offers held and shows it.
    void ReplacePage();
    /// The offer of a side (0 or 1) of the page; null for another side or when none is held.
    Core::CatalogItem* ItemOfSide(int side) const;

    void OnCancel(wxCommandEvent& event);
    void OnCallButton(wxCommandEvent& event);
    void OnPrintButton(wxCommandEvent& event);
    void OnFavoriteButton(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);

    wxEvtHandler* m_pEventHandler = nullptr; // not owned
    /// Owned; a window of its own once shown.
    std::unique_ptr<CallPopup> m_pCallPopup;
    /// Owned; made on the first favourite click on an offer that is not a favourite.
    FavoritePopup* m_pFavoritePopup = nullptr;
    int m_nSumMaxScore = 0;
    Controls::ExtendedHtmlWindows* m_pHtmlWindow = nullptr; // owned by the window tree
    std::unique_ptr<Core::CatalogItem> m_pFirstItem;
    std::unique_ptr<Core::CatalogItem> m_pSecondItem;

    /// Built by the first screen's Init, then only read.
    static wxString m_htmlTemplate;

    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI
