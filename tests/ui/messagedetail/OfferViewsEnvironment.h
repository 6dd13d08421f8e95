#pragma once

// What the offer view tests share: a user data folder with the built-in settings, a
// central model over a fresh database, the application's language as the fillers see it
// (English interface), and helpers to store offers and to press the page's buttons.

#include "support/GuiTest.h"
#include "ui/controls/ExtendedHtmlWindows.h"

#include <functional>
#include <memory>
#include <vector>
#include <wx/string.h>

class wxHtmlCell;
class wxHtmlWindow;

namespace Dravnel::Core
{
class CatalogItem;
class DataBaseProvider;
} // namespace Dravnel::Core

namespace Dravnel::Test
{

class FakeDetailHost;

/// The fillers' view of the application, set for the whole test program.
FakeDetailHost& DetailHost();
Core::DataBaseProvider& Provider();
/// The user data folder followed by a separator.
wxString Home();

/// Stores the offer (without id) with what a stored offer needs, its detail included;
/// false when refused.
bool StoreOffer(Core::CatalogItem& offer);
/// The stored row of the offer read again.
std::unique_ptr<Core::CatalogItem> ReadStored(size_t id);

/// The cells of the page that satisfy the test, in document order.
std::vector<wxHtmlCell*> FindCells(const wxHtmlWindow* window, const std::function<bool(const wxHtmlCell*)>& test);

class OfferViewTest : public GuiTest
{
protected:
    wxPoint Centre(const wxHtmlWindow* window, const wxHtmlCell* cell) const;
    /// Moves onto the button cell until the window took it as hover cell.
    void HoverOn(UI::Controls::ExtendedHtmlWindows* window, wxHtmlCell* cell);
    /// Hovers the button and clicks it.
    void ClickButton(UI::Controls::ExtendedHtmlWindows* window, wxHtmlCell* cell);
    /// A click on a link of the window's page, as the HTML window reports it.
    static void ClickLink(wxWindow* window, const wxString& target);

    /// What the photo viewer showed when it opened; page -1 while it did not open.
    struct ViewerSeen
    {
        int page = -1;
        int count = -1;
        wxString title;
    };
    /// Answers the next modal box, which must be the photo viewer, noting what it shows.
    void AnswerViewer(ViewerSeen& seen);

private:
    int m_side = 1;
};

} // namespace Dravnel::Test
