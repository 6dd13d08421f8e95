/*
 * Checks the detail page of an offer as markup built without a window, as a page shown in a live
 * view, and in what its links and buttons set off. A window test gives the view an offer through
 * SetCatalog, lets it settle where cells or pixels matter, then clicks; the parent panel copies
 * the raised events into the fixture, and a replaced launcher collects web addresses. Translation
 * tests send the description to a server started inside the test, then compare the markup, the
 * offer in memory and the stored offer. The launcher and the translation address outlive a single
 * test, so both are put back afterwards.
 */
#include "ui/messagedetail/MessageDetail.h"

#include "../../core/authentication/StandInOptions.h"
#include "OfferViewsEnvironment.h"
#include "TestHttpServer.h"
#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "data/CatalogItemImages.h"
#include "data/DetailInfoHendler.h"
#include "data/ExtendedData.h"
#include "data/FavoriteHash.h"
#include "data/ShortIndexStruct.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/bigimage/BigImage.h"
#include "ui/controls/CallPopUpStruct.h"
#include "ui/controls/FavoritePopUpStruct.h"
#include "ui/controls/HtmlButtonImageCell.h"
#include "ui/controls/HtmlButtonLabelCell.h"
#include "ui/controls/HtmlPriceCell.h"
#include "ui/controls/ItemEvents.h"
#include "ui/controls/UrlLauncher.h"
#include "ui/htmldetaiupdater/FakeDetailHost.h"
#include "ui/htmldetaiupdater/FixtureOffer.h"
#include "ui/htmldetaiupdater/GoldenPages.h"
#include "ui/messagedetail/DescriptionTranslation.h"

#include <Poco/URI.h>
#include <wx/html/htmlwin.h>
#include <wx/panel.h>

using namespace Dravnel;
using namespace Dravnel::Test;
using UI::MessageDetail;
namespace Controls = UI::Controls;

namespace
{

/// The fixture offer as the list hands it over: stored, with its detail text.
std::unique_ptr<Core::CatalogItem> StoredFixtureOffer()
{
    auto offer = FixtureOffer();
    // Both ids are cleared before storing. Tests read the offer back from the store by GetId()
    // afterwards, so the id it holds after StoreOffer must be that of the stored offer.
    offer->SetId(0);
    offer->SetContactId(0);
    EXPECT_TRUE(StoreOffer(*offer));
    // The seller is known as a contact: the page offers all of the seller's cars.
    offer->SetContactId(5);
    return offer;
}

// One page to compare: the kind of list the offer is shown from, the text searched for (empty for
// no search) and the name of the golden page expected.
struct GoldenCase
{
    Core::ItemsInGroupsBase::CatalogType kind;
    const char* search;
    const char* golden;
};

// Derives from the plain parameterised fixture, not from OfferViewTest: MakeFullCatalogInformation
// is static and returns the markup as a string, so no view is created.
class DetailGoldenPages : public testing::TestWithParam<GoldenCase>
{
};

TEST_P(DetailGoldenPages, FixtureOfferGivesTheReviewedPage)
{
    const GoldenCase& given = GetParam();
    DetailHost().AddSite(7, "Cars & Trucks");
    auto offer = FixtureOffer();
    // The detail is turned into text before the page is made, and the offer gets that same text as
    // its full info. Both checks at the end therefore compare with the state before the call.
    const wxString stored = Core::DetailInfoHendler::CreateString(offer->GetDetailInfo());
    offer->SetFullInfo(stored);
    LogCapture log;
    const wxString page = MessageDetail::MakeFullCatalogInformation(offer.get(), given.search, given.kind);
    ExpectGolden(page, given.golden);
    // The search marks went into a copy: the offer's detail and its stored text are as before.
    EXPECT_EQ(stored, offer->GetFullInfo());
    // The live detail object is written out a second time: marks left in it would show here even
    // if the stored text had stayed the same.
    EXPECT_EQ(stored, Core::DetailInfoHendler::CreateString(offer->GetDetailInfo()));
}

// Each kind runs once without a search text and once with one. The search is spelled "Diesel" for
// requests and "diesel" for the other two kinds, so the golden pages cover both spellings.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DetailGoldenPages,
    testing::Values(
        GoldenCase{Core::ItemsInGroupsBase::CATALOG_CRITERIA, "", "detailview_requests.golden.html"},
        GoldenCase{Core::ItemsInGroupsBase::CATALOG_CRITERIA, "Diesel", "detailview_requests_diesel.golden.html"},
        GoldenCase{Core::ItemsInGroupsBase::CATALOG_FAVORITE, "", "detailview_favorites.golden.html"},
        GoldenCase{Core::ItemsInGroupsBase::CATALOG_FAVORITE, "diesel", "detailview_favorites_diesel.golden.html"},
        GoldenCase{Core::ItemsInGroupsBase::CATALOG_BIN, "", "detailview_bin.golden.html"},
        GoldenCase{Core::ItemsInGroupsBase::CATALOG_BIN, "diesel", "detailview_bin_diesel.golden.html"}));

TEST(DetailTemplate, IsOneFormatOfTwoTextsWhosePicturesArePercentSafe)
{
    const wxString& format = MessageDetail::GetTemplate();
    // The order of the arguments matters: the first becomes the attribute of the favourite button,
    // the second the address of the web-page button. A literal percent sign in the template, as in
    // an escaped picture address, has to be doubled, or Format would take it for the start of a
    // conversion.
    const wxString filled = wxString::Format(format, "HOVER", "https://a.test/");
    EXPECT_NE(wxString::npos, filled.find("<FAVORITE HOVER />&nbsp;<INTERNET href='https://a.test/'/>"));
    EXPECT_EQ(wxString::npos, filled.find("%s"));
    // Every picture of the page is a file address of the resources folder.
    EXPECT_NE(wxString::npos, filled.find("<img src='" + UI::HtmlPageText::PictureUrl("rc/img/point.gif") + "'"));
    // These markers are HTML comments, so they don't show on a page; the check is that formatting
    // leaves each one in the text.
    for (const char* marker : {"<!--comfort side-->", "<!--security side-->", "<!--other side-->", "<!--address-->",
                               "<!--description translate-->", "<!--description-->", "<!--main andin-->"})
        EXPECT_NE(wxString::npos, filled.find(marker)) << marker;
}

// Holds a live view inside a panel and keeps what the view sends out: events with their data, and
// the addresses it wants opened.
class MessageDetailTest : public OfferViewTest
{
protected:
    void SetUp() override
    {
        SetFrameClientSize(wxSize(1100, 800));
        // The favourite event is later expected to carry 4712, the id of this panel, so the number
        // must stay in step with that test.
        m_parent = new wxPanel(GetFrame(), 4712);
        m_parent->SetSize(GetFrame()->GetClientSize());
        m_view = new MessageDetail(m_parent);
        m_view->SetSize(m_parent->GetClientSize());
        // The view's item events are directed to the panel, where the handlers bound below record
        // them. Without this line the tests would have no assurance that Record is reached.
        m_view->SetEventHandler(m_parent);
        for (const auto& type : {Controls::wxEVT_MESSAGE_FAVORITE_CLICK_EVENT, Controls::wxEVT_MESSAGE_CALL_CLICK_EVENT,
                                 Controls::wxEVT_MESSAGE_PRINT_CLICK_EVENT, wxEVT_MENU})
            m_parent->Bind(type, [this](wxCommandEvent& event) { Record(event); });
        // Addresses are collected and no browser starts; true reports the opening as done. The
        // function holds a pointer to this fixture, so it must not stay installed after the test.
        Controls::UrlLauncher::SetOpener(
            [this](const wxString& url)
            {
                m_opened.push_back(url);
                return true;
            });
    }
    // Opener and server setting are shared by the whole process. A left-over opener would write
    // into a destroyed fixture, and a left-over address would send a later translation to a server
    // that is gone.
    void TearDown() override
    {
        Controls::UrlLauncher::SetOpener({});
        SetTranslateServer(wxString());
    }

    // The structures behind the client data belong to the sender, so they are copied while the
    // event is being handled. The event type alone decides the cast: a type paired with the wrong
    // structure would be undefined behaviour. Print events have no branch, so just their type and
    // id are kept.
    void Record(wxCommandEvent& event)
    {
        m_events.push_back(event.GetEventType());
        m_ids.push_back(event.GetId());
        if (event.GetEventType() == Controls::wxEVT_MESSAGE_FAVORITE_CLICK_EVENT)
            m_favorite = *static_cast<Controls::FavoritePopUpStruct*>(event.GetClientData());
        else if (event.GetEventType() == Controls::wxEVT_MESSAGE_CALL_CLICK_EVENT)
            m_call = *static_cast<Core::CallPopUpStruct*>(event.GetClientData());
        else if (event.GetEventType() == wxEVT_MENU)
            m_clientData = event.GetClientData();
    }

    static void SetTranslateServer(const wxString& address)
    {
        Configuration::Settings::GetInstance()->GetField("Core", "TranslateServer")->GetValue() = address;
    }

    void Link(const wxString& target) { ClickLink(m_view, target); }

    // Finds the first button cell with this action on the current page, or null if there is none.
    // The cell belongs to the page, so look it up again after a new page is set and don't keep the
    // pointer.
    Controls::HtmlButtonImageCell* Button(Controls::HtmlButtonAction action) const
    {
        const auto found = FindCells(m_view,
                                     [action](const wxHtmlCell* cell)
                                     {
                                         const auto* button = dynamic_cast<const Controls::HtmlButtonImageCell*>(cell);
                                         return button && button->GetButtonAction() == action;
                                     });
        return found.empty() ? nullptr : static_cast<Controls::HtmlButtonImageCell*>(found.front());
    }

    wxPanel* m_parent = nullptr;
    MessageDetail* m_view = nullptr;
    // Filled together with m_ids, one entry each per event, so the same index in both describes
    // the same event. Neither is cleared between the rounds of a loop inside a test.
    std::vector<wxEventType> m_events;
    std::vector<int> m_ids;
    Controls::FavoritePopUpStruct m_favorite;
    Core::CallPopUpStruct m_call;
    // Compared by address and not dereferenced; the object stays with whoever sent the menu event.
    void* m_clientData = nullptr;
    std::vector<wxString> m_opened;
};

TEST_F(MessageDetailTest, PageShowsTitlePriceSellerAndTablesWithTheDescriptionAsText)
{
    auto offer = StoredFixtureOffer();
    // The text carries tags and a line break on purpose, and is added before SetCatalog so that it
    // is there when the page is made.
    offer->GetDetailInfo()->AddExtendedItem("Description", "Kept in a garage: <b>x</b>\r\nNo accidents.", 2);
    LogCapture log;
    m_view->SetCatalog(offer.get(), wxString(), 0);
    Settle(m_view);
    const Screenshot shot = Shoot(m_view);
    shot.Save();

    const wxString text = m_view->ToText();
    EXPECT_NE(wxString::npos, text.find("VOLKSWAGEN GOLF")) << text;
    // ToText returns what a reader sees. Had the tags been taken as markup, just the x would be
    // left; finding them whole shows that they were escaped.
    EXPECT_NE(wxString::npos, text.find("<b>x</b>")) << "markup in the description shows as text";
    EXPECT_NE(wxString::npos, text.find("A&B <b>x</b> Autohaus")) << "the seller box";
    EXPECT_NE(wxString::npos, text.find("Comfort & Interior Design"));
    EXPECT_NE(wxString::npos, text.find("Security & Environment"));
    const auto prices =
        FindCells(m_view, [](const wxHtmlCell* cell) { return dynamic_cast<const Controls::HtmlPriceCell*>(cell); });
    ASSERT_EQ(1u, prices.size());
    const wxColour red = static_cast<Controls::HtmlPriceCell*>(prices[0])->GetLabelColour();
    EXPECT_EQ(wxColour(0xb9, 0x00, 0x09), red) << "a price above the market is red";
    // A cell's position counts from the top of the page, while the screenshot shows the window, so
    // the position is corrected for scrolling before pixels are counted.
    const wxRect priceArea(m_view->CalcScrolledPosition(prices[0]->GetAbsPos()),
                           wxSize(prices[0]->GetWidth(), prices[0]->GetHeight()));
    EXPECT_GT(shot.CountColour(priceArea, red), 0u) << "the price is drawn in its colour";
}

TEST_F(MessageDetailTest, UpdateFavoriteSwitchesTheButtonWithoutARebuild)
{
    auto offer = StoredFixtureOffer();
    m_view->SetCatalog(offer.get(), wxString(), 4);
    const wxString before = m_view->GetHtml();
    // The two spaces are what the template leaves when its first argument is empty; with HOVER the
    // same place reads "<FAVORITE HOVER />".
    ASSERT_NE(wxString::npos, before.find("<FAVORITE  />"));

    // UpdateFavorite is told the id but not the new state, so the hash has to be changed before
    // the call.
    Core::FavoriteHash::GetInstance()->AddToHash(offer->GetId());
    m_view->UpdateFavorite(offer->GetId());
    wxString expected = before;
    // The last argument limits the replacement to the first match. Comparing the whole markup then
    // proves that nothing else on the page changed.
    expected.Replace("<FAVORITE  />", "<FAVORITE HOVER />", false);
    EXPECT_EQ(expected, m_view->GetHtml());

    Core::FavoriteHash::GetInstance()->RemoveFromHash(offer->GetId());
    m_view->UpdateFavorite(offer->GetId());
    EXPECT_EQ(before, m_view->GetHtml());
}

TEST_F(MessageDetailTest, TheSameOfferKeepsItsScrollPositionAnotherStartsAtTheTop)
{
    auto offer = StoredFixtureOffer();
    auto other = StoredFixtureOffer();
    // The view is made small so that the page is larger than the window; a page that fits has
    // nothing to scroll.
    m_view->SetSize(wxSize(500, 200));
    m_view->SetCatalog(offer.get(), wxString(), 0);
    Settle(m_view);
    // Scroll takes scroll units, not pixels, and GetViewStart answers in the same units, so the
    // two can be compared directly.
    m_view->Scroll(3, 6);
    m_view->SetCatalog(offer.get(), "golf", 0);
    EXPECT_EQ(wxPoint(3, 6), m_view->GetViewStart());
    // The second offer has the same content but was stored separately, so the jump to the top must
    // come from the offer's identity and not from a different text.
    m_view->SetCatalog(other.get(), wxString(), 1);
    EXPECT_EQ(wxPoint(0, 0), m_view->GetViewStart());
}

TEST_F(MessageDetailTest, NoOfferEmptiesOnlyAShownPage)
{
    auto offer = StoredFixtureOffer();
    m_view->SetCatalog(offer.get(), wxString(), 0);
    Settle(m_view);
    m_view->Hide();
    // The view is hidden at this point, so handing over no offer must leave the text alone; the
    // same call after Show has to empty it.
    m_view->SetCatalog(nullptr, wxString(), 0);
    EXPECT_FALSE(m_view->ToText().empty()) << "a hidden view keeps its page";
    m_view->Show();
    Settle(m_view);
    m_view->SetCatalog(nullptr, wxString(), 0);
    // An emptied page may still give white space as text, so this is stripped before the check.
    EXPECT_TRUE(m_view->ToText().Strip(wxString::both).empty());
}

TEST_F(MessageDetailTest, WebPageButtonOpensOnlyWebAddressesThroughTheLauncher)
{
    struct Case
    {
        const char* address;
        bool opened;
    };
    // The third address contains an ampersand and both kinds of quotes. The attribute is enclosed
    // in single quotes, so an unescaped one would end the address early.
    for (const Case& given : {Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                              Case{"https://cars.test/offer?id=1&x='y'\"z", true}})
    {
        auto offer = StoredFixtureOffer();
        offer->SetDetailUrls(given.address);
        m_opened.clear();
        m_view->SetCatalog(offer.get(), wxString(), 0);
        Settle(m_view);
        // This holds for the refused addresses too: they do appear in the markup, and it is the
        // click that must not open them.
        EXPECT_NE(wxString::npos, m_view->GetHtml().find("href='" + UI::HtmlPageText::EscapePlain(given.address) + "'"))
            << "the address is escaped in the attribute";
        Controls::HtmlButtonImageCell* internet = Button(Controls::Internet);
        ASSERT_NE(nullptr, internet);
        LogCapture log;
        ClickButton(m_view, internet);
        if (given.opened)
        {
            ASSERT_EQ(1u, m_opened.size()) << given.address;
            EXPECT_EQ(given.address, m_opened[0]);
        }
        else
            EXPECT_TRUE(m_opened.empty()) << given.address;
        EXPECT_TRUE(m_events.empty()) << "the web-page button raises no event";
        // Moves the pointer to the lower right, inside the 1100 by 800 window set up above, before
        // the next round replaces the page.
        MoveTo(m_view, wxPoint(1050, 780));
    }
}

TEST_F(MessageDetailTest, ButtonsRaiseTheirItemEventsWithTheOffersData)
{
    auto offer = StoredFixtureOffer();
    // The 9 is an arbitrary line number that must come back as lineId in the favourite event.
    m_view->SetCatalog(offer.get(), wxString(), 9);
    Settle(m_view);
    ClickButton(m_view, Button(Controls::Favorite));
    ASSERT_EQ(1u, m_events.size());
    EXPECT_EQ(Controls::wxEVT_MESSAGE_FAVORITE_CLICK_EVENT, m_events[0]);
    EXPECT_EQ(4712, m_ids[0]);
    EXPECT_EQ(offer->GetId(), m_favorite.messageId);
    EXPECT_EQ(9u, m_favorite.lineId);
    const Controls::HtmlButtonImageCell* favorite = Button(Controls::Favorite);
    // The popup point is the middle of the button's lower edge in screen coordinates: from the
    // page to the window, then to the screen. Halving drops a remainder, a width of 25 giving 12,
    // hence the tolerance of one pixel below.
    const wxPoint bottomCentre = m_view->ClientToScreen(m_view->CalcScrolledPosition(favorite->GetAbsPos()) +
                                                        wxPoint(favorite->GetWidth() / 2, favorite->GetHeight()));
    EXPECT_LE(std::abs(m_favorite.point.x - bottomCentre.x), 1);
    EXPECT_LE(std::abs(m_favorite.point.y - bottomCentre.y), 1);

    ClickButton(m_view, Button(Controls::Print));
    ASSERT_EQ(2u, m_events.size());
    EXPECT_EQ(Controls::wxEVT_MESSAGE_PRINT_CLICK_EVENT, m_events[1]);

    const auto texts = FindCells(m_view, [](const wxHtmlCell* cell)
                                 { return dynamic_cast<const Controls::HtmlButtonLabelCell*>(cell) != nullptr; });
    ASSERT_FALSE(texts.empty());
    ClickButton(m_view, texts.front());
    ASSERT_EQ(3u, m_events.size());
    EXPECT_EQ(wxEVT_MENU, m_events[2]);
    EXPECT_EQ(static_cast<Controls::HtmlButtonLabelCell*>(texts.front())->GetId(), m_ids[2]);
    // The label's menu event carries the very contact object of the offer's detail, not a copy, so
    // the offer has to outlive the handling of the event.
    EXPECT_EQ(offer->GetDetailInfo()->GetContact(), m_clientData);
}

// The country is left out for one number that starts with a plus. Two such numbers still get "DE",
// and so does a number without a plus.
TEST_F(MessageDetailTest, CallCarriesTheCountryUnlessOneInternationalNumber)
{
    struct Case
    {
        const char* phones;
        bool attachedIndex;
        const char* country;
    };
    for (const Case& given : {Case{"+493012345678", true, ""}, Case{"+4930123,+4930456", true, "DE"},
                              Case{"03012345678", true, "DE"}, Case{"03012345678", false, "AT"}})
    {
        auto offer = FixtureOffer();
        offer->SetId(0);
        // The offer is stored with "AT" and then given an index with "DE" in memory alone, so the
        // country in the event tells which was used: the attached index if there is one, otherwise
        // the stored one.
        auto* index = new Core::ShortIndexStruct();
        index->indxCOUNTRY = "AT";
        offer->SetShortIndex(index);
        ASSERT_TRUE(StoreOffer(*offer));
        auto* attached = new Core::ShortIndexStruct();
        attached->indxCOUNTRY = "DE";
        offer->SetShortIndex(given.attachedIndex ? attached : nullptr);
        // The offer takes over an index that is attached to it; the one not attached remains this
        // test's to delete.
        if (!given.attachedIndex)
            delete attached;
        offer->SetPhone(given.phones);
        m_view->SetCatalog(offer.get(), wxString(), 0);
        Settle(m_view);
        ClickButton(m_view, Button(Controls::Call));
        // Events from earlier rounds are still in the list, so the latest one is examined.
        ASSERT_FALSE(m_events.empty());
        EXPECT_EQ(Controls::wxEVT_MESSAGE_CALL_CLICK_EVENT, m_events.back());
        EXPECT_EQ(given.phones, m_call.phones);
        EXPECT_EQ(given.country, m_call.country) << given.phones;
        MoveTo(m_view, wxPoint(1050, 780));
        // The offer is destroyed at the end of the round, so the view is emptied first.
        m_view->SetCatalog(nullptr, wxString(), 0);
    }
}

TEST_F(MessageDetailTest, TranslationIsAskedOnceStoredAndShownWithTheOriginalLink)
{
    TestHttpServer server;
    // The body is one quoted string with escapes. Read back, it is: a, a space, b in quotes, a
    // line break, c.
    server.AddPost("/translate_a/t", "\"a \\\"b\\\"\\r\\nc\"");
    SetTranslateServer(server.Url(""));
    auto offer = StoredFixtureOffer();
    const wxString description = offer->GetDetailInfo()->GetExtendedItem("Description")->GetText();
    m_view->SetCatalog(offer.get(), wxString(), 0);
    ASSERT_NE(wxString::npos, m_view->GetHtml().find("href='translate'"));

    Link("translate");
    RecordedRequest request;
    ASSERT_TRUE(server.FindRequest("/translate_a/t", request));
    EXPECT_EQ("POST", request.method);
    EXPECT_EQ("/translate_a/t?client=te&v=1.0&ie=UTF-8&oe=UTF-8&sl=de&tl=en&tc=1", request.uri);
    // The body is a form with the single field q, so the encoded description starts at its third
    // character, which is why two are cut off before decoding.
    ASSERT_EQ(0u, request.body.find("q="));
    std::string sent;
    Poco::URI::decode(request.body.substr(2), sent);
    EXPECT_EQ(std::string(description.utf8_str()), sent);

    // The translation is kept under a name of its own, whose ending is the language number checked
    // below; the original "Description" is not overwritten.
    const Core::ExtendedData* translation = offer->GetDetailInfo()->GetExtendedItem("Description_2");
    ASSERT_NE(nullptr, translation);
    EXPECT_EQ("a \"b\"\r\nc", translation->GetText());
    EXPECT_EQ(2, translation->GetLanguage());
    EXPECT_NE(wxString::npos, m_view->GetHtml().find("href='originalDescription'"));
    // Reading the offer back and parsing its text gives an object independent of the one in
    // memory, so this proves that the translation was saved. The parser returns a raw pointer,
    // which the caller owns.
    std::unique_ptr<Core::DetailInfo> stored(
        Core::DetailInfoHendler::CreateDetailInfo(ReadStored(offer->GetId())->GetFullInfo()));
    ASSERT_NE(nullptr, stored);
    ASSERT_NE(nullptr, stored->GetExtendedItem("Description_2"));
    EXPECT_EQ("a \"b\"\r\nc", stored->GetExtendedItem("Description_2")->GetText());

    // Back to the original and to the translation again: the choice is stored, and the
    // translation kept is shown without asking again.
    Link("originalDescription");
    EXPECT_NE(wxString::npos, m_view->GetHtml().find("href='translate'"));
    stored.reset(Core::DetailInfoHendler::CreateDetailInfo(ReadStored(offer->GetId())->GetFullInfo()));
    EXPECT_TRUE(stored->ShowOriginalDescription());
    Link("translate");
    // Still the one request from the first click: neither switching back nor returning to the
    // translation asked the server again.
    EXPECT_EQ(1u, server.Requests().size());
    EXPECT_NE(wxString::npos, m_view->GetHtml().find("href='originalDescription'"));
    stored.reset(Core::DetailInfoHendler::CreateDetailInfo(ReadStored(offer->GetId())->GetFullInfo()));
    EXPECT_FALSE(stored->ShowOriginalDescription());
}

TEST_F(MessageDetailTest, InstallationsTranslationServiceTranslatesWhenTheSettingIsEmpty)
{
    // As shipped the setting is empty: the installation names the service, here the stand-in
    // content service, which answers it.
    TrustTestAuthority();
    // Declared before the service, so the folder is removed after the service has been destroyed.
    TempDir home;
    ContentService::ContentService service;
    std::string error;
    ASSERT_TRUE(service.Start(StandInOptions(home), error)) << error;
    const wxString url = wxString::FromUTF8(service.Url());
    // BeforeLast drops the last slash and what follows it, leaving the part of the service's
    // address that is given as the translation server.
    UI::DescriptionTranslation::SetInstallationServer(url.BeforeLast('/'));
    auto offer = StoredFixtureOffer();
    const wxString description = offer->GetDetailInfo()->GetExtendedItem("Description")->GetText();
    m_view->SetCatalog(offer.get(), wxString(), 0);
    Link("translate");
    // Reset straight after the click, ahead of the assertions: a failing ASSERT leaves the test at
    // once, and TearDown does not restore this address.
    UI::DescriptionTranslation::SetInstallationServer(wxString());
    const Core::ExtendedData* translation = offer->GetDetailInfo()->GetExtendedItem("Description_2");
    ASSERT_NE(nullptr, translation);
    EXPECT_EQ("[de > en] " + description, translation->GetText());
    // The stored text has a plain ">", while the markup must have it escaped.
    EXPECT_NE(wxString::npos, m_view->GetHtml().find("[de &gt; en]")) << m_view->GetHtml();
    EXPECT_TRUE(m_modal.GetShown().empty());
}

TEST_F(MessageDetailTest, FormKeepsTheCharactersAFormReserves)
{
    TestHttpServer server;
    server.AddPost("/translate_a/t", "\"ok\"");
    SetTranslateServer(server.Url(""));
    auto offer = StoredFixtureOffer();
    const wxString description = wxString::FromUTF8("1+1=2 #3 & 100% f\xC3\xBCr dich");
    // This text has to take the place of the fixture's own description, since the request body is
    // compared with it alone.
    offer->GetDetailInfo()->AddExtendedItem("Description", description, 3);
    m_view->SetCatalog(offer.get(), wxString(), 0);
    Link("translate");
    RecordedRequest request;
    ASSERT_TRUE(server.FindRequest("/translate_a/t", request));
    // Unencoded, a plus would be read as a space, an ampersand would end the field and a percent
    // sign would start an escape. The "ü" is sent as its two UTF-8 bytes, C3 and BC.
    for (const char* encoded : {"%2B", "%3D", "%23", "%26", "%25", "%C3%BC"})
        EXPECT_NE(std::string::npos, request.body.find(encoded)) << encoded << " in " << request.body;
    std::string sent;
    // Decode leaves a plus as it is by default, so the comparison also fails if the spaces were
    // sent as plus signs and not as %20.
    Poco::URI::decode(request.body.substr(2), sent);
    EXPECT_EQ(std::string(description.utf8_str()), sent);
}

// The answer's escapes are read in one pass: an escaped backslash never starts the next
// escape.
TEST(DescriptionTranslationAnswer, EscapesAreReadFromLeftToRight)
{
    struct Case
    {
        const char* answer;
        const char* text;
    };
    // Three escapes are converted: an escaped quote, a doubled backslash, and \r\n as a pair. A \t
    // or a lone \n stays as written. In the fourth case the doubled backslash becomes one, the r
    // after it is an ordinary letter, and the \n left over has no \r before it, so it stays.
    const Case cases[] = {
        {R"("one\r\ntwo")", "one\r\ntwo"},
        {R"("a \"quote\"")", "a \"quote\""},
        {R"("C:\\r\\new")", R"(C:\r\new)"},
        {R"("C:\\r\ntwo")", R"(C:\r\ntwo)"},
        {R"("end\\")", R"(end\)"},
        {R"("\\\"")", R"(\")"},
        {R"("tab\t stays")", R"(tab\t stays)"},
        {R"("lone\n stays")", R"(lone\n stays)"},
    };
    for (const Case& entry : cases)
    {
        wxString text;
        wxString reason;
        EXPECT_TRUE(UI::DescriptionTranslation::ReadAnswer(entry.answer, text, reason)) << entry.answer;
        EXPECT_EQ(wxString(entry.text), text) << entry.answer;
    }
}

TEST_F(MessageDetailTest, FailedTranslationStoresNothingAndTellsTheUser)
{
    struct Case
    {
        const char* answer;
        bool stopped;
    };
    // The four failures are a server that is gone, an empty body, a body without quotes, and a
    // quoted but empty text. Each must end in the same way for the user.
    for (const Case& given : {Case{"", true}, Case{"", false}, Case{"not quoted", false}, Case{"\"\"", false}})
    {
        auto server = std::make_unique<TestHttpServer>();
        server->AddPost("/translate_a/t", given.answer);
        SetTranslateServer(server->Url(""));
        // The address was taken while the server ran, so the setting now points to a place where
        // it no longer answers.
        if (given.stopped)
            server.reset();
        auto offer = StoredFixtureOffer();
        const wxString storedBefore = ReadStored(offer->GetId())->GetFullInfo();
        m_view->SetCatalog(offer.get(), wxString(), 0);
        LogCapture log;
        const size_t shown = m_modal.GetShown().size();
        // The reply is prepared before the click because the dialog comes up while Link is still
        // running. The count taken above shows that exactly one dialog was added.
        m_modal.Answer(wxID_OK);
        Link("translate");
        ASSERT_EQ(shown + 1, m_modal.GetShown().size()) << given.answer;
        EXPECT_FALSE(m_modal.GetShown().back().message.empty());
        EXPECT_EQ(nullptr, offer->GetDetailInfo()->GetExtendedItem("Description_2")) << given.answer;
        EXPECT_EQ(storedBefore, ReadStored(offer->GetId())->GetFullInfo()) << given.answer;
        EXPECT_NE(wxString::npos, m_view->GetHtml().find("href='translate'")) << "asked again next time";
        EXPECT_TRUE(log.Contains("was not translated")) << given.answer;
    }
}

TEST_F(MessageDetailTest, LinksWithinTheIgnorePeriodDoNothingThenPicturesOpenTheViewer)
{
    auto offer = StoredFixtureOffer();
    offer->SetMark("VW");
    offer->SetModel("Golf");
    m_view->SetCatalog(offer.get(), wxString(), 0);
    // Starts a period in which links are ignored. It has to end by itself, as nothing below
    // switches it off, and the test waits up to two seconds for that.
    m_view->SetIgnoreMsgs();
    ASSERT_TRUE(m_view->IsIgnoringLinks());
    Link("pictures"); // an unexpected viewer would fail the test
    EXPECT_TRUE(WaitFor([&] { return !m_view->IsIgnoringLinks(); }, 2000));

    ViewerSeen seen;
    // Must be set up before the link is clicked, as the viewer opens during the click; what it
    // showed is written into seen.
    AnswerViewer(seen);
    Link("pictures");
    EXPECT_EQ(0, seen.page) << "an offer without photos opens an empty viewer";
    EXPECT_EQ(0, seen.count);
    EXPECT_TRUE(seen.title.StartsWith("VW Golf ")) << seen.title;
    Link("somewhere");
}

TEST_F(MessageDetailTest, ViewerPagesThroughPhotosWhoseFullSizeIsMissing)
{
    // A photo whose full size never arrived is shown at the largest size there is; the
    // viewer counted only full-size files and opened empty at "of 0".
    TempDir photos;
    const wxString folder = photos.Path() + wxFileName::GetPathSeparator();
    // Three files are written to the folder but two are added to the offer's list, and the viewer
    // is expected to count two.
    for (const char* file : {"Mmedium.jpg", "Mboth.jpg", "Fboth.jpg"})
        ASSERT_TRUE(wxImage(8, 6).SaveFile(folder + file, wxBITMAP_TYPE_JPEG));
    auto images = std::make_unique<Core::CatalogItemImages>(folder);
    images->AddImage(folder + "Mmedium.jpg");
    images->AddImage(folder + "Fboth.jpg");
    auto offer = StoredFixtureOffer();
    // Ownership of the list passes to the offer here, so images is empty afterwards.
    offer->SetImageList(images.release());
    m_view->SetCatalog(offer.get(), wxString(), 0);

    ViewerSeen seen;
    AnswerViewer(seen);
    Link("pictures");
    // Pages count from 1 when there are photos; the viewer of an offer without photos reports page
    // 0 of 0.
    EXPECT_EQ(1, seen.page);
    EXPECT_EQ(2, seen.count);
}

} // namespace
