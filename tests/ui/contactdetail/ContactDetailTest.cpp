/*
 * Tests the contact page at two levels: static functions that turn a Contact into HTML strings,
 * and the shown window with its links, buttons and map picture. The fixture installs process-wide
 * hosts, a link opener and a temporary data directory before it creates the page, and destroys the
 * page before it removes the hosts and the opener. A test steers the page through a local Contact
 * and the fields of m_host, then reads back the HTML, the shown text, the opened links, the log,
 * the files in the data directory or the requests a local server received.
 */
#include "ui/contactdetail/ContactDetail.h"

#include "ControlsHostDouble.h"
#include "RawPeer.h"
#include "TestHttpServer.h"
#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "configuration/SettingsFile.h"
#include "data/Contact.h"
#include "support/GuiTest.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/contactdetail/IContactDetailHost.h"
#include "ui/controls/CallPopUpStruct.h"
#include "ui/controls/HtmlButtonBitmaps.h"
#include "ui/controls/ItemEvents.h"
#include "ui/controls/UrlLauncher.h"
#include "wxpoco/RequestDeadline.h"

#include <set>
#include <vector>
#include <wx/filename.h>
#include <wx/html/htmlcell.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/panel.h>
#include <wx/sizer.h>

namespace Dravnel::Test
{

namespace
{

using Core::Contact;
using UI::ContactDetail;

// Holds '&' and '=' on purpose: as a query value it must come out as client7:tok%26en%3D1, and an
// unencoded '&' would split it into two parameters.
const char* const UserCode = "client7:tok&en=1";

// Answers from public fields at the time of the call, so a test can change an address after the
// fixture has installed the host and built the page.
class ContactHost : public UI::IContactDetailHost
{
public:
    wxString GetSellerRouteLink() const override { return route; }
    wxString GetUserCode() const override { return UserCode; }
    wxString GetMapServiceUrl() const override { return mapService; }

    wxString route = "https://www.maker.test/en/seller-route.aspx";
    // A loopback address by default, so a test that sets up no map server of its own sends no map
    // request off the machine.
    wxString mapService = "http://127.0.0.1:9";
};

// Draws a small one-coloured picture and encodes it in memory, so the tests need no image file on
// disk.
std::string PngBytes()
{
    // The handler list is global to the process, so the lookup keeps later calls from registering
    // PNG again. wxImage owns the handler once it is added.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxImage picture(20, 10);
    picture.SetRGB(wxRect(0, 0, 20, 10), 40, 120, 200);
    wxMemoryOutputStream png;
    picture.SaveFile(png, wxBITMAP_TYPE_PNG);
    // The string gets its full length first because CopyTo writes into existing storage and does
    // not grow it.
    std::string bytes(png.GetLength(), '\0');
    png.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

/// The links of the shown page, in document order.
void CollectLinks(const wxHtmlCell* cell, std::vector<wxString>& links)
{
    // Walks siblings in a loop and descends into containers by recursion, which gives document
    // order.
    for (; cell; cell = cell->GetNext())
    {
        // One link can cover several cells in a row, so an address equal to the last one collected
        // is skipped. Only neighbours are compared: cells linking to A, A, B, A give A, B, A.
        if (const wxHtmlLinkInfo* link = cell->GetLink())
            if (links.empty() || links.back() != link->GetHref())
                links.push_back(link->GetHref());
        if (const auto* container = dynamic_cast<const wxHtmlContainerCell*>(cell))
            CollectLinks(container->GetFirstChild(), links);
    }
}

class ContactDetailTest : public GuiTest
{
protected:
    ContactDetailTest()
    {
        // The settings are completed from the defaults first, because the next line uses the
        // result of GetField without a check.
        Configuration::SettingsFile::CompleteFromDefault(Configuration::Settings::GetInstance());
        Configuration::Settings::GetInstance()->GetField("Model", "DataFilesPath")->SetValue(wxVariant(m_home.Path()));
        // Map pictures are kept here as the contact id plus .png, for example maps/12.png.
        wxFileName::Mkdir(m_home.File("maps"));
        UI::Controls::IControlsHost::Set(&m_controls);
        UI::IContactDetailHost::Set(&m_host);
        // Records addresses instead of starting a browser. Returning true reports each one as
        // opened.
        UI::Controls::UrlLauncher::SetOpener(
            [this](const wxString& url)
            {
                opened.push_back(url);
                return true;
            });
        // A fixed size makes the page wrap and lay out the same way in every test.
        SetFrameClientSize(wxSize(900, 700));
        m_parent = new wxPanel(GetFrame(), 5150);
        m_parent->SetSize(GetFrame()->GetClientSize());
        m_page = new ContactDetail(m_parent);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_page, 1, wxEXPAND);
        m_parent->SetSizer(sizer);
        m_parent->Layout();
    }
    ~ContactDetailTest() override
    {
        // Destroying the panel also destroys the page, its child, and pending events are then
        // handled while the hosts are still installed. The global pointers must be cleared before
        // this body ends, since m_controls and m_host die right after it and the opener has
        // captured this.
        m_parent->Destroy();
        Pump();
        UI::Controls::UrlLauncher::SetOpener({});
        UI::IContactDetailHost::Set(nullptr);
        UI::Controls::IControlsHost::Set(nullptr);
        UI::Controls::ClearHtmlButtonBitMaps();
        // Undoes the one-second limit that the silent server test sets for the whole process.
        RequestDeadline::SetDefaultTimeout(Poco::Timespan(30, 0));
    }

    // Reads the links from the parsed cells rather than from the HTML source, so entities such as
    // &amp; are already decoded.
    std::vector<wxString> Links() const
    {
        std::vector<wxString> links;
        CollectLinks(m_page->GetInternalRepresentation(), links);
        return links;
    }

    // Sends the event a real click would cause. ProcessEvent runs the handlers before it returns,
    // so opened can be checked at once, and the address need not occur on the page.
    void ClickLink(const wxString& href)
    {
        wxHtmlLinkEvent event(m_page->GetId(), wxHtmlLinkInfo(href));
        event.SetEventObject(m_page);
        m_page->GetEventHandler()->ProcessEvent(event);
    }

    TempDir m_home;
    ControlsHostDouble m_controls;
    ContactHost m_host;
    wxPanel* m_parent = nullptr;
    ContactDetail* m_page = nullptr;
    // Addresses passed to the launcher, in order of the clicks.
    std::vector<wxString> opened;
};

// Values run down the left column before the right one, and an odd count puts the extra value on
// the left: five give three rows, with country, city and street on the left and e-mail and ICQ on
// the right.
TEST_F(ContactDetailTest, FiveValuesFillThreeRowsLeftColumnFirstAndFourFillTwo)
{
    Contact five(Contact::CONTACT_DEALER, "Dealer");
    five.SetCountryName("Germany");
    five.SetCity("Berlin");
    five.SetStreet("Main St");
    five.SetMail("a@b.test");
    five.SetIcq("12345");
    const wxString page =
        ContactDetail::MakeFullContactInformation(&five, Core::ItemsInGroupsBase::CATALOG_CRITERIA, "");
    // Only the first row carries the column widths. The grey background is on rows one and three.
    EXPECT_TRUE(page.Contains("<TR><TD WIDTH=200 BGCOLOR=#E3E3E3>Country:</TD><TD WIDTH=200 BGCOLOR=#E3E3E3>Germany"
                              "</TD><TD WIDTH=25></TD><TD WIDTH=200 BGCOLOR=#E3E3E3>E-mail:</TD><TD WIDTH=200 "
                              "BGCOLOR=#E3E3E3><A HREF='mailto:a@b.test'>a@b.test</A></TD><TD WIDTH=25></TD></TR>"))
        << page;
    EXPECT_TRUE(page.Contains("<TR><TD>City:</TD><TD>Berlin</TD><TD WIDTH=25></TD><TD>ICQ:</TD><TD>12345</TD><TD "
                              "WIDTH=25></TD></TR>"));
    // The right half of the last row has no value, so one cell spanning two columns keeps the
    // table even.
    EXPECT_TRUE(page.Contains("<TR><TD BGCOLOR=#E3E3E3>Street:</TD><TD BGCOLOR=#E3E3E3>Main St</TD><TD "
                              "WIDTH=25></TD><TD COLSPAN=2></TD><TD WIDTH=25></TD></TR>"));

    // An empty value takes no place in the table. With four left, both columns hold two, so the
    // street moves to the top of the right one and the filler cell is gone.
    five.SetIcq("");
    const wxString four =
        ContactDetail::MakeFullContactInformation(&five, Core::ItemsInGroupsBase::CATALOG_CRITERIA, "");
    EXPECT_TRUE(four.Contains("<TR><TD WIDTH=200 BGCOLOR=#E3E3E3>Country:</TD><TD WIDTH=200 BGCOLOR=#E3E3E3>Germany"
                              "</TD><TD WIDTH=25></TD><TD WIDTH=200 BGCOLOR=#E3E3E3>Street:"));
    EXPECT_TRUE(four.Contains("<TR><TD>City:</TD><TD>Berlin</TD><TD WIDTH=25></TD><TD>E-mail:"));
    EXPECT_FALSE(four.Contains("<TD COLSPAN=2></TD>"));
}

TEST_F(ContactDetailTest, AddressIsEncodedAlikeInTheLinkAndTheMapTagAndTheUserCodeIsAQueryValue)
{
    Contact contact(Contact::CONTACT_PRIVATE, "Seller");
    contact.SetId(31);
    contact.SetAddress("Main St 5");
    contact.SetCity("Berlin");
    contact.SetCountry("DE");
    // Each part is encoded on its own and then joined with commas, so the commas stay readable
    // while the spaces become %20.
    EXPECT_EQ("Main%20St%205,Berlin,DE", ContactDetail::GetEncodedAddress(&contact));
    const wxString page = ContactDetail::MakeFullContactInformation(&contact, Core::ItemsInGroupsBase::CATALOG_BIN, "");
    // The separator between parameters is written as &amp; because the link stands inside an HTML
    // attribute, while the '&' within the user code is %26.
    EXPECT_TRUE(page.Contains("<A HREF='https://www.maker.test/en/seller-route.aspx?secret=client7:tok%26en%3D1&amp;"
                              "address=Main%20St%205,Berlin,DE'>"))
        << page;
    EXPECT_TRUE(
        page.Contains("<GOOGLEMAP CONTACT_ID=31 HREF='http://127.0.0.1:9/maps/api/staticmap?center=Main%20St%205,"
                      "Berlin,DE&amp;scale=2&amp;zoom=14&amp;size=410x125&amp;maptype=roadmap&amp;sensor=false"
                      "&amp;markers=color:blue|Main%20St%205,Berlin,DE'>"));
    EXPECT_TRUE(page.Contains("<TD></TD></TR>")) << "no buttons in the recycle bin";
    EXPECT_FALSE(page.Contains("<CALL/>"));

    // An address that tries to add parameters of its own stays one value.
    contact.SetAddress("x&secret=stolen#y");
    // Here '&', '=' and '#' become %26, %3D and %23. Left as they are, the first two would start a
    // second secret parameter and the last would cut off the rest of the address.
    EXPECT_EQ("x%26secret%3Dstolen%23y,Berlin,DE", ContactDetail::GetEncodedAddress(&contact));
}

TEST_F(ContactDetailTest, SiteWithoutTlsGetsNoMapLinkAndTheUserCodeIsNeverLogged)
{
    LogCapture log;
    // Same site without https: the link keeps its place in the page but its target is empty, so
    // the user code is not sent in clear text.
    m_host.route = "http://www.maker.test/en/seller-route.aspx";
    Contact contact(Contact::CONTACT_PRIVATE, "Seller");
    contact.SetCity("Berlin");
    const wxString page =
        ContactDetail::MakeFullContactInformation(&contact, Core::ItemsInGroupsBase::CATALOG_CRITERIA, "");
    EXPECT_FALSE(page.Contains("secret="));
    EXPECT_TRUE(page.Contains("<A HREF=''>"));
    // Looks for a piece of the user code, so that both its plain and its encoded form would be
    // found.
    for (const LogLine& line : log.Lines())
        EXPECT_FALSE(line.text.Contains("tok")) << line.text;
}

// Every contact block drawn warned that the seller-route page "/en/seller-route.aspx" was not
// an https address, though no maker's site was set up at all.
TEST_F(ContactDetailTest, MapLinkWithoutTheMakersSiteIsQuietAndASiteWithoutTlsIsToldOnce)
{
    struct Case
    {
        const char* name;
        wxString route;
        size_t warnings;
    };
    // A route with only a path means that no site is set up, which is no reason to warn. The host
    // name in the second case is used by no other test here, so a warning given elsewhere cannot
    // change the count.
    const std::vector<Case> cases{
        {"no maker's site set up", "/en/seller-route.aspx", 0},
        {"a site without TLS", "http://quiet.maker.test/en/seller-route.aspx", 1},
    };
    for (const Case& c : cases)
    {
        // A new capture for each case starts the count at zero.
        LogCapture log;
        m_host.route = c.route;
        Contact contact(Contact::CONTACT_PRIVATE, "Seller");
        contact.SetCity("Berlin");
        // Three drawings with one expected warning show that it is not repeated for each contact
        // block.
        for (int drawn = 0; drawn < 3; ++drawn)
            EXPECT_FALSE(
                ContactDetail::MakeFullContactInformation(&contact, Core::ItemsInGroupsBase::CATALOG_CRITERIA, "")
                    .Contains("secret="))
                << c.name;
        EXPECT_EQ(c.warnings, log.Texts(wxLOG_Warning).size()) << c.name;
    }
}

TEST_F(ContactDetailTest, MarkupInANameShowsLiterallyInCapitalsWithTheSearchMarkedAndFetchesNothing)
{
    TestHttpServer server;
    server.AddStatic("/maps/api/staticmap", "image/png", PngBytes());
    // The name carries a complete map tag that points at the running server. If it were parsed as
    // markup, a request would arrive and maps/8.png would appear, and both are checked below.
    Contact contact(Contact::CONTACT_DEALER,
                    wxString::FromUTF8("Mül<GOOGLEMAP CONTACT_ID=8 HREF='") + server.Url("/maps/api/staticmap") + "'>");
    contact.SetId(8);
    contact.SetInformation("<EDIT/> call & <b>ask</b>");
    m_page->SetContact(&contact, wxString::FromUTF8("MÜL"));
    Settle(m_page);

    EXPECT_TRUE(
        m_page->GetHtml().Contains(wxString::FromUTF8("<HIGHLIGHT>MÜL</HIGHLIGHT><HIGHLIGHT CLOSE />&lt;GOOGLEMAP")))
        << m_page->GetHtml();
    // The name is shown in capitals, its markup included, while the information text keeps its own
    // case.
    const wxString text = m_page->ToText();
    EXPECT_TRUE(text.Contains(wxString::FromUTF8("MÜL<GOOGLEMAP CONTACT_ID=8 HREF='HTTP://127.0.0.1"))) << text;
    EXPECT_TRUE(text.Contains("<EDIT/> call & <b>ask</b>")) << text;
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_FALSE(wxFileName::FileExists(m_home.File("maps/8.png")));
    Shoot(m_page);
}

TEST_F(ContactDetailTest, HighlightMarksOnlyTheFirstMatchInTheTextsOwnCase)
{
    // The search ignores case, umlauts included, but the marked text is copied from the source:
    // searching for MÜL marks Mül, and the second Müller stays unmarked.
    EXPECT_EQ(
        "<HIGHLIGHT>Mül</HIGHLIGHT><HIGHLIGHT CLOSE />ler und Müller",
        ContactDetail::Highlight(wxString::FromUTF8("Müller und Müller"), wxString::FromUTF8("MÜL")).utf8_string());
    // Without a match, or with an empty search text, the result is just the escaped text.
    EXPECT_EQ("a &lt;b&gt;", ContactDetail::Highlight("a <b>", "zz"));
    EXPECT_EQ("a &lt;b&gt;", ContactDetail::Highlight("a <b>", ""));
    // The match is found in the raw text and the pieces are escaped afterwards. Searching the
    // escaped form "&amp;&lt;x" for "<" would find nothing.
    EXPECT_EQ("&amp;<HIGHLIGHT>&lt;</HIGHLIGHT><HIGHLIGHT CLOSE />x", ContactDetail::Highlight("&<x", "<"));
}

TEST_F(ContactDetailTest, MapTagTakesOnlyADecimalContactId)
{
    TestHttpServer server;
    server.AddStatic("/maps/api/staticmap", "image/png", PngBytes());
    // The tag is set directly, past the code that builds contact pages. As a file name under maps,
    // the id ../1 would lead to 1.png one directory up, which is why that place is checked.
    m_page->SetPage("<HTML><BODY><GOOGLEMAP CONTACT_ID=../1 HREF='" + server.Url("/maps/api/staticmap?center=x") +
                    "'></BODY></HTML>");
    Pump();
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_FALSE(wxFileName::FileExists(m_home.File("1.png")));
}

TEST_F(ContactDetailTest, FirstDisplayDownloadsTheMapTheSecondUsesTheCachedPicture)
{
    TestHttpServer server;
    server.AddStatic("/maps/api/staticmap", "image/png", PngBytes());
    m_host.mapService = server.Url("");
    Contact contact(Contact::CONTACT_DEALER, "Dealer");
    contact.SetId(12);
    contact.SetAddress("Main St 5");
    contact.SetCity("Berlin");
    contact.SetCountry("DE");

    m_page->SetContact(&contact, "");
    // The file is there as soon as SetContact returns, so the download happens within the call.
    EXPECT_TRUE(wxFileName::FileExists(m_home.File("maps/12.png")));
    // An assertion that stops the test, because the next check reads the first request.
    ASSERT_EQ(1u, server.Requests().size());
    EXPECT_TRUE(server.Requests()[0].uri.rfind("/maps/api/staticmap?center=Main%20St%205,Berlin,DE", 0) == 0)
        << server.Requests()[0].uri;

    m_page->SetContact(&contact, "");
    // The second page names the stored file as its picture, and the request count stays at one.
    EXPECT_TRUE(m_page->GetHtml().Contains("maps" + wxString(wxFileName::GetPathSeparator()) + "12.png' />"));
    EXPECT_EQ(1u, server.Requests().size());
    Settle(m_page);
    Shoot(m_page);
}

TEST_F(ContactDetailTest, SilentMapServiceDelaysThePageOnlyUntilTheTimeOut)
{
    RawPeer silent(RawPeer::Behaviour::Silent, "");
    m_host.mapService = silent.Url("");
    // Must be set before SetContact, which waits for the map server within the call.
    RequestDeadline::SetDefaultTimeout(Poco::Timespan(1, 0));
    Contact contact(Contact::CONTACT_DEALER, "Dealer");
    contact.SetId(13);
    contact.SetCity("Berlin");

    const wxLongLong start = wxGetLocalTimeMillis();
    m_page->SetContact(&contact, "");
    const wxLongLong took = wxGetLocalTimeMillis() - start;
    // Shows that the request was really sent, so the short time is not due to a map that was never
    // asked for.
    EXPECT_TRUE(silent.WaitForHeads(1, std::chrono::milliseconds(100)));
    // Ten seconds leave a slow machine room beyond the one-second limit, yet stay well under the
    // usual thirty.
    EXPECT_LT(took.GetValue(), 10000) << "the page waited past the time-out";
    EXPECT_TRUE(m_page->ToText().Contains("DEALER"));
    EXPECT_FALSE(wxFileName::FileExists(m_home.File("maps/13.png")));
}

TEST_F(ContactDetailTest, LinksOfThePageReachTheLauncherOtherSchemesStayText)
{
    Contact contact(Contact::CONTACT_DEALER, "Dealer");
    contact.SetId(14);
    contact.SetUrl("www.dealer.test/cars");
    contact.SetMail("info@dealer.test");
    contact.SetSkype("dealer.skype");
    contact.SetCity("Berlin");
    // A picture already in the cache lets the page show its map without asking the map service.
    WriteBytes(m_home.File("maps/14.png"), PngBytes());
    m_page->SetContact(&contact, "");
    Settle(m_page);

    // The link after parsing, with a plain '&' between the parameters. The empty street leaves the
    // comma in front of Berlin, while the missing country adds none at the end.
    const wxString map = "https://www.maker.test/en/seller-route.aspx?secret=client7:tok%26en%3D1&address=,Berlin";
    const std::vector<wxString> links = Links();
    // City and e-mail share the first row, the web address and Skype the second.
    const std::vector<wxString> expected = {"mailto:info@dealer.test", "http://www.dealer.test/cars",
                                            "callto:dealer.skype", map};
    EXPECT_EQ(expected, links);
    for (const wxString& link : links)
        ClickLink(link);
    EXPECT_EQ(expected, opened);

    opened.clear();
    // Neither address is on the page. They are sent as clicks to show that the click handler
    // itself checks the scheme before it calls the launcher.
    ClickLink("javascript:alert(1)");
    ClickLink("file:///etc/passwd");
    EXPECT_TRUE(opened.empty());

    struct Case
    {
        const char* url;
        const char* link;
    };
    const Case cases[] = {{"https://a.test/x?y=1", "https://a.test/x?y=1"},
                          {"dealer.test", "http://dealer.test"},
                          {"file:///etc/passwd", ""},
                          {"javascript:alert(1)", ""},
                          {"ftp://a.test", ""},
                          {"mailto:a@b.test", ""}};
    for (const Case& item : cases)
        EXPECT_EQ(item.link, ContactDetail::GetWebLink(item.url)) << item.url;
    // A refused address is still shown, as plain text in its cell without a link around it.
    contact.SetUrl("file:///etc/passwd");
    m_page->SetContact(&contact, "");
    EXPECT_TRUE(m_page->GetHtml().Contains("<TD>file:///etc/passwd</TD>")) << m_page->GetHtml();
}

TEST_F(ContactDetailTest, ButtonsSendEditCallAndSellerOffersToTheParent)
{
    Contact contact(Contact::CONTACT_DEALER, "Dealer");
    contact.SetPhone1("0301234");
    contact.SetMobile1("0170555");
    contact.SetCountry("DE");
    m_page->SetContact(&contact, "");
    std::vector<wxString> seen;
    // The event carries the contact's own address, so the handler can compare pointers. Another
    // pointer would show up as "edit?".
    m_parent->Bind(UI::Controls::wxEVT_MESSAGE_EDIT_CLICK_EVENT, [&](wxCommandEvent& event)
                   { seen.push_back(event.GetClientData() == &contact ? "edit" : "edit?"); });
    m_parent->Bind(UI::Controls::wxEVT_MESSAGE_CALL_CLICK_EVENT,
                   [&](wxCommandEvent& event)
                   {
                       // The call data is read inside the handler and copied into a string, so
                       // nothing depends on how long the structure lives.
                       const auto* call = static_cast<Core::CallPopUpStruct*>(event.GetClientData());
                       seen.push_back("call " + call->phones + " " + call->country);
                   });
    m_parent->Bind(wxEVT_MENU,
                   [&](wxCommandEvent& event) { seen.push_back(wxString::Format("menu %d", event.GetId())); });
    // Four actions but three expected entries: Print sends the parent none of the events bound
    // here.
    for (auto action : {UI::Controls::Edit, UI::Controls::Call, UI::Controls::Cars, UI::Controls::Print})
    {
        wxMouseEvent click(wxEVT_RIGHT_DOWN);
        m_page->DoButtonAction(action, click);
    }
    // Both phone numbers arrive in one string, joined by a comma, and the seller's offers are
    // requested through a menu command.
    const std::vector<wxString> expected = {"edit", "call 0301234,0170555 DE", "menu 2201"};
    EXPECT_EQ(expected, seen);
}

TEST_F(ContactDetailTest, NoContactEmptiesOnlyAShownPage)
{
    Contact contact(Contact::CONTACT_DEALER, "Dealer");
    m_page->SetContact(&contact, "");
    // A hidden page ignores a null contact and keeps its old content. Once it is shown again, the
    // same call empties it.
    m_page->Hide();
    m_page->SetContact(nullptr, "");
    EXPECT_TRUE(m_page->ToText().Contains("DEALER"));
    m_page->Show();
    Pump();
    m_page->SetContact(nullptr, "");
    EXPECT_FALSE(m_page->ToText().Contains("DEALER"));
}

} // namespace

} // namespace Dravnel::Test
