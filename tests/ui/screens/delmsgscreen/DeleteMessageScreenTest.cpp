/*
 * Drives the delete message screen in a real test frame and checks the period it reports, how it
 * closes and what its answer does to stored offers. The fixture puts the screen in the frame and
 * collects its close events through a small caller panel. Most tests set the pickers or click,
 * wait until the click has taken effect, and then read GetFrom and GetTo, where an invalid date
 * means no limit on that side. Open has to run before a test touches m_screen. The last test feeds
 * the screen's answer to a fixture database and reads the offer states back.
 */
#include "ui/screens/delmsgscreen/DeleteMessageScreen.h"

#include "addinctrl/CheckBox.h"
#include "addinctrl/StaticText.h"
#include "data/CombinationCriteria.h"
#include "data/SiteBuilder.h"
#include "database/OfferStoreFixture.h"
#include "support/GuiTest.h"
#include "ui/screens/wxScreenEvent.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <wx/combo.h>
#include <wx/datectrl.h>
#include <wx/radiobut.h>

using namespace Dravnel;
using Dravnel::UI::DeleteMessageScreen;

namespace
{

/// Local time follows TZ while the object lives.
class TimeZoneGuard
{
public:
    explicit TimeZoneGuard(const char* zone)
    {
        // The old value is copied into a string because the pointer from getenv may no longer be
        // valid once setenv has run.
        if (const char* previous = std::getenv("TZ"))
            m_previous = previous;
        setenv("TZ", zone, 1);
        // The C library keeps its own zone state, so tzset makes it read the changed TZ before
        // local times are computed.
        tzset();
    }
    ~TimeZoneGuard()
    {
        // An empty optional means TZ was not set at all. That differs from an empty TZ, so the
        // variable is removed again instead of being set to "".
        if (m_previous)
            setenv("TZ", m_previous->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // A copy would restore the old zone a second time, possibly while another guard is in force.
    TimeZoneGuard(const TimeZoneGuard&) = delete;
    TimeZoneGuard& operator=(const TimeZoneGuard&) = delete;

private:
    std::optional<std::string> m_previous;
};

/// The fixture database of the storage tests, opened inside a window test.
class OfferStore : public Dravnel::Test::OfferStoreFixture
{
public:
    // No test runner drives this object, so the fixture's set-up has to be started by hand before
    // the store is used.
    void Open() { SetUp(); }
    // TestBody is pure virtual in testing::Test; the empty body lets the class be created as a
    // local object.
    void TestBody() override {}
    using OfferStoreFixture::Count;
    using OfferStoreFixture::Exec;
    using OfferStoreFixture::m_provider;
    using OfferStoreFixture::NewOffer;
    using OfferStoreFixture::Store;
    using OfferStoreFixture::Value;
};

// Builds a local time in the zone in force at the call, at midnight unless an hour is given.
wxDateTime Day(int day, wxDateTime::Month month, int year = 2026, int hour = 0, int minute = 0)
{
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day), month, year,
                      static_cast<wxDateTime::wxDateTime_t>(hour), static_cast<wxDateTime::wxDateTime_t>(minute));
}

/// The text field of the toolkit's generic date picker.
wxComboCtrl* TextOf(wxDatePickerCtrl* picker)
{
    // Returns the first child that is a combo control, or null if the picker has none; callers
    // must check before using it.
    for (wxWindow* child : picker->GetChildren())
        if (auto* combo = dynamic_cast<wxComboCtrl*>(child))
            return combo;
    return nullptr;
}

// The point is relative to the window itself, so its position in the parent plays no part.
wxPoint CentreOf(wxWindow* window)
{
    const wxSize size = window->GetSize();
    return wxPoint(size.x / 2, size.y / 2);
}

class DeleteMessageScreenTest : public Dravnel::Test::GuiTest
{
protected:
    DeleteMessageScreenTest()
    {
        // The size is set first because Open stretches the screen over the frame's client area.
        SetFrameClientSize(wxSize(640, 360));
        m_caller = new wxPanel(GetFrame(), wxID_ANY, wxPoint(0, 0), wxSize(1, 1));
        // A close event adds one entry to both vectors, so the same index in m_results and m_data
        // belongs to the same close.
        m_caller->Bind(UI::wxEVT_SCREEN_CLOSE,
                       [this](UI::wxScreenEvent& event)
                       {
                           m_results.push_back(event.GetResult());
                           m_data.push_back(event.GetClientData());
                       });
    }

    /// The screen as the search page opens it: filled with the node and its name, shown.
    DeleteMessageScreen* Open(Core::CombinationCriteria* node = nullptr, const wxString& name = "Cars")
    {
        m_screen = new DeleteMessageScreen(GetFrame(), wxID_ANY, wxPoint(0, 0), GetFrame()->GetClientSize());
        m_screen->SetCaller(m_caller);
        m_screen->SetItemData(node);
        m_screen->SetStringInfo(name);
        // Node and name are set before the screen is filled. A test that closes the screen calls
        // FillScreen again to use the same object once more.
        m_screen->FillScreen();
        Settle(m_screen);
        return m_screen;
    }

    // Tests follow a click with WaitFor, since its effect shows only once events have been
    // processed.
    void ClickOn(wxWindow* window) { Click(window, CentreOf(window)); }

    wxPanel* m_caller;
    // Null until Open. The frame is its parent and destroys it.
    DeleteMessageScreen* m_screen = nullptr;
    std::vector<int> m_results;
    std::vector<void*> m_data;
};

TEST_F(DeleteMessageScreenTest, OpensOnTodayWithFavouritesKeptAndNamesTheNode)
{
    Open(nullptr, "Cars");
    Shoot(m_screen);
    // The prefix goes through the translation lookup, so the expectation holds in whatever
    // language is in force.
    const wxString caption = _("Delete") + ": Cars";
    EXPECT_EQ(caption, m_screen->GetInfoText()->GetLabelText());
    EXPECT_GE(m_screen->GetInfoText()->GetSize().x, m_screen->GetInfoText()->GetTextExtent(caption).x)
        << "the whole caption is shown";
    EXPECT_TRUE(m_screen->GetPeriodRadio()->GetValue());
    EXPECT_FALSE(m_screen->GetAllRadio()->GetValue());
    EXPECT_TRUE(m_screen->GetKeepFavorites()->GetValue());
    EXPECT_FALSE(m_screen->IsRemoveFavorites());
    for (wxDatePickerCtrl* picker : {m_screen->GetFromCtrl(), m_screen->GetToCtrl()})
    {
        EXPECT_TRUE(picker->IsEnabled());
        EXPECT_TRUE(picker->HasFlag(wxDP_ALLOWNONE));
        // wxDP_SHOWCENTURY: the generic picker writes the year with four digits.
        wxComboCtrl* text = TextOf(picker);
        ASSERT_NE(nullptr, text);
        EXPECT_NE(wxNOT_FOUND, text->GetValue().Find(wxDateTime::Today().Format("%Y"))) << text->GetValue();
    }
    // OK without changes: the offers found today.
    EXPECT_EQ(wxDateTime::Today(), m_screen->GetFrom());
    // The end is exclusive, so today's offers need tomorrow's midnight. A date span moves by
    // calendar day, which stays right on days of 23 or 25 hours.
    EXPECT_EQ(wxDateTime::Today() + wxDateSpan::Day(), m_screen->GetTo());

    // A longer name widens the caption.
    const int narrow = m_screen->GetInfoText()->GetSize().x;
    // GetLabelText drops mnemonic markers, so the "&" comes back only if the screen escaped it
    // when it set the label.
    m_screen->SetStringInfo("Cars & vans of the whole autoland site");
    EXPECT_GT(m_screen->GetInfoText()->GetSize().x, narrow);
    EXPECT_EQ(_("Delete") + ": Cars & vans of the whole autoland site", m_screen->GetInfoText()->GetLabelText())
        << "a name is shown as it is, without mnemonics";
}

struct PeriodCase
{
    const char* what;
    // Name given to TZ while the case runs.
    const char* zone;
    wxDateTime from;
    wxDateTime to;
    /// The end expected: 00:00 of the day after `to`.
    int endDay;
    wxDateTime::Month endMonth;
    /// Hours from the start to the end of the period.
    int hours;
};

TEST_F(DeleteMessageScreenTest, PeriodRunsFromTheFirstMidnightToTheMidnightAfterTheLastDay)
{
    // The hours show whether whole calendar days are counted. 3 to 5 May is three days, 3 * 24 =
    // 72. 27 to 29 March is also three days but loses an hour, giving 71. 25 October alone has an
    // hour twice, giving 25. Adding a fixed 24 hours to the last day would miss midnight in both
    // clock change cases.
    const PeriodCase cases[] = {
        {"3 to 5 May", "Europe/Berlin", Day(3, wxDateTime::May), Day(5, wxDateTime::May), 6, wxDateTime::May, 72},
        {"3 to 5 May, picked at noon", "Europe/Berlin", Day(3, wxDateTime::May, 2026, 12, 30),
         Day(5, wxDateTime::May, 2026, 12, 30), 6, wxDateTime::May, 72},
        {"clocks forward on 29 March", "Europe/Berlin", Day(27, wxDateTime::Mar), Day(29, wxDateTime::Mar), 30,
         wxDateTime::Mar, 71},
        {"clocks back on 25 October", "Europe/Berlin", Day(25, wxDateTime::Oct), Day(25, wxDateTime::Oct), 26,
         wxDateTime::Oct, 25},
        {"one day in UTC", "UTC", Day(3, wxDateTime::May), Day(3, wxDateTime::May), 4, wxDateTime::May, 24},
    };
    Open();
    for (const PeriodCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Lives for one pass of the loop, so the former zone is back before the next case starts.
        TimeZoneGuard zone(c.zone);
        if (wxString(c.zone) == "Europe/Berlin")
        {
            // Noon on 1 July is summer time in Berlin. Without usable zone data the test stops
            // here instead of reporting puzzling hour counts below.
            ASSERT_TRUE(Day(1, wxDateTime::Jul, 2026, 12).IsDST()) << "the zone is not in force";
        }
        m_screen->GetFromCtrl()->SetValue(c.from);
        m_screen->GetToCtrl()->SetValue(c.to);

        const wxDateTime from = m_screen->GetFrom();
        const wxDateTime to = m_screen->GetTo();
        // The fields of an invalid wxDateTime must not be read, so validity is asserted before the
        // checks that follow.
        ASSERT_TRUE(from.IsValid());
        ASSERT_TRUE(to.IsValid());
        // A start picked at 12:30 has to come back as 00:00 of the same day.
        EXPECT_EQ(c.from.GetDateOnly(), from);
        EXPECT_EQ(0, from.GetHour());
        EXPECT_EQ(c.endDay, to.GetDay());
        EXPECT_EQ(c.endMonth, to.GetMonth());
        EXPECT_EQ(0, to.GetHour());
        EXPECT_EQ(0, to.GetMinute());
        // The difference is elapsed time between two instants, not a count of calendar days, so a
        // clock change shows up in it.
        EXPECT_EQ(c.hours, (to - from).GetHours());
    }
}

TEST_F(DeleteMessageScreenTest, AllOffersLeaveThePeriodOpenAndThePeriodComesBackAtToday)
{
    Open();
    // Dates other than today are picked so that the end of the test can tell a reset from a
    // restored choice.
    m_screen->GetFromCtrl()->SetValue(Day(3, wxDateTime::May));
    m_screen->GetToCtrl()->SetValue(Day(5, wxDateTime::May));

    ClickOn(m_screen->GetAllRadio());
    ASSERT_TRUE(WaitFor([this] { return m_screen->GetAllRadio()->GetValue(); }));
    // Both limits turn invalid, which leaves the period open at either end.
    EXPECT_FALSE(m_screen->GetFrom().IsValid());
    EXPECT_FALSE(m_screen->GetTo().IsValid());
    for (wxDatePickerCtrl* picker : {m_screen->GetFromCtrl(), m_screen->GetToCtrl()})
    {
        EXPECT_FALSE(picker->IsEnabled());
        EXPECT_FALSE(picker->GetValue().IsValid());
    }
    Shoot(m_screen);

    ClickOn(m_screen->GetPeriodRadio());
    ASSERT_TRUE(WaitFor([this] { return m_screen->GetPeriodRadio()->GetValue(); }));
    for (wxDatePickerCtrl* picker : {m_screen->GetFromCtrl(), m_screen->GetToCtrl()})
    {
        EXPECT_TRUE(picker->IsEnabled());
        // The 3 and 5 May picked earlier are gone; going back to the period starts again from
        // today.
        EXPECT_EQ(wxDateTime::Today(), picker->GetValue().GetDateOnly());
    }
    EXPECT_EQ(wxDateTime::Today(), m_screen->GetFrom());
    EXPECT_EQ(wxDateTime::Today() + wxDateSpan::Day(), m_screen->GetTo());
}

TEST_F(DeleteMessageScreenTest, EmptiedPickerSetsNoLimitOnItsSide)
{
    Open();
    // A default wxDateTime is invalid, and the picker takes it as "no date" because it has the
    // wxDP_ALLOWNONE style.
    m_screen->GetFromCtrl()->SetValue(wxDateTime());
    m_screen->GetToCtrl()->SetValue(Day(5, wxDateTime::May));
    EXPECT_FALSE(m_screen->GetFrom().IsValid());
    EXPECT_EQ(Day(6, wxDateTime::May), m_screen->GetTo());
    // With both pickers empty neither side has a limit, although the period choice was never
    // changed.
    m_screen->GetToCtrl()->SetValue(wxDateTime());
    EXPECT_FALSE(m_screen->GetTo().IsValid());
}

TEST_F(DeleteMessageScreenTest, OkCancelAndEscapeCloseWithTheirResultAndNoData)
{
    Open();
    ClickOn(m_screen->FindWindow(wxID_OK));
    ASSERT_TRUE(WaitFor([this] { return m_results.size() == 1; }));
    EXPECT_EQ(wxID_OK, m_results[0]);
    EXPECT_EQ(nullptr, m_data[0]);

    // Closing leaves the screen object alive, so it is filled again for the next way out.
    m_screen->FillScreen();
    ClickOn(m_screen->FindWindow(wxID_CANCEL));
    ASSERT_TRUE(WaitFor([this] { return m_results.size() == 2; }));
    EXPECT_EQ(wxID_CANCEL, m_results[1]);

    m_screen->FillScreen();
    // The key goes to the focused window, so focus must have arrived inside the screen before
    // Escape is typed.
    m_screen->GetKeepFavorites()->SetFocus();
    ASSERT_TRUE(WaitFor([this] { return m_screen->GetKeepFavorites()->HasFocus(); }));
    m_simulator.Char(WXK_ESCAPE);
    ASSERT_TRUE(WaitFor([this] { return m_results.size() == 3; }));
    // Escape gives the same result as the Cancel button.
    EXPECT_EQ(wxID_CANCEL, m_results[2]);
    EXPECT_EQ(nullptr, m_data[2]);
}

TEST_F(DeleteMessageScreenTest, IsMadeByClassName)
{
    // Looks the class up by name in the wxWidgets class table and default-constructs it; an
    // unknown name gives null.
    wxObject* object = wxCreateDynamicObject("DeleteMessageScreen");
    ASSERT_NE(nullptr, object);
    auto* screen = dynamic_cast<DeleteMessageScreen*>(object);
    ASSERT_NE(nullptr, screen);
    EXPECT_TRUE(screen->IsKindOf(wxCLASSINFO(UI::wxScreen)));
    EXPECT_EQ(nullptr, screen->GetFromCtrl()) << "nothing is built before Create";
    // With no pickers to read, the start is reported as invalid.
    EXPECT_FALSE(screen->GetFrom().IsValid());
    // The name is given before any control exists, so the setter has to cope with an unbuilt
    // caption.
    screen->SetStringInfo("Cars");
    ASSERT_TRUE(screen->Create(GetFrame(), wxID_ANY));
    EXPECT_NE(nullptr, screen->GetFromCtrl());
    EXPECT_EQ(wxDateTime::Today(), screen->GetFrom());
    screen->Destroy();
}

/// What the search page does with the screen's answer: the node's offers of the period
/// go into the bin, favourites spared unless asked.
TEST_F(DeleteMessageScreenTest, ChosenPeriodBinsOnlyTheNodesOffersOfThatPeriod)
{
    // Set before the first date is made, so that offer times and picked dates are in the same
    // zone.
    TimeZoneGuard zone("Europe/Berlin");
    OfferStore store;
    store.Open();
    Dravnel::Test::SiteBuilder site("autoland", Core::WebSite::WEB_SITE_CLASSIFIEDS, 2);
    Core::WebPage* page = site.AddPage(200, "Used");

    // One stored offer and the states expected after the two runs.
    struct Offer
    {
        const char* mark;
        wxDateTime created;
        size_t page;
        int state;
        bool favourite;
        /// The state after keeping favourites, then after deleting them too.
        int kept;
        int all;
    };
    // Picking 3 to 5 May covers 3 May 00:00 up to, but not including, 6 May 00:00. Thus 2 May
    // 23:59 and 6 May 00:01 stay out, while 5 May 23:59 is in. A binned offer's state goes from 0
    // to 2, or from 1 to 3 if it was read. The offer on page 300 lies within the period but not on
    // the node's page.
    const Offer table[] = {
        {"before", Day(2, wxDateTime::May, 2026, 23, 59), 200, 0, false, 0, 0},
        {"first midnight", Day(3, wxDateTime::May), 200, 0, false, 2, 2},
        {"read, in period", Day(4, wxDateTime::May, 2026, 10), 200, 1, false, 3, 3},
        {"favourite", Day(4, wxDateTime::May, 2026, 11), 200, 0, true, 0, 2},
        {"last evening", Day(5, wxDateTime::May, 2026, 23, 59), 200, 0, false, 2, 2},
        {"after", Day(6, wxDateTime::May, 2026, 0, 1), 200, 0, false, 0, 0},
        {"other page", Day(4, wxDateTime::May, 2026, 12), 300, 0, false, 0, 0},
    };
    std::vector<std::unique_ptr<Core::CatalogItem>> offers;
    for (const Offer& offer : table)
    {
        offers.push_back(store.NewOffer(offer.mark, offer.page, offer.state));
        offers.back()->SetDateCreated(offer.created);
    }
    ASSERT_TRUE(store.Store(offers));
    // The offers were added in table order, so index i names the same offer in both.
    for (size_t i = 0; i < offers.size(); ++i)
        if (table[i].favourite)
            store.Exec(wxString::Format("INSERT INTO FavoriteCatalogItem VALUES (1, %zu)", offers[i]->GetId()));

    Core::CombinationCriteria node(page);
    Open(&node, "Used");
    m_screen->GetFromCtrl()->SetValue(Day(3, wxDateTime::May));
    m_screen->GetToCtrl()->SetValue(Day(5, wxDateTime::May));
    // The assertions leave only this lambda, not the test, and need it to return void.
    auto run = [&]
    {
        Core::ArraySizeT moved;
        ASSERT_EQ(&node, m_screen->GetItemData());
        ASSERT_TRUE(store.m_provider.DeleteCatalogItems(m_screen->GetItemData(), m_screen->GetFrom(), m_screen->GetTo(),
                                                        moved, m_screen->IsRemoveFavorites()));
    };
    // Reads the state from the database, because the objects in memory need not follow the
    // deletion.
    auto stateOf = [&](size_t i)
    {
        return wxAtoi(store.Value(
            wxString::Format("SELECT stateTypeId FROM CatalogItem WHERE catalogId=%zu", offers[i]->GetId())));
    };

    run();
    for (size_t i = 0; i < offers.size(); ++i)
        EXPECT_EQ(table[i].kept, stateOf(i)) << table[i].mark;

    // Clearing the box lets the second run take favourites too. The period is the same and offers
    // already binned keep their state, so only the favourite moves, from 0 to 2.
    ClickOn(m_screen->GetKeepFavorites());
    ASSERT_TRUE(WaitFor([this] { return !m_screen->GetKeepFavorites()->GetValue(); }));
    EXPECT_TRUE(m_screen->IsRemoveFavorites());
    run();
    for (size_t i = 0; i < offers.size(); ++i)
        EXPECT_EQ(table[i].all, stateOf(i)) << table[i].mark;
    // The detector is reached through a static accessor and would outlive this test.
    delete Core::SitePageDetector::GetInstance();
}

} // namespace
