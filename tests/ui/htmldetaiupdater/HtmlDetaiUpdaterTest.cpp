/*
 * Tests the fillers of HtmlDetaiUpdater one by one, each on a template fragment just large enough
 * to hold the markers it looks for. Most tests build an offer with MakeOffer, run one filler on
 * the fragment and compare the resulting text, often after Normalised has put the resources prefix
 * back to its placeholder. Tests that need a site name or a language install a FakeDetailHost for
 * their duration. The marking tests form a chain: MarkSearchText puts marks into the offer's
 * texts, and escaping later turns those marks, and nothing else, into tags.
 */
#include "ui/htmldetaiupdater/HtmlDetaiUpdater.h"

#include "FakeDetailHost.h"
#include "OfferBuilder.h"
#include "configuration/UserConfig.h"
#include "data/ArraySortedInt.h"
#include "data/CatalogItemImages.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <vector>
#include <wx/filename.h>

using namespace Dravnel;
using namespace Dravnel::Test;
using UI::HtmlDetaiUpdater;

namespace
{

// Closes each row of the two-column table, so it contains the end tag of the row as well as the
// spacer cell.
const wxString kSpacer = "<TD WIDTH=25><IMG SRC=\"{RC}rc/img/point.gif\" HEIGHT=18 WIDTH=1></IMG></TD></TR>";
const wxString kShaded = "<TD WIDTH=25% BGCOLOR=#E3E3E3>";
const wxString kPlain = "<TD WIDTH=25%>";

wxArrayString Texts(std::initializer_list<const char*> texts)
{
    wxArrayString out;
    for (const char* text : texts)
        out.Add(wxString::FromUTF8(text));
    return out;
}

struct RowsCase
{
    // Used as the suffix of the test's name, so it has to be unique here and free of spaces and
    // punctuation.
    const char* name;
    wxArrayString labels;
    wxArrayString values;
    wxString expected;
};

class TablesRowTest : public testing::TestWithParam<RowsCase>
{
};

// The left column takes the first half of the pairs, rounded up, and the right column the rest.
// Five pairs make three rows, so the first shares its row with the fourth and the third stands
// alone beside one cell spanning two columns. Shading starts with the first row and alternates. A
// pair with an empty label shows its value in the label's place, followed by an empty cell.
TEST_P(TablesRowTest, LaysOutPairsColumnByColumnWithShadedEvenRows)
{
    EXPECT_EQ(GetParam().expected, Normalised(HtmlDetaiUpdater::GetTablesRow(GetParam().labels, GetParam().values)));
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, TablesRowTest,
    testing::Values(
        RowsCase{"Five", Texts({"La", "Lb", "Lc", "Ld", "Le"}), Texts({"Va", "Vb", "Vc", "Vd", "Ve"}),
                 "<TR>" + kShaded + "La</TD>" + kShaded + "Va</TD><TD WIDTH=25></TD>" + kShaded + "Ld</TD>" + kShaded +
                     "Vd</TD>" + kSpacer + "<TR>" + kPlain + "Lb</TD>" + kPlain + "Vb</TD><TD WIDTH=25></TD>" + kPlain +
                     "Le</TD>" + kPlain + "Ve</TD>" + kSpacer + "<TR>" + kShaded + "Lc</TD>" + kShaded +
                     "Vc</TD><TD WIDTH=25></TD><TD COLSPAN=2></TD>" + kSpacer},
        RowsCase{"Four", Texts({"La", "Lb", "Lc", "Ld"}), Texts({"Va", "Vb", "Vc", "Vd"}),
                 "<TR>" + kShaded + "La</TD>" + kShaded + "Va</TD><TD WIDTH=25></TD>" + kShaded + "Lc</TD>" + kShaded +
                     "Vc</TD>" + kSpacer + "<TR>" + kPlain + "Lb</TD>" + kPlain + "Vb</TD><TD WIDTH=25></TD>" + kPlain +
                     "Ld</TD>" + kPlain + "Vd</TD>" + kSpacer},
        RowsCase{"One", Texts({"La"}), Texts({"Va"}),
                 "<TR>" + kShaded + "La</TD>" + kShaded + "Va</TD><TD WIDTH=25></TD><TD COLSPAN=2></TD>" + kSpacer},
        RowsCase{"EmptyLabel", Texts({"La", "", "Lc"}), Texts({"Va", "GPS", "Vc"}),
                 "<TR>" + kShaded + "La</TD>" + kShaded + "Va</TD><TD WIDTH=25></TD>" + kShaded + "Lc</TD>" + kShaded +
                     "Vc</TD>" + kSpacer + "<TR>" + kPlain + "GPS</TD><TD WIDTH=25%></TD><TD WIDTH=25></TD><TD " +
                     "COLSPAN=2></TD>" + kSpacer},
        RowsCase{"None", Texts({}), Texts({}), ""}),
    [](const testing::TestParamInfo<RowsCase>& param) { return std::string(param.param.name); });

// One of the two markers survives a cut, so the place can still be found in the page afterwards.
// When either marker is missing the text must stay exactly as it was.
TEST(RemoveTextFromItemHtml, CutsFromTheFirstMarkerToTheSecondAndLogsAMissingOne)
{
    struct Case
    {
        wxString html;
        wxString expected;
        // Null means that nothing at all may be logged.
        const char* log;
    };
    const Case cases[] = {
        {"x<!--m-->y<!--m-->z", "x<!--m-->z", nullptr},
        {"x<!--m-->y", "x<!--m-->y", "Did not find end '<!--m-->' in html template."},
        {"xyz", "xyz", "Did not find start '<!--m-->' in html template."},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        wxString html = c.html;
        HtmlDetaiUpdater::RemoveTextFromItemHtml(html, "<!--m-->");
        EXPECT_EQ(c.expected, html);
        if (c.log)
            EXPECT_TRUE(log.Contains(c.log)) << c.html;
        else
            EXPECT_TRUE(log.Texts().empty()) << c.html;
    }
}

// The caller fills two format slots in order, first the favourite button's and then the link's. A
// hidden button therefore leaves its slot behind inside an HTML comment; without it the link
// address would land in the wrong slot. An empty phone number removes the call button but not the
// space after it.
TEST(TranslateAndHideButtons, HidesButtonsByListKindAndKeepsBothFormatSlots)
{
    const wxString strip = "<CALL/>&nbsp;<FAVORITE %s />&nbsp;<INTERNET href='%s'/>&nbsp;<PRINT/>";
    struct Case
    {
        Core::ItemsInGroupsBase::CatalogType kind;
        const char* phone;
        wxString expected;
    };
    const Case cases[] = {
        {Core::ItemsInGroupsBase::CATALOG_CRITERIA, "0301234567", strip},
        {Core::ItemsInGroupsBase::CATALOG_CRITERIA, "",
         "&nbsp;<FAVORITE %s />&nbsp;<INTERNET href='%s'/>&nbsp;<PRINT/>"},
        {Core::ItemsInGroupsBase::CATALOG_FAVORITE, "0301234567",
         "<CALL/>&nbsp;<!-- %s --><INTERNET href='%s'/>&nbsp;<PRINT/>"},
        {Core::ItemsInGroupsBase::CATALOG_FAVORITE, "", "&nbsp;<!-- %s --><INTERNET href='%s'/>&nbsp;<PRINT/>"},
        {Core::ItemsInGroupsBase::CATALOG_BIN, "0301234567", "<!-- %s %s -->"},
        {Core::ItemsInGroupsBase::CATALOG_BIN, "", "<!-- %s %s -->"},
    };
    for (const Case& c : cases)
    {
        Core::CatalogItem offer;
        offer.SetPhone(c.phone);
        wxString html = "<p>" + strip + "</p>";
        HtmlDetaiUpdater::TranslateAndHideButtons(html, &offer, c.kind);
        EXPECT_EQ("<p>" + c.expected + "</p>", html) << c.kind << " '" << c.phone << "'";
    }
}

// Two kinds of list describe the same types: the sorted groups, searched with Index, and the
// template orders, which give the sequence on the page. Their sizes have to match and each type of
// an order has to be in its group, so a type added to only one of them fails here.
TEST(ModelTypeGroups, HoldTheirTypesInAscendingOrder)
{
    Core::ArraySortedInt mainTypes(HtmlDetaiUpdater::CompareInt), comfort(HtmlDetaiUpdater::CompareInt),
        security(HtmlDetaiUpdater::CompareInt);
    HtmlDetaiUpdater::InitMainPartModelType(mainTypes);
    HtmlDetaiUpdater::InitComfortPartModelType(comfort);
    HtmlDetaiUpdater::InitSecurityPartModelType(security);
    EXPECT_EQ(29u, mainTypes.GetCount());
    EXPECT_EQ(29u, comfort.GetCount());
    EXPECT_EQ(22u, security.GetCount());
    // Index returns -1 for a type that is not in the group; 0 is the number of lines without a
    // model type.
    EXPECT_EQ(-1, mainTypes.Index(0));
    EXPECT_EQ(24, mainTypes[23]);
    EXPECT_EQ(502, mainTypes[28]);
    wxArrayInt comfortOrder, securityOrder;
    HtmlDetaiUpdater::InitTemplateComfortPartModelType(comfortOrder);
    HtmlDetaiUpdater::InitTemplateSecurityPartModelType(securityOrder);
    EXPECT_EQ(29u, comfortOrder.GetCount());
    EXPECT_EQ(22u, securityOrder.GetCount());
    for (int type : comfortOrder)
        EXPECT_GE(comfort.Index(type), 0) << type;
    for (int type : securityOrder)
        EXPECT_GE(security.Index(type), 0) << type;
}

// Returns a plain pointer to a new contact, which the callers pass straight on to MakeOffer.
Core::Contact* StoredContact(const wxString& name, const wxString& zip, const wxString& city, const wxString& country)
{
    auto* contact = new Core::Contact(Core::Contact::CONTACT_DEALER, name);
    contact->SetZipCode(zip);
    contact->SetCity(city);
    contact->SetCountryName(country);
    return contact;
}

// The height is computed from the content in whole numbers. For the name of 70 characters 70 / 23
// is 3, so the name adds 40 + 5 x 2 = 50 and the box is 120 high. For 20 characters the division
// gives 0 and the name still adds the full 40. An empty contact keeps the base of 70.
TEST(FillAddressPart, StoredContactBoxHeightCountsNameAddressAndNumbers)
{
    struct Case
    {
        wxString name;
        wxString zip, city, country;
        wxString phone, mobile;
        int height;
    };
    const Case cases[] = {
        // 20-character name and address line, one phone, one mobile: 70 + 40 + 25 + 21 + 21.
        {"ABCDEFGHIJKLMNOPQRST", "12345", "Berlin", "Spain", "0301234567", "01701234567", 177},
        // A 70-character name adds 40 + 5 x (70 / 23 - 1).
        {wxString('N', 70), "", "", "", "", "", 120},
        {"", "", "", "", "", "", 70},
    };
    for (const Case& c : cases)
    {
        Core::Contact* contact = StoredContact(c.name, c.zip, c.city, c.country);
        contact->SetPhone1(c.phone);
        contact->SetMobile1(c.mobile);
        auto offer = MakeOffer({}, contact);
        offer->SetContactId(5);
        wxString html = "<td><!--address--></td>";
        HtmlDetaiUpdater::FillAddressPart(html, offer.get(), wxArrayString());
        const wxString height = wxString::Format("HEIGHT=%d>", c.height);
        // Replacing the text with itself counts it: the height has to appear twice. The closing
        // bracket in the searched text keeps 70 from matching the start of a longer number.
        EXPECT_EQ(2u, html.Replace(height, height)) << c.height;
        EXPECT_EQ(wxString::npos, html.find("$height$"));
        EXPECT_NE(wxString::npos, html.find("ID=2201")) << c.height;
    }
}

// The surrounding cell tags make each match exact, including the spaces: a country on its own
// keeps a leading space, and a city without a country keeps a trailing one.
TEST(FillAddressPart, AddressLineJoinsZipCityAndCountry)
{
    struct Case
    {
        const char* zip;
        const char* city;
        const char* country;
        const char* expected;
    };
    const Case cases[] = {{"10115", "", "", "<td colspan=7>10115</td>"},
                          {"", "Berlin", "Germany", "<td colspan=7>Berlin, Germany</td>"},
                          {"", "", "Germany", "<td colspan=7> Germany</td>"},
                          {"10115", "Berlin", "", "<td colspan=7>10115, Berlin </td>"}};
    for (const Case& c : cases)
    {
        auto offer = MakeOffer({}, StoredContact("Seller", c.zip, c.city, c.country));
        offer->SetContactId(5);
        wxString html = "<!--address-->";
        HtmlDetaiUpdater::FillAddressPart(html, offer.get(), wxArrayString());
        EXPECT_NE(wxString::npos, html.find(c.expected)) << c.expected;
    }
}

// Without a stored contact the seller comes from the detail lines, told apart by their last
// number: 1 selects the picture, 2 is the name, 5 the postal code, 7 the phone and 14 the mail
// address. The first offer has neither phone nor mail, so the link with ID 2101 must be absent.
TEST(FillAddressPart, DetailSellerShowsTheFirstNumberAndOffersToAddAReachableSeller)
{
    auto named = MakeOffer({{0, 0, 5, "Max", "", "", 2}, {0, 0, 5, "10115", "", "", 5}});
    wxString html = "<!--address-->";
    HtmlDetaiUpdater::FillAddressPart(html, named.get(), wxArrayString());
    EXPECT_NE(wxString::npos, html.find("<td colspan=5><b></b></td>"));
    EXPECT_NE(wxString::npos, html.find("<b>Max</b>"));
    EXPECT_NE(wxString::npos, html.find("<td colspan=5>10115</td>"));
    EXPECT_EQ(wxString::npos, html.find("ID=2101"));

    auto reachable = MakeOffer({{0, 0, 5, "1", "", "", 1},
                                {0, 0, 5, "Max", "", "", 2},
                                {0, 0, 5, "0301234567,0309876543", "", "", 7},
                                {0, 0, 5, "max@example.test", "", "", 14}});
    html = "<!--address-->";
    HtmlDetaiUpdater::FillAddressPart(html, reachable.get(), wxArrayString());
    EXPECT_NE(wxString::npos, html.find("private_small.png"));
    // Of the two numbers separated by a comma only the first is shown, split into groups by
    // dashes. The mail address is not printed.
    EXPECT_NE(wxString::npos, html.find(":</td><td colspan=4>030-123-4567</td>"));
    EXPECT_EQ(wxString::npos, html.find("0309876543"));
    EXPECT_EQ(wxString::npos, html.find("max@example.test"));
    EXPECT_NE(wxString::npos, html.find("ID=2101"));
}

// The lines are given with GPS first, yet climate control comes first on the page: the template
// order decides, not the order in the offer. The unticked type 207 takes no place, so two pairs
// remain and fit into one row.
TEST(FillComfortPart, ClimateControlAndGpsShareOneShadedRow)
{
    auto offer = MakeOffer({{210, 2, 7, "1", ""}, {200, 2, 8, "3", "Automatic"}, {207, 2, 7, "0", ""}});
    wxString html = "<!--comfort--><table><!--comfort side--></table><!--comfort-->";
    HtmlDetaiUpdater::FillComfortPart(html, offer.get(), wxArrayString());
    EXPECT_EQ("<!--comfort--><table><TR>" + kShaded + "Climate Control</TD>" + kShaded +
                  "Automatic</TD><TD WIDTH=25></TD>" + kShaded + "GPS</TD>" + kShaded + "</TD>" + kSpacer +
                  "</table><!--comfort-->",
              Normalised(html));

    // An unticked box and a value with an empty label both count as nothing to show. The whole
    // section is then cut, which leaves one of its two markers.
    auto empty = MakeOffer({{207, 2, 7, "0", ""}, {200, 2, 8, "3", ""}});
    html = "a<!--comfort--><table><!--comfort side--></table><!--comfort-->b";
    HtmlDetaiUpdater::FillComfortPart(html, empty.get(), wxArrayString());
    EXPECT_EQ("a<!--comfort-->b", html);
}

// Type 230 has no place in the display order. It must not stop the filler: the problem is logged
// and ABS still gets its row.
TEST(FillSecurityPart, LogsATypeOutsideTheDisplayOrderAndFillsTheRest)
{
    auto offer = MakeOffer({{230, 4, 8, "1", "x"}, {403, 4, 7, "1", ""}});
    wxString html = "<!--security side-->";
    LogCapture log;
    HtmlDetaiUpdater::FillSecurityPart(html, offer.get(), wxArrayString());
    EXPECT_TRUE(log.Contains("Cannot find model type 230 in modelTypes for Security"));
    EXPECT_NE(wxString::npos, html.find(">ABS</TD>"));
}

// The three rows react differently. Row 501 is cut down to one marker when its box is not ticked,
// while rows 13 and 22 stay and only lose their text. Row 13 follows the offer's VAT setting and
// not its own line, whose label "yes" does not appear in either case.
TEST(FillMainPart, CheckBoxVatAndDamageRowsFollowTheirValues)
{
    const wxString html0 = "<!--13-->[*Item_13*]<!--13--><!--22-->[*Item_22*]<!--22--><!--501-->[*Item_501*]<!--501-->";
    struct Case
    {
        const char* municipal;
        const char* damaged;
        int vat;
        wxString expected;
    };
    const Case cases[] = {
        {"0", "2", 0, "<!--13-->[]<!--13--><!--22-->[]<!--22--><!--501-->"},
        {"1", "1", 1,
         "<!--13-->[VAT reclaimable]<!--13--><!--22-->[Vehicle accident]<!--22--><!--501-->[Municipal]<!--501-->"},
    };
    for (const Case& c : cases)
    {
        auto offer = MakeOffer({{13, 1, 5, "", "yes"}, {22, 1, 5, c.damaged, ""}, {501, 1, 7, c.municipal, ""}});
        offer->SetVAT(static_cast<Core::CatalogItem::VAT>(c.vat));
        wxString html = html0;
        LogCapture log;
        HtmlDetaiUpdater::FillMainPart(html, offer.get(), wxArrayString());
        EXPECT_TRUE(html.StartsWith(c.expected)) << html;
    }
}

// The picture with source 1 is the template's placeholder, and when it sits inside a link the link
// is replaced with it. Progress 0x10 selects the picture without a car and 0x20 the one without a
// photo. A sold offer gets the picture of the host's language, here de, and an offer without
// images falls back to the one without a photo.
TEST(FillMainPart, PictureFollowsProgressSoldStateAndTemplate)
{
    const wxString linked = "<a href='pictures'><img src=\"1\" /></a>";
    const wxString plain = "<img src=\"1\" />";
    struct Case
    {
        int progress;
        bool sold;
        wxString page;
        wxString expected;
    };
    const Case cases[] = {
        {0x10, false, linked, "<img src='{RC}rc/img/noCar_256x182.png' />"},
        {0x20, false, plain, "<img src='{RC}rc/img/noPhoto_256x182.png' />"},
        {0, true, plain, "<img src='{RC}rc/img/sold_de_256x182.png' />"},
        {0, false, linked, "<img src='{RC}rc/img/noPhoto_256x182.png' />"},
    };
    // Must stay alive for the whole loop, since the filler asks the installed host for the
    // language.
    FakeDetailHost host;
    host.m_iso = "de";
    for (const Case& c : cases)
    {
        auto offer = MakeOffer({});
        offer->SetProgressStateId(c.progress);
        if (c.sold)
            offer->SetStateId(Core::CatalogItem::COMMERCE_STATE_SOLD);
        wxString html = c.page;
        LogCapture log;
        HtmlDetaiUpdater::FillMainPart(html, offer.get(), wxArrayString());
        EXPECT_EQ(c.expected, Normalised(html));
    }
}

// The link to every photo showed only when a photo's full-size file was on disk, while the
// photo viewer shows each photo's largest file: an offer whose full sizes never arrived had
// photos the page did not lead to.
TEST(FillMainPart, AllPhotosLinkShowsWhenAnySizeOfAPhotoIsOnDisk)
{
    // Built with PictureUrl so that the link carries the same picture address as a page whose
    // resources prefix has been filled in.
    const wxString link = "<img src='" + UI::HtmlPageText::PictureUrl("rc/img/photo_icon.png") +
                          "'></img></td><td><a href='pictures'>All car photos</a>";
    struct Case
    {
        const char* name;
        /// The sizes on disk, by their file prefixes.
        std::vector<const char*> sizes;
        bool shown;
    };
    const Case cases[] = {
        {"full size", {"F", "M", "S"}, true},
        {"medium only", {"M"}, true},
        {"small only", {"S"}, true},
        {"no file", {}, false},
    };
    TempDir dir;
    for (const Case& c : cases)
    {
        // The separator belongs to the folder text because the file names are appended to it
        // directly. Each case gets its own folder, so files from an earlier case cannot make a
        // photo appear present.
        const wxString folder = dir.File(c.name) + wxFileName::GetPathSeparator();
        ASSERT_TRUE(wxFileName::Mkdir(folder));
        // The image list gets the bare name photo1; the files on disk add a size letter in front
        // and the extension behind it.
        for (const char* prefix : c.sizes)
            ASSERT_TRUE(WriteBytes(folder + prefix + "photo1.jpg", "jpeg")) << c.name;
        auto offer = MakeOffer({});
        auto* images = new Core::CatalogItemImages(folder);
        wxArrayString names;
        names.Add("photo1");
        images->SetRawNames(names);
        offer->SetImageList(images);
        wxString html = "[" + link + "]";
        LogCapture log;
        HtmlDetaiUpdater::FillMainPart(html, offer.get(), wxArrayString());
        EXPECT_EQ(c.shown, html.Contains("<a href='pictures'>All car photos</a>")) << c.name;
    }
}

// Page 7 is registered with the host and shows its site's name, escaped. Page 8 is not, so the
// host part of the offer's address takes its place.
TEST(FillMainPart, WebsiteIsTheSiteNameOrTheAddressHostEscaped)
{
    FakeDetailHost host;
    host.AddSite(7, "Cars & <Trucks>");
    auto offer = MakeOffer({});
    offer->SetDetailUrls("https://www.example-cars.test/offer?id=1");
    LogCapture log;
    for (size_t page : {7, 8})
    {
        offer->SetPageID(page);
        wxString html = "[<!--website-->]";
        HtmlDetaiUpdater::FillMainPart(html, offer.get(), wxArrayString());
        EXPECT_EQ(page == 7 ? "[Cars &amp; &lt;Trucks&gt;]" : "[www.example-cars.test]", html);
    }
    // The offer still has page id 8 from the loop, so this address is really used. One that cannot
    // be parsed leaves the place empty.
    offer->SetDetailUrls("http://[broken");
    wxString html = "[<!--website-->]";
    HtmlDetaiUpdater::FillMainPart(html, offer.get(), wxArrayString());
    EXPECT_EQ("[]", html);
}

// Page text is data: markup in it shows as text, and only the search marks become tags.
TEST(PageTextEscaping, SellerNameAndDescriptionShowTheirMarkupAsText)
{
    auto offer = MakeOffer({{0, 0, 5, "A&B <b>x</b>", "", "", 2}, {0, 0, 5, "0301234567", "", "", 7}});
    offer->GetDetailInfo()->AddExtendedItem(
        "Description",
        wxString::FromUTF8("Diesel <INTERNET href='file:///'/>\r\nsee <HIGHLIGHT>this</HIGHLIGHT>\n\xEE\x80\x80x"), 2);
    FakeDetailHost host;

    // Filled before the marking below, so this shows the escaping alone.
    wxString address = "<!--address-->";
    HtmlDetaiUpdater::FillAddressPart(address, offer.get(), wxArrayString());
    EXPECT_NE(wxString::npos, address.find("<b>A&amp;B &lt;b&gt;x&lt;/b&gt;</b>"));

    wxArrayString words;
    words.Add("diesel");
    words.Add("030");
    // From here on the marks are inside the offer's texts. The fillers get an empty word list, so
    // the highlights on the page can come only from these stored marks. Highlight tags that the
    // seller typed come out escaped.
    HtmlDetaiUpdater::MarkSearchText(offer.get(), words);
    wxString others = "<!--sellerInfo--><!--description--><!--sellerInfo-->";
    LogCapture log;
    HtmlDetaiUpdater::FillOthersPart(others, offer.get(), wxArrayString());
    EXPECT_EQ("<!--sellerInfo--><HIGHLIGHT>Diesel</HIGHLIGHT><HIGHLIGHT CLOSE /> "
              "&lt;INTERNET href=&#39;file:///&#39;/&gt;<br>see &lt;HIGHLIGHT&gt;this&lt;/HIGHLIGHT&gt;\nx"
              "<!--sellerInfo-->",
              others);

    // The marked phone number keeps its digits as written, with its mark.
    address = "<!--address-->";
    HtmlDetaiUpdater::FillAddressPart(address, offer.get(), wxArrayString());
    EXPECT_NE(wxString::npos, address.find("<td colspan=4><HIGHLIGHT>030</HIGHLIGHT><HIGHLIGHT CLOSE />1234567</td>"));
}

// The words are applied in order, and text inside a mark is closed to later words. In the label
// "diesel" takes its first hit, DIESEL, so "ese" finds its first free hit in the second word. In
// the description each "diesel" is marked, even two written together, which leaves no room for
// "ese". The city gets a mark, the seller's name does not.
TEST(MarkSearchText, MarksFirstHitsInItemsEveryHitInTextsAndNeverNests)
{
    Core::Contact* contact = StoredContact("Berlin Cars", "", "Berlin", "");
    auto offer = MakeOffer({{3, 1, 5, "TDI", "1.9 TDI DIESEL diesel"}, {6, 1, 5, "", "154000 km"}}, contact);
    offer->GetDetailInfo()->AddExtendedItem("Description", "Diesel diesel, a dieseldiesel.", 2);
    wxArrayString words;
    words.Add("diesel");
    words.Add("ese");
    words.Add("berlin");
    HtmlDetaiUpdater::MarkSearchText(offer.get(), words);

    const wxString open = UI::HtmlPageText::HIGHLIGHT_OPEN;
    const wxString close = UI::HtmlPageText::HIGHLIGHT_CLOSE;
    const Core::DetailInfo* detail = offer->GetDetailInfo();
    // Escape turns the stored marks into the tags held in open and close, so the comparison works
    // on the text as a page would show it.
    EXPECT_EQ("1.9 TDI " + open + "DIESEL" + close + " di" + open + "ese" + close + "l",
              UI::HtmlPageText::Escape(detail->GetItems()[0]->GetValueLabel()));
    EXPECT_EQ(open + "Diesel" + close + " " + open + "diesel" + close + ", a " + open + "diesel" + close + open +
                  "diesel" + close + ".",
              UI::HtmlPageText::Escape(detail->GetExtendedItem("Description")->GetText()));
    EXPECT_EQ(open + "Berlin" + close, UI::HtmlPageText::Escape(detail->GetContact()->GetCity()));
    EXPECT_EQ("Berlin Cars", detail->GetContact()->GetName());
}

// This variant works on finished HTML, so tag names must not match: searching for "td" changes
// nothing. A run with a comma is passed over and the next plain one is marked. Words are taken
// literally, so the dot in "1.9" does not match the 2 in 129, and a lone bracket is accepted. The
// Cyrillic case shows that upper and lower case are matched beyond ASCII. Numbered markers are
// removed on the way.
TEST(MarkSearchText2, MarksTheFirstPlainRunOfEachWordAndQuotesTheWord)
{
    struct Case
    {
        const char* word;
        wxString html;
        wxString expected;
    };
    const wxString open = UI::HtmlPageText::HIGHLIGHT_OPEN;
    const wxString close = UI::HtmlPageText::HIGHLIGHT_CLOSE;
    const Case cases[] = {
        {"diesel", "<!--5--><td>Diesel engine</td><td>diesel</td><!--12-->",
         "<td>" + open + "Diesel" + close + " engine</td><td>diesel</td>"},
        {"diesel", "<td>Diesel, engine</td><td>a diesel</td>",
         "<td>Diesel, engine</td><td>a " + open + "diesel" + close + "</td>"},
        {"1.9", "<td>engine 129 kw</td>", "<td>engine 129 kw</td>"},
        {"(", "<td>engine ( kw</td>", "<td>engine " + open + "(" + close + " kw</td>"},
        {"td", "<td>x</td>", "<td>x</td>"},
        {"\xD0\xB4\xD0\xB8\xD0\xB7\xD0\xB5\xD0\xBB\xD1\x8C",
         wxString::FromUTF8(
             "<td>\xD0\x94\xD0\xB8\xD0\xB7\xD0\xB5\xD0\xBB\xD1\x8C \xD0\xBC\xD0\xBE\xD1\x82\xD0\xBE\xD1\x80</td>"),
         "<td>" + open + wxString::FromUTF8("\xD0\x94\xD0\xB8\xD0\xB7\xD0\xB5\xD0\xBB\xD1\x8C") + close +
             wxString::FromUTF8(" \xD0\xBC\xD0\xBE\xD1\x82\xD0\xBE\xD1\x80</td>")},
    };
    for (const Case& c : cases)
    {
        wxArrayString words;
        words.Add(wxString::FromUTF8(c.word));
        EXPECT_EQ(c.expected, HtmlDetaiUpdater::MarkSearchText2(c.html, words)) << c.word;
    }

    // The first word has already marked "diesel" when "ese" is searched, so its mark goes to
    // "these" and not inside the existing one.
    wxArrayString nested;
    nested.Add("diesel");
    nested.Add("ese");
    EXPECT_EQ("<td>" + open + "diesel" + close + "</td><td>th" + open + "ese" + close + "</td>",
              HtmlDetaiUpdater::MarkSearchText2("<td>diesel</td><td>these</td>", nested));
}

} // namespace

namespace
{

// The mode chooses the source: 0 cuts the section down to one marker, 1 prints the offer's
// contact, 2 the user's own data, and 3 leaves the page as it is. The contact's number is shown in
// groups, the user's number as it was entered.
TEST(FillSellerInfo, PrintsTheSellerTheUsersOwnAddressOrNothing)
{
    const wxString page = "<!--seller-->S<table><!--seller side--></table><!--seller-->";
    auto* contact = new Core::Contact(Core::Contact::CONTACT_PRIVATE, "Jo & Co");
    // Only the second phone is set, which shows that it is printed even when the first is empty.
    contact->SetPhone2("0301234567");
    auto offer = MakeOffer({}, contact);
    // The configuration is one object for the whole process. Each of these fields is therefore set
    // explicitly: a city or mail address left from elsewhere would add a row to mode 2, while
    // empty fields add none.
    Configuration::UserConfig* user = Configuration::UserConfig::GetInstance();
    user->SetName("Me <me>");
    user->SetPhone("0307654321");
    user->SetCity("");
    user->SetCountry("");
    user->SetZipCode("");
    user->SetAddress("");
    user->SetEmail("");
    struct Case
    {
        int mode;
        wxString expected;
    };
    const Case cases[] = {
        {0, "<!--seller-->"},
        {1, "<!--seller-->S<table><TR>" + kShaded + "Private person</TD>" + kShaded +
                "Jo &amp; Co</TD><TD WIDTH=25></TD>" + kShaded + "Phone</TD>" + kShaded + "030-123-4567</TD>" +
                kSpacer + "</table><!--seller-->"},
        {2, "<!--seller-->S<table><TR>" + kShaded + "Name</TD>" + kShaded + "Me &lt;me&gt;</TD><TD WIDTH=25></TD>" +
                kShaded + "Phone</TD>" + kShaded + "0307654321</TD>" + kSpacer + "</table><!--seller-->"},
        {3, page},
    };
    for (const Case& c : cases)
    {
        wxString html = page;
        HtmlDetaiUpdater::FillSellerInfo(html, offer.get(), c.mode, wxArrayString());
        EXPECT_EQ(c.expected, Normalised(html)) << c.mode;
    }
}

} // namespace
