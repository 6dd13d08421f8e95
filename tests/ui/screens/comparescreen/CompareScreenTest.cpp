#include "ui/screens/comparescreen/CompareScreen.h"

#include "ComparedOffers.h"
#include "addinctrl/BackGroundPanel.h"
#include "configuration/SettingsFile.h"
#include "core/model/ModelApp.h"
#include "core/model/StorageData.h"
#include "data/CatalogItemImages.h"
#include "data/CatalogItemImagesHandler.h"
#include "data/FavoriteHash.h"
#include "data/SitePageDetector.h"
#include "data/WebSites.h"
#include "phone/Phone.h"
#include "support/LogCapture.h"
#include "ui/aui/ExtendedButtonStateHash.h"
#include "ui/controls/CallPopUpStruct.h"
#include "ui/controls/ExtendedHtmlWindows.h"
#include "ui/controls/FavoritePopUpStruct.h"
#include "ui/controls/HtmlButtonImageCell.h"
#include "ui/controls/ItemEvents.h"
#include "ui/controls/UrlLauncher.h"
#include "ui/htmldetaiupdater/ComparePageTemplate.h"
#include "ui/messagedetail/IOfferViewsHost.h"
#include "ui/messagedetail/OfferViewsEnvironment.h"
#include "ui/popups/CallPopup.h"
#include "ui/popups/FavoritePopup.h"
#include "ui/screens/wxScreenEvent.h"

#include <atomic>
#include <sqlite3.h>
#include <wx/aui/framemanager.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/html/htmlpars.h>
#include <wx/panel.h>

using namespace Dravnel;
using namespace Dravnel::Test;
using UI::CompareScreen;
namespace Controls = UI::Controls;

namespace
{

// Statements run on any connection the process opens, counted while `g_counting` is set.
// Installed on every new connection before the test environment opens the database.
std::atomic<bool> g_counting{false};
std::atomic<int> g_statements{0};

int CountStatement(unsigned, void*, void*, void*)
{
    if (g_counting)
        ++g_statements;
    return 0;
}

int InstallTrace(sqlite3* db, char**, const void*)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, CountStatement, nullptr);
    return SQLITE_OK;
}

[[maybe_unused]] const int traceInstalled =
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(reinterpret_cast<void*>(InstallTrace)));

constexpr size_t kPageA = 71;
constexpr size_t kPageB = 72;
constexpr size_t kSiteA = 601;
constexpr size_t kSiteB = 602;
constexpr size_t kGlobalSite = 600;
// The two sites number their parameters differently: an offer resolved against the other
// site's parameters would lose its lines.
constexpr size_t kBaseA = 10000;
constexpr size_t kBaseB = 20000;

/// A copy of a stored offer as the tree's clone is, counting its release.
class CountedOffer : public Core::CatalogItem
{
public:
    explicit CountedOffer(const Core::CatalogItem& stored, int& released) : m_released(released)
    {
        SetId(stored.GetId());
        SetPageID(stored.GetPageID());
        CopyData(&stored, true);
    }
    ~CountedOffer() override { ++m_released; }

private:
    int& m_released;
};

/// What the navigator tree that opened the screen receives from it: close events, print
/// commands and favourite updates, on which it renders the screen again as the tree does.
class TreeDouble : public wxPanel
{
public:
    explicit TreeDouble(wxWindow* parent) : wxPanel(parent, 4711, wxPoint(0, 0), wxSize(10, 10))
    {
        Bind(UI::wxEVT_SCREEN_CLOSE, [this](UI::wxScreenEvent& event) { closes.push_back(event); });
        Bind(wxEVT_MENU, [this](wxCommandEvent& event) { commands.push_back({event.GetId(), event.GetInt()}); });
        Bind(UI::wxEVT_UPDATE_FAVORITE_SCREEN_EVENT,
             [this](wxCommandEvent&)
             {
                 ++updates;
                 if (screen)
                     screen->UpdateState();
             });
    }

    CompareScreen* screen = nullptr;
    std::vector<UI::wxScreenEvent> closes;
    std::vector<std::pair<int, int>> commands;
    int updates = 0;
};

/// A photo of the medium size, red on the left and blue on the right, as the download
/// leaves it.
wxString MakePhotos(const wxString& name)
{
    const wxString folder = Home() + "comparephotos" + wxFileName::GetPathSeparator();
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const wxSize size = Core::CatalogItemImages::GetImageSize(Core::CatalogItemImages::IMAGE_MEDIUM);
    wxImage picture(size);
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            picture.SetRGB(x, y, x < size.x / 2 ? 220 : 20, 20, x < size.x / 2 ? 20 : 220);
    picture.SaveFile(folder + Core::CatalogItemImages::GetFilePreffix(Core::CatalogItemImages::IMAGE_MEDIUM) + name +
                         ".jpg",
                     wxBITMAP_TYPE_JPEG);
    Core::CatalogItemImages images(folder);
    wxArrayString names;
    names.Add(name);
    images.SetRawNames(names);
    return Core::CatalogItemImagesHandler::GetString(images);
}

/// The HTML of a kept row of the type: from its first marker to its second.
wxString RowOf(const wxString& page, int type)
{
    const wxString marker = wxString::Format("<!--%d-->", type);
    const size_t start = page.find(marker);
    const size_t end = start == wxString::npos ? wxString::npos : page.find(marker, start + 1);
    return end == wxString::npos ? wxString() : page.SubString(start, end);
}

/// The five cells' contents of a row.
std::vector<wxString> CellsOf(const wxString& row)
{
    std::vector<wxString> cells;
    for (size_t at = row.find("<td"); at != wxString::npos; at = row.find("<td", at + 1))
    {
        const size_t open = row.find('>', at);
        cells.push_back(row.SubString(open + 1, row.find("</td>", open) - 1));
    }
    return cells;
}

/// The cell colours of the value cells between a section's markers, in page order.
std::vector<wxString> StripesOf(const wxString& page, const wxString& section)
{
    const size_t start = page.find(section);
    const size_t end = page.find(section, start + 1);
    std::vector<wxString> colours;
    for (size_t at = page.find("<td bgcolor=#", start); at < end; at = page.find("<td bgcolor=#", at + 1))
    {
        const wxString colour = page.Mid(at + 12, 7);
        if (colour == "#F2F2F2" || colour == "#E3E3E3")
            colours.push_back(colour);
    }
    return colours;
}

class CompareScreenTest : public OfferViewTest
{
protected:
    void SetUp() override
    {
        SetFrameClientSize(wxSize(900, 700));
        m_global = std::make_unique<Core::WebSite>("global", Core::WebSite::WEB_SITE_GLOBAL, kGlobalSite, false,
                                                   nullptr, nullptr);
        m_global->SetId(kGlobalSite);
        m_global->SetSumMaxScore(40);
        m_siteA = MakeComparedSite(kSiteA, kBaseA);
        m_siteB = MakeComparedSite(kSiteB, kBaseB);
        for (Core::WebSite* site : {m_global.get(), m_siteA.get(), m_siteB.get()})
            Sites().Add(site);
        Core::SitePageDetector::GetInstance()->GetHash()[kPageA] = kSiteA;
        Core::SitePageDetector::GetInstance()->GetHash()[kPageB] = kSiteB;
        Controls::UrlLauncher::SetOpener(
            [this](const wxString& address)
            {
                m_launched.push_back(address);
                return true;
            });

        m_first = StoreCompared(kPageA, kBaseA,
                                {{1, "Volkswagen"},
                                 {2, "Golf"},
                                 {3, "GTI Performance"},
                                 {4, "Limousine"},
                                 {22, "0"},
                                 {300, "Red"},
                                 {6, "154000", "154 000 km"},
                                 {7, "169", "169 kW"},
                                 {14, "Petrol"},
                                 {5, "2015-06", "06/2015"},
                                 {8, "12900", "12 900"},
                                 {12, "EUR"},
                                 {403, "1"},
                                 {414, "1"}},
                                "Well kept.\r\nNew tyres.", "+49 30 1234567", MakePhotos("golf"));
        m_second = StoreCompared(kPageB, kBaseB,
                                 {{1, "Audi"},
                                  {2, "A3"},
                                  {3, "Sportback 1.4 TFSI"},
                                  {4, "Hatchback"},
                                  {6, "98000", "98 000 km"},
                                  {7, "110", "110 kW"},
                                  {14, "Diesel"},
                                  {15, "Automatic"},
                                  {5, "2012-01", "01/2012"},
                                  {8, "13500", "13 500"},
                                  {403, "1"},
                                  {420, "1"}},
                                 "One owner.", "+49 40 111,+49 40 222", wxString());

        m_tree = new TreeDouble(GetFrame());
        m_screen = new CompareScreen(GetFrame(), 32308, wxPoint(0, 0), GetFrame()->GetClientSize(), 0);
        // Laid out before GTK first sizes it, as the screen container does when it places it.
        m_screen->Layout();
        m_tree->screen = m_screen;
        m_screen->SetEventHandler(m_tree->GetEventHandler());
        m_screen->SetCaller(m_tree);
        m_screen->FillScreen();
    }

    void TearDown() override
    {
        // The popups go with the screen, before the frame.
        m_screen->Destroy();
        Pump();
        for (Core::WebSite* site : {m_global.get(), m_siteA.get(), m_siteB.get()})
            Sites().Remove(site);
        Controls::UrlLauncher::SetOpener({});
        Core::FavoriteHash::Free();
        delete Phone::GetInstance();
    }

    static Core::WebSites& Sites() { return UI::IOfferViewsHost::Get()->GetModel()->GetStorageData()->GetSites(); }

    static std::unique_ptr<Core::CatalogItem> StoreCompared(size_t page, size_t base, const std::vector<Value>& values,
                                                            const wxString& description, const wxString& phones,
                                                            const wxString& images)
    {
        Core::CatalogItem offer;
        offer.SetPageID(page);
        offer.SetPhone(phones);
        offer.SetImages(images);
        offer.SetDetailInfo(MakeDetail(base, values, description));
        EXPECT_TRUE(StoreOffer(offer));
        return ReadStored(offer.GetId());
    }

    /// Hands the screen copies of the two stored offers, as the tree does.
    void Compare(const Core::CatalogItem& first, const Core::CatalogItem& second)
    {
        m_screen->SetCarInformation(new CountedOffer(first, m_released), new CountedOffer(second, m_released));
        Settle(m_screen);
    }
    void Compare() { Compare(*m_first, *m_second); }

    wxString Page() const { return m_screen->GetHtmlWindow()->GetPageSource(); }

    /// The picture button of the side; the test fails when the page has none.
    Controls::HtmlButtonImageCell* Button(Controls::HtmlButtonAction action, int side) const
    {
        const auto found =
            FindCells(m_screen->GetHtmlWindow(),
                      [&](const wxHtmlCell* cell)
                      {
                          const auto* button = dynamic_cast<const Controls::HtmlButtonImageCell*>(cell);
                          return button && button->GetButtonAction() == action && button->GetIndex() == side;
                      });
        EXPECT_EQ(1u, found.size()) << "button " << action << " of side " << side;
        return found.empty() ? nullptr : static_cast<Controls::HtmlButtonImageCell*>(found.front());
    }

    void ClickOn(Controls::HtmlButtonAction action, int side)
    {
        Controls::HtmlButtonImageCell* button = Button(action, side);
        ASSERT_NE(nullptr, button);
        ClickButton(m_screen->GetHtmlWindow(), button);
    }

    /// A button event of the page as the HTML window raises it, at a screen point.
    void Send(wxEventType type, void* data, int side)
    {
        Controls::SendItemEvent(m_screen->GetHtmlWindow()->GetEventHandler(), m_screen->GetMainPanel(), type, data,
                                side);
    }

public:
    std::unique_ptr<Core::WebSite> m_global, m_siteA, m_siteB;

protected:
    std::unique_ptr<Core::CatalogItem> m_first, m_second;
    TreeDouble* m_tree = nullptr;
    CompareScreen* m_screen = nullptr;
    std::vector<wxString> m_launched;
    int m_released = 0;
};

TEST_F(CompareScreenTest, ShowsBothOffersSideBySideWithScoresStarsAndStripes)
{
    LogCapture log;
    Compare();
    const wxString page = Page();
    ASSERT_FALSE(page.empty());

    // Each title shows its own side's mark, model and variant; no placeholder is left.
    const std::vector<wxString> title = CellsOf(page.Mid(page.find("<tr>"), page.find("</tr>") - page.find("<tr>")));
    ASSERT_EQ(5u, title.size());
    EXPECT_TRUE(title[1].Contains("Volkswagen Golf GTI Performance")) << title[1];
    EXPECT_TRUE(title[4].Contains("Audi A3 Sportback 1.4 TFSI")) << title[4];
    EXPECT_FALSE(page.Contains("{")) << page;

    // Sums 16 and 10 of 40: the first offer wins, framed in green.
    EXPECT_TRUE(page.Contains(">Score: 40/100</font></b>"));
    EXPECT_TRUE(page.Contains(">Score: 25/100</font></b>"));
    EXPECT_LT(page.rfind("#60945d"), page.find("<CALL SMALL INDEX=1"));

    // The star sits on the better side: more power and a later registration on the left,
    // less mileage on the right; nothing on a tie.
    struct StarCase
    {
        int type;
        bool left;
        bool right;
    };
    for (const StarCase& c : {StarCase{7, true, false}, StarCase{5, true, false}, StarCase{6, false, true},
                              StarCase{403, false, false}, StarCase{14, false, false}})
    {
        const std::vector<wxString> cells = CellsOf(RowOf(page, c.type));
        ASSERT_EQ(5u, cells.size()) << c.type;
        EXPECT_EQ(c.left, cells[0].Contains("star.png")) << c.type;
        EXPECT_EQ(c.right, cells[3].Contains("star.png")) << c.type;
    }
    // The model row repeats the side's model and variant; a one-sided line gets "-".
    EXPECT_TRUE(CellsOf(RowOf(page, 2))[1].Contains("Golf GTI Performance"));
    EXPECT_TRUE(CellsOf(RowOf(page, 15))[1].Contains("Gearbox: -"));

    // Only rows that some offer has; the comfort section is gone whole.
    EXPECT_EQ(wxString::npos, page.find("Comfort &"));
    EXPECT_EQ(1u, wxString(page).Replace("<!--Confort-->", "<!--Confort-->", true));
    EXPECT_TRUE(RowOf(page, 16).empty());
    EXPECT_FALSE(RowOf(page, 420).empty());
    // Striped from the first kept row of each section, two cells a row.
    const std::vector<wxString> main = StripesOf(page, "<!--Main-->");
    ASSERT_EQ(20u, main.size());
    for (size_t i = 0; i < main.size(); ++i)
        EXPECT_EQ((i / 2) % 2 ? "#E3E3E3" : "#F2F2F2", main[i]) << i;
    EXPECT_EQ((std::vector<wxString>{"#F2F2F2", "#F2F2F2", "#E3E3E3", "#E3E3E3", "#F2F2F2", "#F2F2F2"}),
              StripesOf(page, "<!--Security-->"));

    const Screenshot shot = Shoot(m_screen);
    const int half = m_screen->GetHtmlWindow()->GetClientSize().x / 2;
    const wxSize size = m_screen->GetClientSize();
    EXPECT_GT(shot.CountColour(wxRect(0, 0, half, size.y), wxColour(0x60, 0x94, 0x5d)), 100u);
    EXPECT_EQ(0u, shot.CountColour(wxRect(half, 0, size.x - half, size.y), wxColour(0x60, 0x94, 0x5d)));
}

TEST_F(CompareScreenTest, ScrapedMarkupShowsLiterallyAndMakesNoButton)
{
    auto first = StoreCompared(kPageA, kBaseA, {{1, "<FAVORITE SMALL INDEX=0 />"}, {4, "<b>Coupe</b>"}},
                               "<FAVORITE INDEX=1 /> <b>bold</b>", "", wxString());
    Compare(*first, *m_second);
    const auto favourites = FindCells(m_screen->GetHtmlWindow(),
                                      [](const wxHtmlCell* cell)
                                      {
                                          const auto* button = dynamic_cast<const Controls::HtmlButtonImageCell*>(cell);
                                          return button && button->GetButtonAction() == Controls::Favorite;
                                      });
    EXPECT_EQ(2u, favourites.size());
    const wxString text = m_screen->GetHtmlWindow()->ToText();
    EXPECT_TRUE(text.Contains("<FAVORITE SMALL INDEX=0 />")) << text;
    EXPECT_TRUE(text.Contains("Category: <b>Coupe</b>")) << text;
    EXPECT_TRUE(text.Contains("<FAVORITE INDEX=1 /> <b>bold</b>")) << text;
}

TEST_F(CompareScreenTest, PlaceholdersOfTypesNeitherOfferHasAreBlanked)
{
    // Neither offer has a variant, a currency, VAT or metallic paint.
    auto first = StoreCompared(kPageA, kBaseA, {{1, "Opel"}, {300, "Blue"}}, "", "", wxString());
    auto second = StoreCompared(kPageB, kBaseB, {{1, "Fiat"}, {8, "900"}}, "", "", wxString());
    LogCapture log;
    Compare(*first, *second);
    const wxString page = Page();
    for (const char* placeholder : {"{0_3}", "{1_12}", "{0_13}", "{STAR_1_13}", "{0_301}", "{1_2}", "{"})
        EXPECT_EQ(wxString::npos, page.find(placeholder)) << placeholder;
    // Without descriptions the section goes.
    EXPECT_EQ(wxString::npos, page.find("<font size=3>Description"));
}

TEST_F(CompareScreenTest, CallOnASideOffersThatOffersNumbers)
{
    Compare();
    // The second offer has two numbers: a popup with them, although the event has none.
    ClickOn(Controls::Call, 1);
    UI::CallPopup* popup = m_screen->GetCallPopup();
    ASSERT_NE(nullptr, popup);
    ASSERT_TRUE(WaitFor([popup] { return popup->IsShown(); }));
    ASSERT_EQ(2u, popup->GetPhones().GetCount());
    EXPECT_EQ("+49 40 111", popup->GetPhones()[0]);
    EXPECT_EQ("+49 40 222", popup->GetPhones()[1]);

    // Another call click while it is shown is ignored.
    Core::CallPopUpStruct call;
    call.point = m_screen->GetHtmlWindow()->ClientToScreen(wxPoint(10, 10));
    Send(Controls::wxEVT_MESSAGE_CALL_CLICK_EVENT, &call, 0);
    EXPECT_EQ(popup, m_screen->GetCallPopup());
    EXPECT_TRUE(m_launched.empty());
    popup->DismissAndNotify();
    Pump();

    // The first offer has one number: dialled at once, no popup left.
    ClickOn(Controls::Call, 0);
    EXPECT_EQ(nullptr, m_screen->GetCallPopup());
    EXPECT_EQ((std::vector<wxString>{"tel:+49301234567"}), m_launched);
}

TEST_F(CompareScreenTest, FavouriteClickOnAFavouriteRemovesItAndKeepsTheScroll)
{
    Core::FavoriteHash::GetInstance()->AddToHash(m_second->GetId());
    // Short enough for the page to scroll.
    m_screen->SetSize(wxSize(900, 300));
    Compare();
    ASSERT_TRUE(Page().Contains("<FAVORITE HOVER SMALL INDEX=1 />"));
    m_screen->GetHtmlWindow()->Scroll(0, 5);
    const int scrolled = m_screen->GetHtmlWindow()->GetScrollPos(wxVERTICAL);
    ASSERT_GT(scrolled, 0);

    LogCapture log;
    Controls::FavoritePopUpStruct record;
    record.point = m_screen->GetHtmlWindow()->ClientToScreen(wxPoint(600, 100));
    Send(Controls::wxEVT_MESSAGE_FAVORITE_CLICK_EVENT, &record, 1);
    // Removed at once, without a question; the tree rendered the page again before the
    // click returned.
    EXPECT_FALSE(Core::FavoriteHash::GetInstance()->IsFavotite(m_second->GetId()));
    EXPECT_EQ(1, m_tree->updates);
    EXPECT_TRUE(Page().Contains("<FAVORITE SMALL INDEX=1 />"));
    EXPECT_FALSE(Page().Contains("HOVER"));
    EXPECT_EQ(scrolled, m_screen->GetHtmlWindow()->GetScrollPos(wxVERTICAL));
    EXPECT_EQ(nullptr, m_screen->GetFavoritePopup());

    // On an offer that is no favourite the folder popup opens at the click point.
    Send(Controls::wxEVT_MESSAGE_FAVORITE_CLICK_EVENT, &record, 0);
    UI::FavoritePopup* popup = m_screen->GetFavoritePopup();
    ASSERT_NE(nullptr, popup);
    ASSERT_TRUE(WaitFor([popup] { return popup->IsShownOnScreen(); }));
    const wxRect shown = popup->GetScreenRect();
    EXPECT_LE(shown.GetLeft(), record.point.x);
    EXPECT_GE(shown.GetRight(), record.point.x);
    EXPECT_NEAR(record.point.y, shown.GetTop(), 3);
    EXPECT_EQ(1, m_tree->updates);
    // A second click while it is shown is ignored.
    Send(Controls::wxEVT_MESSAGE_FAVORITE_CLICK_EVENT, &record, 0);
    EXPECT_EQ(popup, m_screen->GetFavoritePopup());
    popup->DismissAndNotify();
    Pump();
}

TEST_F(CompareScreenTest, PrintClickPostsTheCommandWithTheSide)
{
    Compare();
    ClickOn(Controls::Print, 1);
    ASSERT_TRUE(WaitFor([this] { return !m_tree->commands.empty(); }));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{32010, 1}}), m_tree->commands);
    // Queued: the tree handles it after the click, not during it.
    m_tree->commands.clear();
    Send(Controls::wxEVT_MESSAGE_PRINT_CLICK_EVENT, nullptr, 0);
    EXPECT_TRUE(m_tree->commands.empty());
    Pump();
    EXPECT_EQ((std::vector<std::pair<int, int>>{{32010, 0}}), m_tree->commands);
}

TEST_F(CompareScreenTest, EscCloseButtonAndCaptionCloseEndWithCancelAndReleaseTheOffers)
{
    enum Way
    {
        Esc,
        CloseButton,
        CaptionClose
    };
    for (const Way way : {Esc, CloseButton, CaptionClose})
    {
        m_tree->closes.clear();
        m_released = 0;
        Compare();
        switch (way)
        {
        case Esc:
            // The first click gives the frame the keyboard; the page keeps the focus.
            Click(m_screen->GetHtmlWindow(), wxPoint(400, 600));
            m_screen->GetHtmlWindow()->SetFocus();
            ASSERT_TRUE(WaitFor([this] { return wxWindow::FindFocus() == m_screen->GetHtmlWindow(); }));
            m_simulator.Char(WXK_ESCAPE);
            break;
        case CloseButton:
        {
            auto* close = dynamic_cast<wxButton*>(m_screen->FindWindow(wxID_CANCEL));
            ASSERT_NE(nullptr, close);
            EXPECT_EQ("Close", close->GetLabel());
            Click(close, wxPoint(10, 10));
            break;
        }
        case CaptionClose:
        {
            wxAuiManagerEvent caption(wxEVT_AUI_PANE_BUTTON);
            caption.SetButton(UI::ID_EXT_CLOSE);
            m_screen->OnAuiEvent(caption);
            break;
        }
        }
        ASSERT_TRUE(WaitFor([this] { return !m_tree->closes.empty(); })) << "way " << way;
        Pump();
        ASSERT_EQ(1u, m_tree->closes.size()) << "way " << way;
        EXPECT_EQ(wxID_CANCEL, m_tree->closes[0].GetResult());
        EXPECT_EQ(32308, m_tree->closes[0].GetId());
        EXPECT_EQ(nullptr, m_tree->closes[0].GetClientData());
        EXPECT_EQ(2, m_released) << "way " << way;
        EXPECT_EQ(nullptr, m_screen->GetFirstItem());
        EXPECT_EQ(nullptr, m_screen->GetSecondItem());
        // A favourite change in the tree afterwards leaves the closed screen alone.
        const wxString shown = Page();
        m_screen->UpdateState();
        EXPECT_EQ(shown, Page());
    }
}

TEST_F(CompareScreenTest, NextComparisonFreesTheHeldPairAndReusesTheTemplate)
{
    const wxString& built = CompareScreen::GetHtmlTemplate();
    const wxStringCharType* text = built.wx_str();
    Compare();
    EXPECT_EQ(0, m_released);
    // The print command left the screen open: the next pair replaces the held one.
    Compare(*m_second, *m_first);
    EXPECT_EQ(2, m_released);
    EXPECT_TRUE(Page().Contains("Audi A3 Sportback"));
    EXPECT_LT(Page().find("Audi"), Page().find("Volkswagen"));

    // Another tree's screen finds the template built and leaves it as it was.
    auto* other = new CompareScreen(GetFrame(), 32308, wxPoint(0, 0), wxSize(1, 1), 0);
    other->Hide();
    EXPECT_EQ(text, CompareScreen::GetHtmlTemplate().wx_str());
    EXPECT_EQ(UI::ComparePageTemplate::Build(), CompareScreen::GetHtmlTemplate());
    other->Destroy();
}

TEST_F(CompareScreenTest, UpdateStateRunsNoDatabaseQuery)
{
    Compare();
    g_statements = 0;
    g_counting = true;
    m_screen->UpdateState();
    g_counting = false;
    EXPECT_EQ(0, g_statements);
    // The counter does count the provider's statements.
    g_counting = true;
    ReadStored(m_first->GetId());
    g_counting = false;
    EXPECT_GT(g_statements, 0);
}

TEST_F(CompareScreenTest, MissingSitesOrOffersLeaveThePageAndStillReleaseTheOffers)
{
    struct Case
    {
        const char* name;
        const char* logged;
        std::function<void(CompareScreenTest&)> prepare;
        bool secondMissing;
    };
    const Case cases[] = {
        {"NoSiteForThePage", "No loaded site has the page 72",
         [](CompareScreenTest&) { Core::SitePageDetector::GetInstance()->GetHash().erase(kPageB); }, false},
        {"NoGlobalSite", "No global site is loaded",
         [](CompareScreenTest& test) { Sites().Remove(test.m_global.get()); }, false},
        {"SecondOfferMissing", "The comparison needs two offers", [](CompareScreenTest&) {}, true},
    };
    for (const Case& c : cases)
    {
        Compare();
        const wxString before = Page();
        ASSERT_FALSE(before.empty());
        m_released = 0;
        c.prepare(*this);
        {
            LogCapture log;
            m_screen->SetCarInformation(new CountedOffer(*m_second, m_released),
                                        c.secondMissing ? nullptr : new CountedOffer(*m_first, m_released));
            EXPECT_TRUE(log.Contains(c.logged)) << c.name;
        }
        EXPECT_EQ(2, m_released) << c.name << ": the pair shown before";
        EXPECT_EQ(before, Page()) << c.name;
        m_screen->UpdateState();
        EXPECT_EQ(before, Page()) << c.name;
        m_tree->closes.clear();
        m_released = 0;
        wxCommandEvent close(wxEVT_BUTTON, wxID_CANCEL);
        m_screen->ProcessWindowEvent(close);
        EXPECT_EQ(c.secondMissing ? 1 : 2, m_released) << c.name;
        Pump();
        EXPECT_EQ(1u, m_tree->closes.size()) << c.name;
        Core::SitePageDetector::GetInstance()->GetHash()[kPageB] = kSiteB;
        if (Sites().Index(m_global.get()) < 0)
            Sites().Add(m_global.get());
    }
}

TEST_F(CompareScreenTest, AGlobalSumOfZeroScoresZero)
{
    m_global->SetSumMaxScore(0);
    Compare();
    EXPECT_EQ(0, m_screen->GetSumMaxScore());
    EXPECT_EQ(2u, Page().Replace(">Score: 0/100</font></b>", ">Score: 0/100</font></b>"));
}

} // namespace
