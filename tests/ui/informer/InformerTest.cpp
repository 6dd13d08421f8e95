#include "ui/informer/Informer.h"

#include "../../core/authentication/StandInOptions.h"
#include "FoundOffers.h"
#include "ModelFixture.h"
#include "SmtpPeers.h"
#include "WindowManager.h"
#include "appextends/MacAppExtends.h"
#include "configuration/FieldInfo.h"
#include "configuration/MailingConfig.h"
#include "configuration/Settings.h"
#include "core/authent/AccountData.h"
#include "data/CombinationCriteria.h"
#include "data/MeasureUI.h"
#include "support/GuiTest.h"
#include "support/LogCapture.h"
#include "ui/informer/IInformerOwner.h"
#include "ui/informer/digest/DigestMailer.h"

#include <algorithm>
#include <functional>
#include <gdk/gdk.h>
#include <iostream>
#include <thread>
#include <vector>
#include <wx/bmpbuttn.h>
#include <wx/dir.h>
#include <wx/display.h>
#include <wx/html/htmlwin.h>

namespace Dravnel::Test
{
namespace
{

using Configuration::MailingConfig;
using UI::Informer;

/// The plain frame's side of the notifier: it records what the notifier asks of it.
class TestOwner : public UI::IInformerOwner
{
public:
    wxTopLevelWindow* GetOwnerWindow() override { return frame; }
    bool IsProgramInFront() override { return askDesktop ? UI::IInformerOwner::IsProgramInFront() : inFront; }
    void ActivateFilter() override { calls.push_back("activate"); }
    void ShowFoundOffers(CombinationCriteria& node, size_t anchor) override
    {
        if (beforeShow)
            beforeShow();
        nodeType = node.GetType();
        nodeName = node.GetName();
        anchorId = anchor;
        calls.push_back("show");
    }
    ModelApp* GetModel() override { return model; }
    wxString GetBaseUrl() const override { return "https://dravnel.test/en"; }

    wxFrame* frame = nullptr;
    bool inFront = false;
    /// Decides as the main window does, from what the desktop says, instead of `inFront`.
    bool askDesktop = false;
    ModelApp* model = nullptr;
    std::vector<wxString> calls;
    int nodeType = -1;
    wxString nodeName;
    size_t anchorId = 0;
    /// Runs as the tree is asked to open the node, before the node is read.
    std::function<void()> beforeShow;
};

class InformerTest : public GuiTest
{
protected:
    InformerTest()
    {
        wxSetEnv("XDG_CONFIG_HOME", m_config.Path());
        m_models.Start();
        MailingConfig::SetAccountStore(&m_models.m_accounts);
        m_owner.frame = GetFrame();
        m_informer = new Informer(&m_owner);
        Inform::GetInstance()->SetInformer(m_informer);
    }
    ~InformerTest() override
    {
        delete Inform::GetInstance();
        Pump();
        MailingConfig::Free();
        MailingConfig::SetAccountStore(nullptr);
        Core::MeasureUI::Free();
        m_models.Stop();
        wxUnsetEnv("XDG_CONFIG_HOME");
    }

    static Configuration::FieldInfo* Field(const wxString& className, const wxString& name)
    {
        return Configuration::Settings::GetInstance()->GetField(className, name);
    }

    /// Runs the handler of one of the notifier's timers, as the timer would.
    void Tick(int id, int times = 1)
    {
        for (int i = 0; i < times; ++i)
        {
            wxTimerEvent event(m_informer->GetTimer(id));
            m_informer->ProcessWindowEvent(event);
        }
    }

    /// Queues a batch and lets the show request arrive.
    void Found(WebPage* page, size_t request, size_t firstId, size_t count)
    {
        m_offers.Queue(page, request, firstId, count);
        Pump();
    }

    wxString HtmlText() const { return m_informer->GetHtmlView()->ToText(); }

    /// The queue's flags oldest first: "s" shown, "m" mailed, "-" not.
    static wxString Flags()
    {
        Inform* inform = Inform::GetInstance();
        wxCriticalSectionLocker locker(inform->GetLock());
        wxString flags;
        for (const CatalogItemsInformation* batch : inform->GetCatalogInformation())
            flags << (flags.empty() ? "" : " ") << (batch->shown ? "s" : "-") << (batch->mailed ? "m" : "-");
        return flags;
    }

    TempDir m_config;
    ModelHolder m_models;
    FoundOffers m_offers;
    TestOwner m_owner;
    Informer* m_informer; // owned by the sink
};

TEST_F(InformerTest, OneOfferWithTheOwnerHiddenFadesInAtTheTopRightWithItsDetails)
{
    GetFrame()->Hide();
    auto* batch = FoundOffers::Batch(m_offers.used, 7, {1});
    CatalogItem* offer = (*batch->items)[0];
    offer->SetMark("<b>A&B</b>");
    offer->SetPower(110);
    Inform::GetInstance()->AddCatalogInformation(batch);
    ASSERT_TRUE(WaitFor([&] { return m_informer->IsShown(); }));
    EXPECT_EQ(wxPoint(wxDisplay(0u).GetClientArea().GetWidth() - 300, 25), m_informer->GetPosition());
    EXPECT_EQ(wxSize(300, 100), m_informer->GetSize());
    EXPECT_FALSE(m_informer->IsMessagesOnly());
    EXPECT_EQ(Informer::PAGE_CARS, m_informer->GetActivePage());

    const wxString page = m_informer->GetCarPage();
    EXPECT_NE(wxString::npos, page.find("<a href='cars'><b>&lt;b&gt;A&amp;B&lt;/b&gt; A4</b><br />")) << page;
    EXPECT_NE(wxString::npos, page.find("<br />10115&nbsp;Berlin<br />")) << page;
    const wxString text = HtmlText();
    for (const wxString& shown : {wxString("<b>A&B</b> A4"), wxString("10115"), wxString("Berlin"),
                                  offer->GetMileageText(), offer->GetPowerText()})
    {
        EXPECT_FALSE(shown.empty());
        EXPECT_NE(wxString::npos, text.find(shown)) << shown << " in " << text;
    }
    EXPECT_NE(wxString::npos, page.find("<font color=#4e4e4e>" + offer->GetPriceText() + "</font>"));
    EXPECT_NE(wxString::npos, page.find("file:")) << "the spacer is a file address";
    // One kind of content: no tabs.
    for (int kind : {1, 2, 4})
        EXPECT_FALSE(m_informer->GetTabButton(kind)->IsShown());

    // Fade-in: ten ticks from transparent to opaque, then the countdown. The real timer
    // (100 ms) may already have ticked while the test waited for the window on a slow
    // machine (a sanitizer build): the ticks are counted from where it stands.
    const int opacity = m_informer->GetOpacity();
    EXPECT_EQ(0, opacity % 25) << opacity;
    ASSERT_LT(opacity, 225);
    EXPECT_TRUE(m_informer->GetTimer(Informer::ID_FADE_IN).IsRunning());
    Tick(Informer::ID_FADE_IN, 9 - opacity / 25);
    EXPECT_EQ(225, m_informer->GetOpacity());
    EXPECT_FALSE(m_informer->GetTimer(Informer::ID_CLOSE_COUNTDOWN).IsRunning());
    Tick(Informer::ID_FADE_IN);
    EXPECT_EQ(255, m_informer->GetOpacity());
    EXPECT_FALSE(m_informer->GetTimer(Informer::ID_FADE_IN).IsRunning());
    EXPECT_TRUE(m_informer->GetTimer(Informer::ID_CLOSE_COUNTDOWN).IsRunning());
    Settle(m_informer);
    Shoot(m_informer);
}

TEST_F(InformerTest, SeveralOffersShowTheirCountSummedOverTheUnseenBatches)
{
    GetFrame()->Hide();
    Found(m_offers.used, 7, 1, 1);
    Found(m_offers.vans, 8, 2, 2);
    ASSERT_TRUE(m_informer->IsShown());
    EXPECT_NE(wxString::npos, m_informer->GetCarPage().find("<a href='cars'>Found 3 of new cars</a>"));
    EXPECT_EQ("Found 3 of new cars", HtmlText().Trim(false).Trim());
    Settle(m_informer);
    Shoot(m_informer);

    // Seen batches stop the count.
    wxCommandEvent click(wxEVT_BUTTON, Informer::ID_CLOSE_BUTTON);
    m_informer->ProcessWindowEvent(click);
    EXPECT_FALSE(m_informer->IsShown());
    Found(m_offers.used, 7, 10, 2);
    EXPECT_NE(wxString::npos, m_informer->GetCarPage().find("Found 2 of new cars"));
}

TEST_F(InformerTest, TabRowMakesRoomBelowThePageInsteadOfCuttingIt)
{
    // With the tabs shown the page kept the window's 100 pixels and lost the tab row's
    // height: the offer's lines ran under the tabs.
    GetFrame()->Hide();
    Found(m_offers.used, 7, 1, 1);
    ASSERT_TRUE(m_informer->IsShown());
    EXPECT_EQ(wxSize(300, 100), m_informer->GetSize());
    Inform::GetInstance()->AddErrorMessage("No connection");
    Pump();
    ASSERT_TRUE(m_informer->GetTabButton(Informer::PAGE_ERROR)->IsShown());
    EXPECT_EQ(Informer::PAGE_CARS, m_informer->GetActivePage());
    Settle(m_informer);
    wxHtmlWindow* html = m_informer->GetHtmlView();
    const wxRect tabs = m_informer->GetTabButton(Informer::PAGE_CARS)->GetRect();
    EXPECT_LE(html->GetInternalRepresentation()->GetHeight(), html->GetClientSize().y);
    EXPECT_LE(html->GetRect().GetBottom(), tabs.GetTop());
    EXPECT_LE(tabs.GetBottom(), m_informer->GetClientSize().y);
    EXPECT_EQ(300, m_informer->GetSize().x);
    Shoot(m_informer);

    // Alone again, the page has the window's own height.
    wxCommandEvent click(wxEVT_BUTTON, Informer::ID_CLOSE_BUTTON);
    m_informer->ProcessWindowEvent(click);
    Found(m_offers.used, 7, 10, 1);
    ASSERT_TRUE(m_informer->IsShown());
    EXPECT_FALSE(m_informer->GetTabButton(Informer::PAGE_CARS)->IsShown());
    EXPECT_EQ(wxSize(300, 100), m_informer->GetSize());
}

TEST_F(InformerTest, FadeOutTakesElevenTicksAndTheMouseHoldsTheWindow)
{
    GetFrame()->Hide();
    Found(m_offers.used, 7, 1, 2);
    Inform::GetInstance()->AddInformationMessage("Sites were updated");
    Inform::GetInstance()->AddErrorMessage("No connection");
    Pump();
    ASSERT_TRUE(m_informer->IsShown());
    // Three kinds of content: three tabs; the page the user has not looked at yet stays in
    // front until a tab is chosen.
    for (int kind : {1, 2, 4})
        EXPECT_TRUE(m_informer->GetTabButton(kind)->IsShown()) << kind;
    EXPECT_EQ(Informer::PAGE_CARS, m_informer->GetActivePage());
    wxCommandEvent tab(wxEVT_BUTTON, Informer::ID_TAB_ERROR);
    m_informer->ProcessWindowEvent(tab);
    EXPECT_EQ(Informer::PAGE_ERROR, m_informer->GetActivePage());
    EXPECT_NE(wxString::npos, HtmlText().find("No connection"));
    EXPECT_EQ(Informer::PAGE_CARS | Informer::PAGE_INFORMATION, m_informer->GetUnviewed());
    Tick(Informer::ID_FADE_IN, 10);
    Settle(m_informer);
    Shoot(m_informer);

    // The mouse over the window stops every timer; leaving it starts a third of the show time.
    wxMouseEvent enter(wxEVT_ENTER_WINDOW);
    enter.SetEventObject(m_informer);
    m_informer->ProcessWindowEvent(enter);
    EXPECT_FALSE(m_informer->GetTimer(Informer::ID_CLOSE_COUNTDOWN).IsRunning());
    wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
    leave.SetEventObject(m_informer->GetHtmlView());
    leave.SetPosition(m_informer->GetHtmlView()->ScreenToClient(wxPoint(5, 500)));
    m_informer->GetHtmlView()->ProcessWindowEvent(leave);
    EXPECT_TRUE(m_informer->GetTimer(Informer::ID_CLOSE_COUNTDOWN).IsRunning());
    EXPECT_EQ(5 * 333, m_informer->GetTimer(Informer::ID_CLOSE_COUNTDOWN).GetInterval());

    // Countdown over: eleven ticks from opaque to closed.
    Tick(Informer::ID_CLOSE_COUNTDOWN);
    EXPECT_TRUE(m_informer->GetTimer(Informer::ID_FADE_OUT).IsRunning());
    Tick(Informer::ID_FADE_OUT, 10);
    EXPECT_EQ(5, m_informer->GetOpacity());
    EXPECT_TRUE(m_informer->IsShown());
    Tick(Informer::ID_FADE_OUT);
    EXPECT_FALSE(m_informer->IsShown());
    // Fading out by itself clears the texts but leaves the found offers unseen.
    EXPECT_TRUE(Inform::GetInstance()->GetErrorMessage().empty());
    EXPECT_TRUE(Inform::GetInstance()->GetInformationMessage().empty());
    EXPECT_EQ("-m", Flags());
}

// The pointer held the notice and left it from the window's own area (the borders around the
// page): no countdown started, and "Application is collapsed!" stayed until the program ended.
// A text withdrawn while it shows takes the notice along, unless it has more to tell.
TEST_F(InformerTest, RegressionANoticeLeftFromItsBordersGoesAfterItsTimeAndAWithdrawnTextTakesItAlong)
{
    GetFrame()->Hide();
    Inform::GetInstance()->AddInformationMessage("Application is collapsed!");
    Pump();
    ASSERT_TRUE(m_informer->IsShown());
    Tick(Informer::ID_FADE_IN, 10);
    wxMouseEvent enter(wxEVT_ENTER_WINDOW);
    enter.SetEventObject(m_informer);
    m_informer->ProcessWindowEvent(enter);
    EXPECT_FALSE(m_informer->GetTimer(Informer::ID_CLOSE_COUNTDOWN).IsRunning());
    wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
    leave.SetEventObject(m_informer);
    leave.SetPosition(m_informer->ScreenToClient(wxPoint(5, 500)));
    m_informer->ProcessWindowEvent(leave);
    EXPECT_TRUE(m_informer->GetTimer(Informer::ID_CLOSE_COUNTDOWN).IsRunning());
    EXPECT_EQ(5 * 333, m_informer->GetTimer(Informer::ID_CLOSE_COUNTDOWN).GetInterval());

    // Another text leaves it alone; the text shown takes it along.
    m_informer->WithdrawInformation("Sites were updated");
    EXPECT_TRUE(m_informer->IsShown());
    m_informer->WithdrawInformation("Application is collapsed!");
    EXPECT_FALSE(m_informer->IsShown());
    EXPECT_EQ("", Inform::GetInstance()->GetInformationMessage());

    // With an error the user has not seen yet, the notice stays for it.
    Inform::GetInstance()->AddInformationMessage("Application is collapsed!");
    Inform::GetInstance()->AddErrorMessage("No connection");
    Pump();
    ASSERT_TRUE(m_informer->IsShown());
    m_informer->WithdrawInformation("Application is collapsed!");
    EXPECT_TRUE(m_informer->IsShown());
    EXPECT_EQ("", Inform::GetInstance()->GetInformationMessage());
    EXPECT_EQ("No connection", Inform::GetInstance()->GetErrorMessage());
}

TEST_F(InformerTest, CloseButtonClearsAllThreeKinds)
{
    GetFrame()->Hide();
    Found(m_offers.used, 7, 1, 2);
    Inform::GetInstance()->AddErrorMessage("No connection");
    Inform::GetInstance()->AddInformationMessage("Sites were updated");
    Pump();
    ASSERT_TRUE(m_informer->IsShown());
    wxCommandEvent click(wxEVT_BUTTON, Informer::ID_CLOSE_BUTTON);
    m_informer->ProcessWindowEvent(click);
    EXPECT_FALSE(m_informer->IsShown());
    EXPECT_TRUE(Inform::GetInstance()->GetErrorMessage().empty());
    EXPECT_TRUE(Inform::GetInstance()->GetInformationMessage().empty());
    // Seen and (without a digest) mailed: gone.
    EXPECT_EQ("", Flags());
}

TEST_F(InformerTest, ASecondNotificationWhileFadingOutBringsTheWindowBack)
{
    GetFrame()->Hide();
    Found(m_offers.used, 7, 1, 1);
    Tick(Informer::ID_FADE_IN, 10);
    Tick(Informer::ID_CLOSE_COUNTDOWN);
    Tick(Informer::ID_FADE_OUT, 4);
    EXPECT_EQ(155, m_informer->GetOpacity());
    Found(m_offers.used, 7, 2, 1);
    EXPECT_TRUE(m_informer->IsShown());
    EXPECT_FALSE(m_informer->GetTimer(Informer::ID_FADE_OUT).IsRunning());
    EXPECT_TRUE(m_informer->GetTimer(Informer::ID_FADE_IN).IsRunning());
    Tick(Informer::ID_FADE_IN, 4);
    EXPECT_EQ(255, m_informer->GetOpacity());
    EXPECT_NE(wxString::npos, m_informer->GetCarPage().find("Found 2 of new cars"));
}

TEST_F(InformerTest, InFrontOnlyErrorsAndInformationPopUp)
{
    m_owner.inFront = true;
    Found(m_offers.used, 7, 1, 3);
    EXPECT_FALSE(m_informer->IsShown());

    Inform::GetInstance()->AddErrorMessage("Connection to <b>server</b> lost");
    Pump();
    ASSERT_TRUE(m_informer->IsShown());
    EXPECT_TRUE(m_informer->IsMessagesOnly());
    EXPECT_EQ(Informer::PAGE_ERROR, m_informer->GetActivePage());
    EXPECT_NE(wxString::npos, HtmlText().find("Connection to server lost"));
    for (int kind : {1, 2, 4})
        EXPECT_FALSE(m_informer->GetTabButton(kind)->IsShown()) << kind;
    Settle(m_informer);
    Shoot(m_informer);

    // "UseExInformer" off keeps new offers back at any time too.
    wxCommandEvent click(wxEVT_BUTTON, Informer::ID_CLOSE_BUTTON);
    m_informer->ProcessWindowEvent(click);
    m_owner.inFront = false;
    Field("Informer", "UseExInformer")->GetValue() = false;
    Found(m_offers.used, 7, 10, 1);
    EXPECT_FALSE(m_informer->IsShown());
    // "WhenShowInformer" 1 shows them even in front.
    Field("Informer", "UseExInformer")->GetValue() = true;
    Field("Informer", "WhenShowInformer")->GetValue() = 1L;
    m_owner.inFront = true;
    Found(m_offers.used, 7, 20, 1);
    EXPECT_TRUE(m_informer->IsShown());
}

TEST_F(InformerTest, AnOpenDialogHoldsEverythingBackTheMailCountdownToo)
{
    GetFrame()->Hide();
    Field("Mailing", "UseSendByMail")->GetValue() = true;
    Inform::GetInstance()->SetModalIsActive(true);
    Found(m_offers.used, 7, 1, 2);
    EXPECT_FALSE(m_informer->IsShown());
    EXPECT_FALSE(m_informer->GetTimer(Informer::ID_MAIL).IsRunning());
    EXPECT_EQ("--", Flags());

    Inform::GetInstance()->SetModalIsActive(false);
    Found(m_offers.used, 7, 3, 1);
    EXPECT_TRUE(m_informer->IsShown());
    EXPECT_TRUE(m_informer->GetTimer(Informer::ID_MAIL).IsRunning());
    EXPECT_EQ(60000, m_informer->GetTimer(Informer::ID_MAIL).GetInterval());
    EXPECT_NE(wxString::npos, m_informer->GetCarPage().find("Found 3 of new cars"));
}

TEST_F(InformerTest, BatchesFromEngineThreadsWaitForOneShowing)
{
    // The toolkit handles queued events until none is left: one request per batch, from
    // threads adding faster than the main thread shows, would hold it there for good.
    GetFrame()->Hide();
    int handled = 0;
    m_informer->Bind(UI::wxEVT_SHOW_INFORMER_EVENT,
                     [&handled](wxCommandEvent& event)
                     {
                         ++handled;
                         event.Skip();
                     });
    std::vector<std::thread> engine;
    for (size_t t = 0; t < 4; ++t)
        engine.emplace_back(
            [this, t]
            {
                for (size_t i = 0; i < 50; ++i)
                    m_offers.Queue(m_offers.used, 7, 1000 * (t + 1) + i, 1);
            });
    for (std::thread& thread : engine)
        thread.join();
    Pump();
    EXPECT_EQ(1, handled);
    EXPECT_NE(wxString::npos, m_informer->GetCarPage().find("Found 200 of new cars"));

    // Handled, the next batch asks again.
    Found(m_offers.vans, 8, 1, 1);
    EXPECT_EQ(2, handled);
    EXPECT_NE(wxString::npos, m_informer->GetCarPage().find("Found 201 of new cars"));
}

TEST_F(InformerTest, LinkClickOpensTheNarrowestNodeOfTheUnseenBatches)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<WebPage * FoundOffers::*, size_t>> batches;
        int nodeType;
        const char* nodeName;
    };
    const Case cases[] = {
        {"one request", {{&FoundOffers::used, 7}, {&FoundOffers::used, 7}}, 2, "AUTOLAND/Used/Request 7"},
        {"two requests of a page", {{&FoundOffers::used, 7}, {&FoundOffers::used, 8}}, 1, "AUTOLAND/Used"},
        {"two pages of a site", {{&FoundOffers::vans, 9}, {&FoundOffers::used, 8}}, 0, "AUTOLAND"},
        {"two sites", {{&FoundOffers::otherUsed, 5}, {&FoundOffers::used, 8}}, 0, ""},
    };
    size_t id = 1;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GetFrame()->Hide();
        // An older batch already seen never widens the node.
        Found(m_offers.otherUsed, 99, id++, 1);
        Inform::GetInstance()->ClearCatalogInformation(Inform::MARK_SHOWN, nullptr);
        size_t anchor = 0;
        for (const auto& [page, request] : c.batches)
        {
            anchor = id;
            Found(m_offers.*page, request, id, 2);
            id += 2;
        }
        ASSERT_TRUE(m_informer->IsShown());
        m_owner.calls.clear();
        wxHtmlLinkEvent link(m_informer->GetHtmlView()->GetId(), wxHtmlLinkInfo("cars"));
        link.SetEventObject(m_informer->GetHtmlView());
        m_informer->GetHtmlView()->ProcessWindowEvent(link);
        EXPECT_EQ((std::vector<wxString>{"activate", "show"}), m_owner.calls);
        EXPECT_EQ(c.nodeType, m_owner.nodeType);
        EXPECT_EQ(c.nodeName, m_owner.nodeName);
        EXPECT_EQ(anchor, m_owner.anchorId);
        EXPECT_TRUE(GetFrame()->IsShown()) << "the owner is brought forward";
        EXPECT_FALSE(m_informer->IsShown());
        EXPECT_EQ("", Flags()) << "seen and, without a digest, mailed";
    }
}

TEST_F(InformerTest, LinkClickOutlivesTheBatchesTheCapFreesMeanwhile)
{
    Inform::GetInstance()->SetKeptOffersLimit(4);
    GetFrame()->Hide();
    Found(m_offers.used, 7, 1, 2);
    Found(m_offers.used, 7, 3, 2);
    ASSERT_TRUE(m_informer->IsShown());
    // While the tree opens the node, an engine thread queues more offers than the cap keeps:
    // the clicked batches lose their offer copies and the newer one, folded into the older,
    // its request.
    m_owner.beforeShow = [this] { m_offers.Queue(m_offers.used, 8, 100, 4); };
    wxHtmlLinkEvent link(m_informer->GetHtmlView()->GetId(), wxHtmlLinkInfo("cars"));
    link.SetEventObject(m_informer->GetHtmlView());
    m_informer->GetHtmlView()->ProcessWindowEvent(link);
    m_owner.beforeShow = nullptr;

    EXPECT_EQ((std::vector<wxString>{"activate", "show"}), m_owner.calls);
    EXPECT_EQ(2, m_owner.nodeType);
    EXPECT_EQ("AUTOLAND/Used/Request 7", m_owner.nodeName);
    EXPECT_EQ(3u, m_owner.anchorId) << "the first offer of the newest clicked batch";
    Pump();
}

TEST_F(InformerTest, LinkClickWithoutBatchesBringsTheOwnerForwardAndKeepsThePopUp)
{
    GetFrame()->Hide();
    Inform::GetInstance()->AddInformationMessage("<a href='x'>Sites were updated</a>");
    Pump();
    ASSERT_TRUE(m_informer->IsShown());
    LogCapture log;
    wxHtmlLinkEvent link(m_informer->GetHtmlView()->GetId(), wxHtmlLinkInfo("x"));
    m_informer->GetHtmlView()->ProcessWindowEvent(link);
    EXPECT_TRUE(log.Contains("The clickedCatalogInfo is NULL Informer::OnLinkCliked"));
    EXPECT_TRUE(log.Contains("Not found messages in Informer::OnLinkCliked"));
    EXPECT_TRUE(GetFrame()->IsShown());
    EXPECT_TRUE(m_informer->IsShown());
    EXPECT_EQ((std::vector<wxString>{"activate"}), m_owner.calls);
}

TEST_F(InformerTest, RegressionANoticeShownAgainComesAtTheTopRightWhereverTheHiddenWindowWasLeft)
{
    // Under a busy window manager the hidden notice was told it stood at 0,0, and every later
    // notice came at the top left of the screen.
    GetFrame()->Hide();
    const wxPoint topRight(wxDisplay(0u).GetClientArea().GetWidth() - Informer::Width, 25);
    for (const wxPoint& left : {wxPoint(0, 0), wxPoint(200, 300)})
    {
        Found(m_offers.used, 7, size_t(left.x + 1), 1);
        ASSERT_TRUE(m_informer->IsShown());
        wxCommandEvent close(wxEVT_BUTTON, Informer::ID_CLOSE_BUTTON);
        m_informer->ProcessWindowEvent(close);
        ASSERT_FALSE(m_informer->IsShown());
        m_informer->Move(left);

        Found(m_offers.used, 7, size_t(left.x + 2), 1);
        ASSERT_TRUE(m_informer->IsShown());
        // The toolkit's own record of the place follows the X server's answers, which a busy
        // machine may deliver after the showing.
        EXPECT_TRUE(WaitFor([&] { return m_informer->GetPosition() == topRight; }))
            << "left at " << left.x << "," << left.y << ", the toolkit has it at " << m_informer->GetPosition().x << ","
            << m_informer->GetPosition().y;
        const unsigned long notice = WindowManager::XidOf(m_informer);
        EXPECT_TRUE(WaitFor([&] { return WindowManager::GetScreenPosition(notice) == topRight; }))
            << "left at " << left.x << "," << left.y << ", the screen has it at "
            << WindowManager::GetScreenPosition(notice).x << "," << WindowManager::GetScreenPosition(notice).y;
        m_informer->ProcessWindowEvent(close);
    }
}

/// The notifier under a window manager, deciding from what the desktop says whether the
/// program is in front, as it does with the main window.
class InformerDesktopTest : public InformerTest
{
protected:
    InformerDesktopTest()
    {
        m_owner.askDesktop = true;
        // The deadlines of this fixture's waits on the manager are generous: on a busy machine
        // the manager's answers come seconds late.
        m_started = m_manager.Start() && WaitFor([this] { return m_manager.IsManaging(); }, 30000);
    }

    /// Whether the window `upper` is stacked above `lower`.
    bool IsAbove(unsigned long upper, unsigned long lower) const
    {
        const std::vector<unsigned long> stacking = m_manager.GetStacking();
        const auto up = std::find(stacking.begin(), stacking.end(), upper);
        const auto low = std::find(stacking.begin(), stacking.end(), lower);
        return up != stacking.end() && low != stacking.end() && up > low;
    }

    WindowManager m_manager;
    bool m_started = false;
};

TEST_F(InformerDesktopTest, RegressionWithAnotherProgramActiveEveryNoticeShowsAtTheTopRightAndTakesNothing)
{
    ASSERT_TRUE(m_started) << "openbox is installed by scripts/install-deps";
    // The user worked in the program, then moved to another program whose window covers it.
    // A window is activated once the manager has taken it in: it drops a request for a
    // window it does not manage yet, which on a busy machine is a while after the mapping.
    const unsigned long owner = WindowManager::XidOf(GetFrame());
    ASSERT_TRUE(WaitFor([&] { return m_manager.IsShowing(owner); }, 30000));
    m_manager.Activate(owner);
    ASSERT_TRUE(WaitFor([&] { return m_manager.GetActiveWindow() == owner; }, 30000));
    const unsigned long other = m_manager.OpenOtherWindow(wxRect(100, 100, 500, 300));
    ASSERT_NE(0u, other);
    ASSERT_TRUE(WaitFor([&] { return m_manager.IsShowing(other); }, 30000));
    m_manager.Activate(other);
    ASSERT_TRUE(WaitFor([&] { return m_manager.GetActiveWindow() == other && IsAbove(other, owner); }, 30000));

    const wxPoint topRight(wxDisplay(0u).GetClientArea().GetWidth() - Informer::Width, 25);
    // Where the notice is put on the screen each time, from the X server: it showed at the
    // top left for a moment before it moved to its place.
    m_manager.WatchMappings();
    for (int pass = 1; pass <= 3; ++pass)
    {
        const unsigned long activeBefore = m_manager.GetActiveWindow();
        Found(m_offers.used, 7, size_t(pass) * 10, 2);
        // Shown, faded in whole, and put on the screen by the manager: by then the manager
        // has placed it and handled any focus it took or gave. On a busy machine the manager
        // takes the window in well after the program showed it (until then it read 0,0).
        const bool shown = WaitFor(
            [&]
            {
                return m_informer->IsShown() && m_informer->GetOpacity() == 255 &&
                       m_manager.IsShowing(WindowManager::XidOf(m_informer));
            },
            30000);
        gdk_display_sync(gdk_display_get_default());
        Pump();
        const unsigned long notice = WindowManager::XidOf(m_informer);
        const wxPoint at = m_manager.GetScreenPosition(notice);

        const unsigned long activeAfter = m_manager.GetActiveWindow();
        std::cout << "pass " << pass << ": active before 0x" << std::hex << activeBefore << ", after 0x" << activeAfter
                  << " (other program 0x" << other << ", main window 0x" << owner << std::dec << "); notice "
                  << (shown ? "shown" : "not shown") << " at " << at.x << "," << at.y << "\n";
        EXPECT_TRUE(shown) << "pass " << pass;
        EXPECT_EQ(topRight, at) << "pass " << pass;
        const wxPoint framed = WindowManager::GetFrameRect(notice).GetPosition();
        const std::vector<wxPoint> mapped = m_manager.GetMappedPlaces(notice);
        EXPECT_FALSE(mapped.empty()) << "pass " << pass;
        for (const wxPoint& place : mapped)
            EXPECT_EQ(framed, place) << "pass " << pass << ": mapped at " << place.x << "," << place.y;
        EXPECT_EQ(other, activeAfter) << "pass " << pass << ": the focus stays with the other program";
        EXPECT_TRUE(IsAbove(other, owner)) << "pass " << pass << ": the main window stays behind";
        EXPECT_FALSE(m_informer->IsMessagesOnly()) << "pass " << pass;
        if (pass == 1)
            Screenshot(wxDisplay(0u).GetGeometry()).Save();
        wxCommandEvent close(wxEVT_BUTTON, Informer::ID_CLOSE_BUTTON);
        m_informer->ProcessWindowEvent(close);
        ASSERT_FALSE(m_informer->IsShown());
    }
}

/// The digest through the user's own SMTP server.
class InformerMailTest : public InformerTest
{
protected:
    InformerMailTest()
    {
        TrustTestAuthority();
        GetFrame()->Hide();
        Field("Mailing", "UseSendByMail")->GetValue() = true;
        Field("Mailing", "DravnelAccount")->GetValue() = false;
        Field("Mailing", "OwnAccount")->GetValue() = true;
        Field("Mailing", "SmptServer")->GetValue() = "127.0.0.1";
        Field("Mailing", "UserName")->GetValue() = SmtpUser;
        Field("Mailing", "Sender")->GetValue() = "monitor@dravnel.test";
        Field("Authentication", "EmailValue")->GetValue() = "buyer@dravnel.test";
        // The password goes through the settings' listener into the account store.
        MailingConfig::GetInstance();
        EXPECT_TRUE(Field("Mailing", "Password")->SetValue(wxVariant(SmtpPassword)));
    }

    void UsePort(unsigned short port) { Field("Mailing", "SmtpPort")->GetValue() = static_cast<long>(port); }

    /// Fires the mail timer and waits for the digest to end while a 100 ms timer of the
    /// main thread keeps ticking; answers the ticks.
    int SendDigest()
    {
        EXPECT_TRUE(m_informer->GetTimer(Informer::ID_MAIL).IsRunning());
        int ticks = 0;
        wxTimer ticker;
        ticker.Bind(wxEVT_TIMER, [&ticks](wxTimerEvent&) { ++ticks; });
        ticker.Start(100);
        Tick(Informer::ID_MAIL);
        EXPECT_TRUE(WaitFor([&] { return !m_informer->IsMailUnderWay(); }, 30000));
        ticker.Stop();
        return ticks;
    }

    void ExpectNoPassword(LogCapture& log)
    {
        for (const LogLine& line : log.Lines())
            EXPECT_FALSE(line.text.Contains(SmtpPassword)) << line.text;
    }
};

TEST_F(InformerMailTest, OneDigestOfAHundredRowsMarksAllHundredAndThirty)
{
    SmtpPeer peer;
    ASSERT_NE(0, peer.Port()) << "aiosmtpd did not start";
    UsePort(peer.Port());
    LogCapture log;
    Found(m_offers.used, 7, 1, 60);
    Found(m_offers.vans, 8, 101, 69);
    auto* hostile = FoundOffers::Batch(m_offers.used, 6, {1000});
    (*hostile->items)[0]->SetMark("<b>A&B</b>");
    (*hostile->items)[0]->SetDetailUrls("javascript:alert(1)");
    Inform::GetInstance()->AddCatalogInformation(hostile);
    Pump();

    // What goes out: the newest offer's site texts escaped, without a link.
    wxString subject;
    wxString title;
    const wxString body = m_informer->GenerateMail(subject, title);
    EXPECT_EQ("Dravnel: 130 cars were found", subject);
    EXPECT_NE(wxString::npos, body.find("<td class=\"Cell3\">&lt;b&gt;A&amp;B&lt;/b&gt; A4 Avant</td>")) << body;
    EXPECT_EQ(wxString::npos, body.find("javascript"));
    EXPECT_NE(wxString::npos, body.find("from them 30 were not included"));

    SendDigest();
    std::string eml;
    ASSERT_TRUE(peer.HasMessage(1, &eml));
    EXPECT_FALSE(peer.HasMessage(2));
    EXPECT_NE(std::string::npos, eml.find("Subject: Dravnel: 130 cars were found")) << eml.substr(0, 600);
    EXPECT_EQ("-m -m -m", Flags()) << "all 130 marked mailed";
    EXPECT_EQ("STARTTLS\nAUTH LOGIN\n", peer.Commands());
    EXPECT_TRUE(m_informer->GetDigestMailer().GetMailer().IsConnected()) << "kept for the next digest";
    ExpectNoPassword(log);
}

TEST_F(InformerMailTest, FailingServersMarkNothingAndTheProgramGoesOn)
{
    RawSmtpServer refusing("554 peer.test no service for you\r\n");
    RawSmtpServer silent("");
    const unsigned short down = FreeLoopbackPort();
    size_t id = 1;
    for (unsigned short port : {refusing.Port(), down, silent.Port()})
    {
        SCOPED_TRACE(port);
        UsePort(port);
        m_informer->GetDigestMailer().GetMailer().SetTimeLimit(1000);
        LogCapture log;
        Found(m_offers.used, 7, id, 2);
        id += 2;
        const int ticks = SendDigest();
        if (port == silent.Port())
        {
            EXPECT_GE(ticks, 5) << "the window went on while the server kept silent";
        }
        EXPECT_TRUE(log.Contains("Login to SMTP server fail"));
        EXPECT_FALSE(m_informer->GetDigestMailer().GetMailer().IsConnected());
        ExpectNoPassword(log);
        wxCriticalSectionLocker locker(Inform::GetInstance()->GetLock());
        for (const CatalogItemsInformation* batch : Inform::GetInstance()->GetCatalogInformation())
            EXPECT_FALSE(batch->mailed);
    }
    // The next notification arms the digest again.
    Found(m_offers.used, 7, id, 1);
    EXPECT_TRUE(m_informer->GetTimer(Informer::ID_MAIL).IsRunning());
}

/// The digest relayed by the content service under the signed-in account.
class InformerRelayTest : public InformerTest
{
protected:
    InformerRelayTest()
    {
        TrustTestAuthority();
        GetFrame()->Hide();
        std::string error;
        EXPECT_TRUE(m_service.Start(StandInOptions(m_models.m_home), error)) << error;
        m_models.m_installation.SetEndpoint(wxString::FromUTF8(m_service.Url()));
        Core::AccountData account;
        account.email = "dealer@dravnel.test";
        account.firstCredential = "key&two=2+#%";
        account.secondCredential = "key one";
        EXPECT_TRUE(m_models.m_accounts.Save(account));
        EXPECT_TRUE(m_models.Model().UpdateInfo());
        m_owner.model = &m_models.Model();
        Field("Mailing", "UseSendByMail")->GetValue() = true;
    }
    ~InformerRelayTest() override { m_service.Stop(); }

    size_t Mails() const
    {
        wxArrayString mails;
        const wxString folder = m_models.m_home.File("mails");
        return wxDirExists(folder) ? wxDir::GetAllFiles(folder, &mails) : 0;
    }

    ContentService::ContentService m_service;
};

TEST_F(InformerRelayTest, RelayedDigestLandsInTheServicesMailFolderAndARefusalMarksNothing)
{
    m_service.SetFault("sendMail", ContentService::Fault::Denied);
    Found(m_offers.used, 7, 1, 2);
    Tick(Informer::ID_MAIL);
    EXPECT_EQ(0u, Mails());
    EXPECT_EQ("--", Flags());

    m_service.SetFault("sendMail", ContentService::Fault::None);
    Found(m_offers.used, 7, 3, 1);
    Tick(Informer::ID_MAIL);
    EXPECT_EQ(1u, Mails());
    EXPECT_EQ("-m -m", Flags());
    // Nothing new: no mail.
    Tick(Informer::ID_MAIL);
    EXPECT_EQ(1u, Mails());
}

} // namespace
} // namespace Dravnel::Test
