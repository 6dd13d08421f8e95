/*
 * Drives the offer list as a user would: it fills a model with offers, shows it as one of the list
 * types, then clicks or moves to buttons and checks events, offer states and screenshots. The list
 * draws its rows and buttons itself, so the tests work out button places from the row height and
 * the gap to the right edge. The list is given the fixture's model by pointer, and the host double
 * stands for the application, supplying the engine's answer, the database and the language. Values
 * changed in the host or in singletons are set back, because they outlast a test.
 */
#include "ui/controls/MessageListBox.h"

#include "ControlsHostDouble.h"
#include "data/CatalogItem.h"
#include "data/CatalogItems.h"
#include "data/ExchangeRateInfo.h"
#include "data/FavoriteHash.h"
#include "data/ShortIndexStruct.h"
#include "data/StandardPaths.h"
#include "database/DataBaseProvider.h"
#include "database/DataBaseSchema.h"
#include "support/GuiTest.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TextFit.h"
#include "ui/controls/CallPopUpStruct.h"
#include "ui/controls/FavoritePopUpStruct.h"
#include "ui/controls/HtmlButtonBitmaps.h"
#include "ui/controls/ItemEvents.h"
#include "ui/controls/UrlLauncher.h"

#include <algorithm>
#include <memory>
#include <vector>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/panel.h>
#include <wx/sizer.h>

using namespace Dravnel::UI::Controls;
using Dravnel::Core::CatalogItem;
using Dravnel::Core::CatalogItems;
using Dravnel::Core::ItemsInGroupsBase;

namespace
{

// Used to turn a row number into a client position, which holds as long as the list is not
// scrolled.
const int rowHeight = 96;
const wxColour lowPrice(52, 113, 48);
const wxColour middlePrice(106, 128, 155);
const wxColour highPrice(185, 0, 9);

Dravnel::Test::ControlsHostDouble& Host()
{
    // The cast is unchecked, so the registered host has to be the test double.
    return *static_cast<Dravnel::Test::ControlsHostDouble*>(IControlsHost::Get());
}

// The text names the largest limit already passed and not the exact age: 29 seconds give "0 secs",
// 30 give "30 secs" and 59 minutes still give "30 minutes". An age below zero, from an offer dated
// in the future, counts as 0 secs.
TEST(MessageListBoxAgeTest, AgeTextsFollowTheLimits)
{
    // A fixed time is passed in, so the results do not depend on the clock.
    const wxDateTime now(16, wxDateTime::Dec, 2026, 11, 0, 0);
    const struct
    {
        wxTimeSpan age;
        const char* text;
    } cases[] = {
        {wxTimeSpan::Seconds(29), "0 secs"},     {wxTimeSpan::Seconds(30), "30 secs"},
        {wxTimeSpan::Minutes(59), "30 minutes"}, {wxTimeSpan::Hours(25), "One day"},
        {wxTimeSpan::Days(30), "Four weeks"},    {wxTimeSpan::Days(40), "One month"},
        {wxTimeSpan::Days(200), "Half year"},    {wxTimeSpan::Days(400), "One year and more"},
        {wxTimeSpan::Seconds(-3600), "0 secs"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, MessageListBox::GetAdvanceTime(now - c.age, now)) << c.age.Format().utf8_string();
}

// Text that fits exactly is returned whole. Otherwise letters are dropped from the end until the
// head and the three dots fit, and with no room at all the dots alone remain.
TEST(MessageListBoxChopTest, ChopKeepsTheLongestFittingHead)
{
    wxBitmap bitmap(10, 10);
    wxMemoryDC dc(bitmap);
    dc.SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    const wxString text("Volkswagen Golf Variant");
    EXPECT_EQ(text, wxChopText(dc, text, dc.GetTextExtent(text).x));
    EXPECT_EQ("...", wxChopText(dc, text, 1));
    // The limit is measured from the expected result, so the test holds for any font. One pixel
    // less costs one more letter.
    const int width = dc.GetTextExtent("Volks...").x;
    EXPECT_EQ("Volks...", wxChopText(dc, text, width));
    EXPECT_EQ("Volk...", wxChopText(dc, text, width - 1));
}

class MessageListBoxTest : public Dravnel::Test::GuiTest
{
protected:
    MessageListBoxTest()
    {
        SetFrameClientSize(wxSize(900, 420));
        m_parent = new wxPanel(GetFrame(), 321);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        m_parent->SetSizer(sizer);
        m_list = new MessageListBox(m_parent, true);
        sizer->Add(m_list, 1, wxEXPAND);
        // Makes the frame lay out its children now; until then the list has no usable size, and
        // the button places are counted from its right edge.
        GetFrame()->SendSizeEvent();
        Pump();
        // The host is shared by all tests, so its answer and its record of calls start afresh
        // here.
        Host().m_engineAccepts = true;
        Host().m_processed.clear();
    }

    ~MessageListBoxTest() override
    {
        // Destroying the parent also deletes the list, and this happens while the model it points
        // to still exists, as members go only after this body.
        m_parent->Destroy();
        // An opener set by a test refers to that test's local variables, which are gone by now.
        UrlLauncher::SetOpener(nullptr);
        Dravnel::Core::FavoriteHash::GetInstance()->GetHash().Clear();
    }

    // By default the offer is read, has no phone and is in progress state 0; tests pass 16 for an
    // offer that failed. The returned pointer is for further changes while the offer is in the
    // model.
    CatalogItem* AddOffer(size_t id, double price, const wxString& phone = wxString(), int progress = 0)
    {
        auto* offer = new CatalogItem();
        offer->SetId(id);
        offer->SetMark("Skoda");
        offer->SetModel("Octavia");
        offer->SetModelVariant("Combi");
        offer->SetCategory("Estate");
        offer->SetPrice(price);
        offer->SetCurrencyId(800);
        // The same text for each price keeps the number of coloured pixels independent of the
        // digits.
        offer->SetPriceText("88888");
        offer->SetPhone(phone);
        offer->SetProgressStateId(progress);
        offer->SetStateTypeId(CatalogItem::STATE_READ);
        offer->SetDateCreated(wxDateTime::Now());
        m_model.Add(offer);
        return offer;
    }

    void Show(ItemsInGroupsBase::CatalogType type)
    {
        m_list->SetType(type);
        m_list->SetItems(&m_model, true);
        // The list counts groups, not single offers. The count is set after the items, so that the
        // rows it announces can be found in the model.
        m_list->SetItemCount(m_model.GetGroupCount());
        Settle(m_list);
    }

    /// The client point in the middle of a right-aligned button at gap `x` in `row`.
    wxPoint ButtonPoint(size_t row, int x) const
    {
        // A button is 33 pixels wide and high and starts 3 below the top of its row; 16 leads to
        // its middle. With a client width of 900, gap 42 in row 1 gives x = 900 - 42 - 16 = 842
        // and y = 96 + 3 + 16 = 115.
        return wxPoint(m_list->GetClientSize().x - x - 16, static_cast<int>(row) * rowHeight + 3 + 16);
    }

    std::vector<bool> Active() const
    {
        std::vector<bool> active;
        // The flags describe the row that was last looked up by a mouse position, so callers have
        // to visit the row first. The loop relies on the button values following each other
        // without gaps from refresh to restore.
        for (int i = MessageListBox::BUTTON_REFRESH; i <= MessageListBox::BUTTON_RESTORE; ++i)
            active.push_back(m_list->GetButton(static_cast<MessageListBox::ButtonIndex>(i))->active);
        return active;
    }

    /// Whether something other than the row background is drawn where a button at gap x sits.
    bool HasPicture(const Dravnel::Test::Screenshot& shot, size_t row, int x) const
    {
        // The full square of the button: its right edge lies x pixels from the right edge of the
        // list.
        const wxRect area(m_list->GetClientSize().x - x - 33, static_cast<int>(row) * rowHeight + 3, 33, 33);
        // The row's stripe, read between the price panel and the buttons.
        const wxColour background =
            shot.ColourAt(m_list->GetClientSize().x - 130, static_cast<int>(row) * rowHeight + 60);
        // A picture counts as present when fewer than 816 of the 33 * 33 = 1089 pixels have the
        // background colour, so stray differing pixels are not taken for one.
        return shot.CountColour(area, background) < static_cast<size_t>(area.width * area.height) * 3 / 4;
    }

    Dravnel::Test::LogCapture m_log; // the picture files may be missing in a source tree
    CatalogItems m_model;
    wxPanel* m_parent = nullptr;
    MessageListBox* m_list = nullptr;
};

TEST_F(MessageListBoxTest, EachListTypeShowsItsButtons)
{
    // The three offers differ in what decides their buttons: the first has a phone number, the
    // second has none but is already a favourite, and the third failed to load.
    AddOffer(1, 100, "+49301234");
    AddOffer(2, 100);
    AddOffer(3, 100, wxString(), 16);
    Dravnel::Core::FavoriteHash::GetInstance()->AddToHash(2);

    // In the criteria list a failed offer has refresh in place of everything else. The favourites
    // list has no favourite button, so call moves from gap 79 to 42, and the failed offer shows
    // internet there. The bin offers restore alone.
    const struct
    {
        ItemsInGroupsBase::CatalogType type;
        std::vector<std::vector<bool>> active; // per row: refresh, internet, fav, call 79, call 42, restore
        std::vector<std::vector<int>> drawn;   // per row: gaps with a picture
    } cases[] = {
        {ItemsInGroupsBase::CATALOG_CRITERIA,
         {{false, true, true, true, false, false},
          {false, true, true, false, false, false},
          {true, false, false, false, false, false}},
         {{5, 42, 79}, {5, 42}, {5}}},
        {ItemsInGroupsBase::CATALOG_FAVORITE,
         {{false, true, false, false, true, false},
          {false, true, false, false, false, false},
          {false, true, false, false, false, false}},
         {{5, 42}, {5}, {5}}},
        {ItemsInGroupsBase::CATALOG_BIN,
         {{false, false, false, false, false, true},
          {false, false, false, false, false, true},
          {false, false, false, false, false, true}},
         {{5}, {5}, {5}}},
    };
    for (const auto& c : cases)
    {
        Show(c.type);
        const Dravnel::Test::Screenshot shot = Shoot(m_list);
        for (size_t row = 0; row < 3; ++row)
        {
            // A point in the row away from every button finds the row's buttons.
            m_list->IsButtonOut(300, static_cast<int>(row) * rowHeight + 50);
            EXPECT_EQ(c.active[row], Active()) << "type " << c.type << " row " << row;
            for (const int x : {5, 42, 79})
            {
                const bool expected = std::find(c.drawn[row].begin(), c.drawn[row].end(), x) != c.drawn[row].end();
                EXPECT_EQ(expected, HasPicture(shot, row, x)) << "type " << c.type << " row " << row << " x " << x;
            }
        }
    }
}

// Both ends of the interval belong to the middle band: 70 and 130 give level 1, while 69.99 gives
// 0 and 130.01 gives 2.
TEST_F(MessageListBoxTest, PricesAreColouredByTheBand)
{
    CatalogItem* offers[] = {AddOffer(1, 69.99), AddOffer(2, 70), AddOffer(3, 130), AddOffer(4, 130.01)};
    m_list->SetMiddleInterval(70, 130);
    m_list->UseHighlight(true);
    Show(ItemsInGroupsBase::CATALOG_CRITERIA);
    const Dravnel::Test::Screenshot shot = Shoot(m_list);
    const wxColour colours[] = {lowPrice, middlePrice, middlePrice, highPrice};
    const int levels[] = {0, 1, 1, 2};
    const int width = m_list->GetClientSize().x;
    for (size_t row = 0; row < 4; ++row)
    {
        // The area of the price text, measured from the right edge like the buttons: 658 to 754 at
        // a client width of 900.
        const wxRect price(width - 242, static_cast<int>(row) * rowHeight + 6, 96, 31);
        EXPECT_GT(shot.CountColour(price, colours[row]), 10u) << "row " << row;
        EXPECT_EQ(levels[row], offers[row]->GetPriceLevel()) << "row " << row;
    }

    // Switching the highlight off changes only the painting: all prices turn to the middle colour,
    // while the levels stored in the offers stay.
    m_list->UseHighlight(false);
    Settle(m_list);
    const Dravnel::Test::Screenshot plain = Shoot(m_list);
    for (size_t row = 0; row < 4; ++row)
    {
        const wxRect price(width - 242, static_cast<int>(row) * rowHeight + 6, 96, 31);
        EXPECT_GT(plain.CountColour(price, middlePrice), 10u) << "row " << row;
        EXPECT_EQ(0u, plain.CountColour(price, lowPrice) + plain.CountColour(price, highPrice)) << "row " << row;
        EXPECT_EQ(levels[row], offers[row]->GetPriceLevel()) << "row " << row;
    }
}

// The two rows carry the same texts, so more pixels in the text colour can come only from the
// bolder font. A fifth more is asked for, so 500 pixels in the read row call for over 600 in the
// unread one.
TEST_F(MessageListBoxTest, UnreadTextsAreBold)
{
    AddOffer(1, 100);
    CatalogItem* unread = AddOffer(2, 100);
    unread->SetStateTypeId(CatalogItem::STATE_UNREAD);
    Show(ItemsInGroupsBase::CATALOG_CRITERIA);
    const Dravnel::Test::Screenshot shot = Shoot(m_list);
    const wxColour text(79, 79, 81);
    const size_t read = shot.CountColour(wxRect(120, 8, 250, 70), text);
    const size_t bold = shot.CountColour(wxRect(120, rowHeight + 8, 250, 70), text);
    EXPECT_GT(read, 20u);
    EXPECT_GT(bold, read + read / 5);
}

// The engine is asked in both rounds. If it accepts, bit 8 joins the 16 to make 24, the start time
// is noted and the button disappears. If it refuses, the offer stays unchanged and the button
// remains for another try.
TEST_F(MessageListBoxTest, RefreshOfAFailedOfferAsksTheEngine)
{
    for (const bool accepts : {false, true})
    {
        // Each round needs a new offer, because an accepted refresh changes its progress and start
        // time.
        m_model.ClearAll();
        CatalogItem* failed = AddOffer(1, 100, wxString(), 16);
        Host().m_engineAccepts = accepts;
        Host().m_processed.clear();
        Show(ItemsInGroupsBase::CATALOG_CRITERIA);
        Click(m_list, ButtonPoint(0, 5));
        ASSERT_EQ(1u, Host().m_processed.size()) << "accepts " << accepts;
        EXPECT_EQ(failed, Host().m_processed[0]);
        EXPECT_EQ(accepts ? 16 | 8 : 16, failed->GetProgressStateId());
        EXPECT_EQ(accepts, failed->GetRefreshStarted().IsValid());
        EXPECT_EQ(!accepts, m_list->GetButton(MessageListBox::BUTTON_REFRESH)->active);
        Settle(m_list);
        const Dravnel::Test::Screenshot shot = Shoot(m_list);
        EXPECT_EQ(!accepts, HasPicture(shot, 0, 5)) << "accepts " << accepts;
    }
}

// The index row's country is sent for a single international number and for local numbers, but two
// numbers that both start with "+" get none. The call event is sent in each case, if need be with
// an empty country.
TEST_F(MessageListBoxTest, CallCountryFollowsThePhoneText)
{
    const struct
    {
        const char* phone;
        bool shortIndex;
        const char* country;
    } cases[] = {
        {"+49301234,+49305678", true, ""},
        {"+49301234", true, "DE"},
        {"0301234,0305678", true, "DE"},
        {"0301234", false, ""}, // no index row and no database: nothing to read
    };
    std::vector<Dravnel::Core::CallPopUpStruct> calls;
    // The structure is copied inside the handler, since the event only lends a pointer to it.
    m_parent->Bind(wxEVT_MESSAGE_CALL_CLICK_EVENT, [&](wxCommandEvent& event)
                   { calls.push_back(*static_cast<Dravnel::Core::CallPopUpStruct*>(event.GetClientData())); });
    for (const auto& c : cases)
    {
        m_model.ClearAll();
        CatalogItem* offer = AddOffer(1, 100, c.phone);
        if (c.shortIndex)
        {
            auto* index = new Dravnel::Core::ShortIndexStruct();
            index->indxCOUNTRY = "DE";
            offer->SetShortIndex(index);
        }
        Show(ItemsInGroupsBase::CATALOG_CRITERIA);
        calls.clear();
        const wxPoint point = ButtonPoint(0, 79);
        // ButtonAction is not told a row; moving to the button first makes this row and its button
        // the current ones.
        m_list->IsButtonOut(point.x, point.y);
        m_list->ButtonAction(HtmlButtonAction::Call);
        ASSERT_EQ(1u, calls.size()) << c.phone;
        EXPECT_EQ(c.phone, calls[0].phones);
        EXPECT_EQ(c.country, calls[0].country) << c.phone;
    }
}

TEST_F(MessageListBoxTest, InternetOpensOnlyWebAddresses)
{
    std::vector<wxString> opened;
    // Replaces the real opening of a browser and records the address. Returning true reports
    // success to the list.
    UrlLauncher::SetOpener(
        [&](const wxString& url)
        {
            opened.push_back(url);
            return true;
        });
    const struct
    {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://cars.example/offer/17", true},
        {"http://cars.example/offer/18", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"", false},
    };
    for (const auto& c : cases)
    {
        m_model.ClearAll();
        AddOffer(1, 100)->SetDetailUrls(c.url);
        // In the favourites list the internet button sits at gap 5, which is where the point below
        // aims.
        Show(ItemsInGroupsBase::CATALOG_FAVORITE);
        opened.clear();
        const wxPoint point = ButtonPoint(0, 5);
        m_list->IsButtonOut(point.x, point.y);
        m_list->ButtonAction(HtmlButtonAction::Internet);
        EXPECT_EQ(c.opens ? 1u : 0u, opened.size()) << c.url;
        // The check above does not end the test when it fails, so the list is tested again before
        // its first entry is read.
        if (c.opens && !opened.empty())
        {
            EXPECT_EQ(c.url, opened[0]);
        }
    }
    // A refused address is not dropped silently but logged as a warning.
    EXPECT_TRUE(m_log.Contains("javascript:alert(1)", wxLOG_Warning));
}

// The offer's id is 7 and its row is 1, so the two numbers cannot be mistaken for each other in
// the payload. Rows count from 0.
TEST_F(MessageListBoxTest, FavoriteSendsTheOfferAndRow)
{
    AddOffer(1, 100);
    AddOffer(7, 100);
    std::vector<std::pair<uint64_t, uint64_t>> favorites;
    m_parent->Bind(wxEVT_MESSAGE_FAVORITE_CLICK_EVENT,
                   [&](wxCommandEvent& event)
                   {
                       const auto* data = static_cast<FavoritePopUpStruct*>(event.GetClientData());
                       favorites.emplace_back(data->messageId, data->lineId);
                   });
    Show(ItemsInGroupsBase::CATALOG_CRITERIA);
    Click(m_list, ButtonPoint(1, 42));
    ASSERT_EQ(1u, favorites.size());
    EXPECT_EQ(7u, favorites[0].first);
    EXPECT_EQ(1u, favorites[0].second);
}

// A list read from the database holds only the list columns of its offers: no price text,
// no mileage text, no photo. Painting does not reach the database: the row's paint queues the
// offer, a step after the paint completes it and repaints the row, which then shows the price.
// Without a database the offer stays as it is and its next paint queues it again.
TEST_F(MessageListBoxTest, ListRowIsCompletedAfterItsPaintAndRepaintedWithThePrice)
{
    Dravnel::Test::TempDir folder;
    Dravnel::Core::DataBaseProvider database(folder.File("dravnel.db"));
    ASSERT_TRUE(database.Create(folder.Path()));
    ASSERT_TRUE(database.CreateDB(Dravnel::Core::DataBaseSchema::GetScript()));
    CatalogItem stored;
    stored.SetPageID(1);
    stored.SetGlobalPageId(1);
    stored.SetLangID(1);
    stored.SetStateTypeId(CatalogItem::STATE_READ);
    stored.SetDateCreated(wxDateTime::Now());
    stored.SetMark("BMW");
    stored.SetModel("X5");
    stored.SetPrice(25400);
    stored.SetCurrencyId(800);
    stored.SetMileage(152299);
    // The new index row is handed to the offer, which is then stored with it.
    stored.SetShortIndex(new Dravnel::Core::ShortIndexStruct());
    ASSERT_TRUE(database.AddCatalogItem(&stored));
    ASSERT_TRUE(database.GetCatalogItemsShort("SELECT catalogId, dateCreated, price, manufactureDate, mileage, mark, "
                                              "model, zipCode, category, currencyId FROM CatalogItem",
                                              &m_model));
    ASSERT_EQ(1u, m_model.GetCount());
    CatalogItem* offer = m_model.Item(0)->GetItem()->GetCatalogItem();
    // If the query already gave complete offers, nothing would be left for the paint to trigger
    // and the test would pass without meaning.
    ASSERT_FALSE(offer->IsLoaded());
    const wxRect price(m_list->GetClientSize().x - 242, 6, 96, 31);

    // The host has no database yet, so this first paint has to leave the price area without text.
    Show(ItemsInGroupsBase::CATALOG_CRITERIA);
    Pump();
    EXPECT_FALSE(offer->IsLoaded());
    EXPECT_EQ(0u, Shoot(m_list).CountColour(price, middlePrice));

    Host().m_database = &database;
    // Nothing else asks for a new paint, and it is the paint that queues the offer again now that
    // the database is there.
    m_list->Refresh();
    // The result is kept and asserted later, so that a timeout cannot leave the test before the
    // host's pointer is taken back.
    const bool completed = WaitFor([&] { return offer->IsLoaded(); });
    Settle(m_list);
    const Dravnel::Test::Screenshot shot = Shoot(m_list);
    // The database is a local object and the host outlives it, so the pointer is cleared before an
    // assertion can end the test.
    Host().m_database = nullptr;
    ASSERT_TRUE(completed);
    EXPECT_FALSE(offer->GetPriceText().empty());
    EXPECT_FALSE(offer->GetMileageText().empty());
    EXPECT_GT(shot.CountColour(price, middlePrice), 10u) << offer->GetPriceText();
}

/// How many of a grid of points of the 98 x 76 photo frame of `row` show the picture's pixels.
size_t PicturePointsShown(const Dravnel::Test::Screenshot& shot, size_t row, const wxImage& picture)
{
    size_t same = 0;
    // Steps of 9 from 4 give 11 columns (4 to 94) and 8 rows (4 to 67), so a picture that is fully
    // shown scores 88.
    for (int x = 4; x < 98; x += 9)
        for (int y = 4; y < 76; y += 9)
        {
            const wxColour expected(picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y));
            // The item rectangle starts one pixel below the row; the photo 5 below that.
            same += shot.ColourAt(10 + x, static_cast<int>(row) * rowHeight + 1 + 5 + y) == expected;
        }
    return same;
}

TEST_F(MessageListBoxTest, SoldOfferShowsTheSoldPictureOfTheLanguage)
{
    Dravnel::Test::TempDir folder;
    wxImage photo(98, 76);
    // One flat colour in a lossless format, so the points on the screen can be compared exactly.
    photo.SetRGB(wxRect(0, 0, 98, 76), 20, 140, 60);
    const wxString photoFile = folder.File("photo.png");
    ASSERT_TRUE(photo.SaveFile(photoFile, wxBITMAP_TYPE_PNG));
    const size_t points = 11 * 8;

    for (const char* language : {"en", "de", "ru"})
    {
        // The sold picture is chosen when the list is made.
        Host().m_language = language;
        // Deletes the old list before the model it points to is cleared. The new parent takes its
        // place in m_parent, and the fixture's destructor then destroys that one.
        m_parent->Destroy();
        m_parent = new wxPanel(GetFrame(), 321);
        m_parent->SetSizer(new wxBoxSizer(wxVERTICAL));
        m_list = new MessageListBox(m_parent, true);
        m_parent->GetSizer()->Add(m_list, 1, wxEXPAND);
        GetFrame()->SendSizeEvent();
        m_model.ClearAll();
        AddOffer(1, 100)->SetStateId(CatalogItem::COMMERCE_STATE_SOLD);
        AddOffer(2, 100);
        // Both offers get the same photo, which shows that the sold picture replaces a photo that
        // is there and does not merely fill an empty frame.
        for (size_t i = 0; i < m_model.GetCount(); ++i)
            m_model.Item(i)->GetItem()->GetCatalogItem()->SetImage(photoFile);
        Show(ItemsInGroupsBase::CATALOG_CRITERIA);
        const Dravnel::Test::Screenshot shot = Shoot(m_list);

        wxImage sold;
        ASSERT_TRUE(sold.LoadFile(Dravnel::Core::StandardPaths::GetInstance()->GetResourcesDir() +
                                  wxString::Format("/rc/img/sold_%s_98x76.png", language)));
        EXPECT_EQ(points, PicturePointsShown(shot, 0, sold)) << language;
        EXPECT_EQ(points, PicturePointsShown(shot, 1, photo)) << language;
        // Some points of the sold picture could happen to have the photo's colour, so the unsold
        // row is only required to match fewer than half.
        EXPECT_LT(PicturePointsShown(shot, 1, sold), points / 2) << language;
    }
    // The language is kept in the shared host, and later tests expect English.
    Host().m_language = "en";
}

} // namespace

TEST_F(MessageListBoxTest, UnreadAgeTextsAreNotCutUnderThePhoto)
{
    // Bold age texts are wider than the photo's column: "One year and more" lost its first
    // letter at the row's left edge.
    SetFrameClientSize(wxSize(1100, 900));
    const wxDateTime now = wxDateTime::Now();
    // The ages fall in four different bands, from minutes to more than a year, so short and long
    // texts are both checked in bold.
    for (const wxTimeSpan& age :
         {wxTimeSpan::Days(400), wxTimeSpan::Days(200), wxTimeSpan::Days(20), wxTimeSpan::Minutes(9)})
    {
        // The id is one more than the number of offers so far, which keeps it different in each
        // row.
        CatalogItem* offer = AddOffer(m_model.GetCount() + 1, 100);
        offer->SetStateTypeId(CatalogItem::STATE_UNREAD);
        offer->SetDateCreated(now - age);
        offer->SetZipCode("80331");
        offer->SetShortAddress("Autobörse Süd, München");
    }
    Show(ItemsInGroupsBase::CATALOG_CRITERIA);
    Shoot(m_list);
    Dravnel::Test::TextFitCheck check;
    check.CheckPlaced("offer list", m_list, Dravnel::Test::TextFitCheck::ListRows(*m_list));
    EXPECT_TRUE(check.GetFaults().empty()) << check.Report();
}

TEST_F(MessageListBoxTest, SelectedRowOfAnUnfocusedListKeepsDarkText)
{
    // The unfocused selection is light grey-blue: white texts on it could hardly be read.
    AddOffer(1, 100);
    AddOffer(2, 100);
    // Gives the focus somewhere to go, so that the list can lose it while its selection stays.
    auto* elsewhere = new wxButton(m_parent, wxID_ANY, "elsewhere");
    Show(ItemsInGroupsBase::CATALOG_CRITERIA);
    m_list->SetSelection(0);
    const wxRect title(120, 8, 250, 70);
    const wxColour text(79, 79, 81);

    m_list->SetFocus();
    // A focus change may arrive only after some events have been handled, so the test waits before
    // it looks at the colours.
    ASSERT_TRUE(WaitFor([&] { return m_list->HasFocus(); }));
    Settle(m_list);
    EXPECT_GT(Shoot(m_list).CountColour(title, *wxWHITE), 20u) << "white on the focused selection";

    elsewhere->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return !m_list->HasFocus(); }));
    Settle(m_list);
    const Dravnel::Test::Screenshot shot = Shoot(m_list);
    // A point in the selected row to the right of the title texts, where the colour of the
    // selection itself can be read.
    EXPECT_EQ(wxColour(199, 206, 214), shot.ColourAt(400, 50));
    EXPECT_GT(shot.CountColour(title, text), 20u);
    // Smoothed dark letters on this background contain no pure white, so a single white pixel
    // would mean that the focused text colour was still in use.
    EXPECT_EQ(0u, shot.CountColour(title, *wxWHITE));
}
