/*
 * Sets up one application model with its database and a home folder for the whole test run, and
 * gives window tests the helpers to store offers, read them back and click in HTML windows. The
 * environment registers itself while the program loads; googletest calls its SetUp before the
 * first test and its TearDown after the last. Provider, Home and DetailHost reach it through
 * s_instance, so they work only between those two calls. Tests find cells with FindCells and pass
 * them to ClickButton, while ClickLink needs no cell.
 */
#include "OfferViewsEnvironment.h"

#include "configuration/Settings.h"
#include "configuration/SettingsFile.h"
#include "core/authent/MemoryAccountStore.h"
#include "core/model/IModelHost.h"
#include "core/model/ModelApp.h"
#include "data/CatalogItem.h"
#include "data/DetailInfo.h"
#include "data/DetailInfoHendler.h"
#include "data/ShortIndexStruct.h"
#include "data/StandardPaths.h"
#include "database/DataBaseProvider.h"
#include "support/TempDir.h"
#include "ui/bigimage/BigImage.h"
#include "ui/controls/HtmlButtonBitmaps.h"
#include "ui/htmldetaiupdater/FakeDetailHost.h"
#include "ui/messagedetail/IOfferViewsHost.h"

#include <algorithm>
#include <wx/filename.h>
#include <wx/html/htmlwin.h>
#include <wx/thread.h>

namespace Dravnel::Test
{

namespace
{

/// The model asks its host nothing in these tests; an error it would show fails the test.
class QuietModelHost : public Core::IModelHost
{
public:
    int GetServerLanguge() const override { return 2; }
    std::vector<int> GetOtherLanguges() const override { return {3, 0}; }
    // Has to match the two answers above: one server language and two others make 3.
    int GetLangugesCount() const override { return 3; }
    void ShowInformation(const Core::UserMessage&) override {}
    void EndInformation(int) override {}
    void ShowError(const wxString& text, const wxString&) override { ADD_FAILURE() << text; }
    bool AskYesNo(const wxString&, const wxString&) override { return false; }
    std::unique_ptr<Core::IProgressDisplay> CreateProgress(const wxString&, const wxString&, int,
                                                           ProgressPicture) override
    {
        return nullptr;
    }
    void PauseMonitoring() override {}
    void StartMonitoring() override {}
    void Restart(const wxString&) override {}
    bool SavePictureAsPng(const wxString&, const wxString&) override { return false; }
};

class OfferViewsEnvironment : public testing::Environment, public UI::IOfferViewsHost
{
public:
    void SetUp() override
    {
        m_home = std::make_unique<TempDir>(true);
        Configuration::SettingsFile::CompleteFromDefault(Configuration::Settings::GetInstance());
        Core::StandardPaths::GetInstance();
        m_detailHost = std::make_unique<FakeDetailHost>();
        m_model = std::make_unique<Core::ModelApp>(m_host, m_accounts, m_installation);
        // If this fails, googletest runs no tests, so none meets an unset host or s_instance.
        ASSERT_TRUE(m_model->InitDB("dravnel.db"));
        UI::IOfferViewsHost::Set(this);
        s_instance = this;
    }
    void TearDown() override
    {
        // The views lose their host before the model behind it is destroyed, and the home folder
        // goes last, after everything that was set up on top of it.
        UI::IOfferViewsHost::Set(nullptr);
        s_instance = nullptr;
        m_model.reset();
        m_detailHost.reset();
        UI::Controls::ClearHtmlButtonBitMaps();
        m_home.reset();
    }

    Core::ModelApp* GetModel() override { return m_model.get(); }
    wxCriticalSection& GetAppLock() override { return m_appLock; }
    UI::DravnelTaskBarIcon* GetTaskBarIcon() override { return nullptr; }

    static OfferViewsEnvironment* s_instance;
    std::unique_ptr<TempDir> m_home;
    std::unique_ptr<FakeDetailHost> m_detailHost;
    QuietModelHost m_host;
    Core::MemoryAccountStore m_accounts;
    Core::ServiceInstallation m_installation;
    std::unique_ptr<Core::ModelApp> m_model;
    wxCriticalSection m_appLock;
};

OfferViewsEnvironment* OfferViewsEnvironment::s_instance = nullptr;

// The variable exists only so that the call runs during static initialisation; googletest owns the
// environment and deletes it.
[[maybe_unused]] testing::Environment* const environment = testing::AddGlobalTestEnvironment(new OfferViewsEnvironment);

// Goes along the siblings in a loop and down into containers by recursion, testing a container
// before its children, so matches come in page order. A null cell ends it at once.
void CollectCells(wxHtmlCell* cell, const std::function<bool(const wxHtmlCell*)>& test, std::vector<wxHtmlCell*>& found)
{
    for (; cell; cell = cell->GetNext())
    {
        if (test(cell))
            found.push_back(cell);
        if (auto* container = dynamic_cast<wxHtmlContainerCell*>(cell))
            CollectCells(container->GetFirstChild(), test, found);
    }
}

} // namespace

FakeDetailHost& DetailHost() { return *OfferViewsEnvironment::s_instance->m_detailHost; }

Core::DataBaseProvider& Provider() { return *OfferViewsEnvironment::s_instance->m_model->GetDataBaseProvider(); }

// Ends with a separator, so a name can be appended directly.
wxString Home() { return OfferViewsEnvironment::s_instance->m_home->Path() + wxFileName::GetPathSeparator(); }

bool StoreOffer(Core::CatalogItem& offer)
{
    // A page id that the test has set is kept; 0 counts as unset and becomes 7.
    offer.SetPageID(offer.GetPageID() ? offer.GetPageID() : 7);
    offer.SetGlobalPageId(100);
    offer.SetLangID(1);
    offer.SetDateCreated(wxDateTime(static_cast<time_t>(1700000000)));
    offer.SetCurrencyId(801);
    if (!offer.GetShortIndex())
        offer.SetShortIndex(new Core::ShortIndexStruct());
    // A first storage builds the detail from the offer's index values: the detail given is
    // put back afterwards and stored as the detail page's reading would store it.
    std::unique_ptr<Core::DetailInfo> detail(offer.GetDetailInfo() ? offer.GetDetailInfo()->Clone() : nullptr);
    if (!Provider().AddCatalogItem(&offer))
        return false;
    if (!detail)
        return true;
    // The offer takes over the clone first, because the text stored next is made from the offer's
    // detail.
    offer.SetDetailInfo(detail.release());
    offer.SetFullInfo(Core::DetailInfoHendler::CreateString(offer.GetDetailInfo()));
    return Provider().SaveFullInfo(&offer);
}

std::unique_ptr<Core::CatalogItem> ReadStored(size_t id) { return Provider().GetCatalogItemById(id); }

// The cells belong to the window and are freed when its page is set again, so do not keep the
// pointers across a change. A window without a page gives an empty list.
std::vector<wxHtmlCell*> FindCells(const wxHtmlWindow* window, const std::function<bool(const wxHtmlCell*)>& test)
{
    std::vector<wxHtmlCell*> found;
    CollectCells(window->GetInternalRepresentation(), test, found);
    return found;
}

wxPoint OfferViewTest::Centre(const wxHtmlWindow* window, const wxHtmlCell* cell) const
{
    // With the page scrolled down by 100 pixels, a cell at y = 300 that is 20 high has its centre
    // at 300 - 100 + 10 = 210 in the window.
    return window->CalcScrolledPosition(cell->GetAbsPos()) + wxPoint(cell->GetWidth() / 2, cell->GetHeight() / 2);
}

void OfferViewTest::HoverOn(UI::Controls::ExtendedHtmlWindows* window, wxHtmlCell* cell)
{
    // Clicks on one button alternate between two points 8 pixels apart: two clicks within
    // 5 pixels make a double click, which counts as one more click.
    m_side = -m_side;
    // Narrow cells get a smaller shift so that the point stays inside: a width of 8 allows min(4,
    // 3) = 3 pixels to a side.
    const wxPoint target = Centre(window, cell) + wxPoint(m_side * std::min(4, cell->GetWidth() / 2 - 1), 0);
    // The HTML window reports a cell once the pointer moved within it; GDK may merge
    // motions, so wiggle until the report came.
    for (int step = 0; step < 20 && window->GetHoverCell() != cell; ++step)
    {
        MoveTo(window, target - wxPoint(step % 2, 0));
        WaitFor([&] { return window->GetHoverCell() == cell; }, 200);
    }
    ASSERT_EQ(window->GetHoverCell(), cell) << "no hover";
}

void OfferViewTest::ClickButton(UI::Controls::ExtendedHtmlWindows* window, wxHtmlCell* cell)
{
    HoverOn(window, cell);
    Press();
    Release();
    Pump();
}

// Sends the event straight to the window's handlers without the pointer, so the target need not be
// on the page. The handlers have run when this returns.
void OfferViewTest::ClickLink(wxWindow* window, const wxString& target)
{
    wxHtmlLinkEvent event(window->GetId(), wxHtmlLinkInfo(target));
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
}

// Call it before the click that opens the viewer. The result is filled in only when the dialog
// appears, through a reference, so it must live until then.
void OfferViewTest::AnswerViewer(ViewerSeen& seen)
{
    m_modal.Answer(wxID_OK,
                   [&seen](wxDialog* dialog)
                   {
                       auto* viewer = dynamic_cast<UI::BigImage*>(dialog);
                       ASSERT_NE(nullptr, viewer);
                       seen.page = viewer->GetCurrentPage();
                       seen.count = viewer->GetPageCount();
                       seen.title = viewer->GetTitle();
                   });
}

} // namespace Dravnel::Test
