/*
 * Parses short pages with the application's own tags in a real wxHtmlWindow and checks the
 * resulting cells, their pixels on a screenshot and the map files written to disk. The fixture
 * points the data folder setting at a temporary folder and runs a local HTTP server, so map
 * downloads can be counted and their files found. Show loads a page, CellsOf then collects its
 * cells of one type in document order, and the tables of expected values depend on that order.
 */
#include "ControlsHostDouble.h"
#include "TestHttpServer.h"
#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "support/GuiTest.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/controls/HtmlButtonBitmaps.h"
#include "ui/controls/HtmlButtonImageCell.h"
#include "ui/controls/HtmlButtonLabelCell.h"
#include "ui/controls/HtmlMapCell.h"
#include "ui/controls/HtmlPriceCell.h"
#include "ui/controls/HtmlRatingImageCell.h"
#include "ui/controls/HtmlTagBitmaps.h"
#include "ui/controls/HtmlTagIndex.h"

#include <functional>
#include <vector>
#include <wx/dcsvg.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/html/htmlwin.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/sstream.h>
#include <wx/wfstream.h>

using namespace Dravnel::UI::Controls;

namespace
{

/// Every cell of the page in document order.
void Collect(wxHtmlCell* cell, std::vector<wxHtmlCell*>& cells)
{
    // Siblings are walked by the loop and children by recursion, so the call depth follows the
    // nesting and not the number of cells. A container comes before its children, and an empty one
    // passes null, which adds nothing.
    for (; cell; cell = cell->GetNext())
    {
        cells.push_back(cell);
        if (auto* container = dynamic_cast<wxHtmlContainerCell*>(cell))
            Collect(container->GetFirstChild(), cells);
    }
}

// The pointers belong to the page in the window. Loading another page deletes those cells, so the
// list has to be collected again after each Show.
template <typename Cell> std::vector<Cell*> CellsOf(wxHtmlWindow* window)
{
    std::vector<wxHtmlCell*> all;
    Collect(window->GetInternalRepresentation(), all);
    std::vector<Cell*> found;
    for (wxHtmlCell* cell : all)
        if (auto* typed = dynamic_cast<Cell*>(cell))
            found.push_back(typed);
    return found;
}

wxSize SizeOf(const wxHtmlCell* cell) { return wxSize(cell->GetWidth(), cell->GetHeight()); }

// One flat colour fills the picture, so any point of a drawn map can be checked against (40, 120,
// 200). Saving needs the PNG handler that SetUp registers.
std::string PngBytes(int width, int height)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 40, 120, 200);
    wxMemoryOutputStream out;
    image.SaveFile(out, wxBITMAP_TYPE_PNG);
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

class HtmlTagsTest : public Dravnel::Test::GuiTest
{
protected:
    void SetUp() override
    {
        // wxImage owns its handlers and keeps them for the whole process, so a later test finds
        // this one already registered.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        m_dataField = Dravnel::Configuration::Settings::GetInstance()->GetField("Model", "DataFilesPath");
        ASSERT_NE(m_dataField, nullptr);
        // The setting lives in a singleton that outlasts the test; the old value is kept here for
        // TearDown to write back.
        m_oldData = m_dataField->GetValue().GetString();
        // This must happen before a page with a map is shown, as the map file is expected under
        // the folder named by the setting at that time.
        m_dataField->GetValue() = wxString(m_home.Path() + "/data");
        wxFileName::Mkdir(m_home.Path() + "/data/maps", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        // The frame owns the window. A width of 900 leaves room for a whole map, which is 820
        // wide.
        m_window = new wxHtmlWindow(GetFrame(), wxID_ANY, wxDefaultPosition, wxSize(900, 700));
        SetFrameClientSize(wxSize(900, 700));
    }
    void TearDown() override { m_dataField->GetValue() = m_oldData; }

    // The page is settled before returning, because callers go on to read cell positions and
    // screenshots at once.
    void Show(const wxString& body)
    {
        m_window->SetPage("<html><body>" + body + "</body></html>");
        Settle(m_window);
    }

    wxString MapFile(const wxString& id) const { return m_home.Path() + "/data/maps/" + id + ".png"; }
    size_t MapRequests() const
    {
        size_t count = 0;
        // Searching backwards from position 0 can match only at the start of the text, so this
        // adds 1 for an address beginning with "/map" and 0 for one such as "/status/404".
        for (const auto& request : m_server.Requests())
            count += request.uri.rfind("/map", 0) == 0;
        return count;
    }

    Dravnel::Test::LogCapture m_log;
    Dravnel::Test::TempDir m_home;
    Dravnel::Test::TestHttpServer m_server;
    // Points at the field inside the settings; the fixture changes its value but does not own it.
    Dravnel::Configuration::FieldInfo* m_dataField = nullptr;
    wxString m_oldData;
    wxHtmlWindow* m_window = nullptr;
};

/// A parser that tells which tags it has handlers for.
class KnowingParser : public wxHtmlWinParser
{
public:
    // The handler table is a protected member of the wxWidgets parser, so it takes a derived class
    // to look into it.
    bool Knows(const wxString& tag) const { return m_HandlersHash.find(tag) != m_HandlersHash.end(); }
};

TEST_F(HtmlTagsTest, FreshParserKnowsAllSeventeenTags)
{
    // The constructor of wxHtmlWinParser already adds the handlers of all registered tag modules,
    // so no page has to be parsed first.
    KnowingParser parser;
    const char* const tags[] = {"GOOGLEMAP", "INTERNET", "DELETE",    "RESTORE",   "FAVORITE", "EDIT",
                                "CALL",      "PRINT",    "ROTATE",    "BUTTON",    "PRICE",    "CARS",
                                "REFRESH",   "CHECKED",  "DELIMITER", "HIGHLIGHT", "RATING"};
    for (const char* tag : tags)
        EXPECT_TRUE(parser.Knows(tag)) << tag;
}

// The number's prefix chooses its base: "010" is octal and gives 8, "0x10" is hexadecimal and
// gives 16. Text without a leading number, and empty text, give 0 and not an error.
TEST_F(HtmlTagsTest, IndexReadsLikePercentI)
{
    const std::pair<const char*, int> cases[] = {{"-1", -1}, {"010", 8}, {"0x10", 16}, {"abc", 0}, {"7", 7}, {"", 0}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ParseTagIndex(text), expected) << text;
}

TEST_F(HtmlTagsTest, PageWithAllTagsMakesTheirCells)
{
    m_server.AddStatic("/map.png", "image/png", PngBytes(820, 250));
    const wxString url = m_server.Url("/map.png");
    // The values of one tag must not leak into the next: RESTORE follows a DELETE with INDEX=3 and
    // still gets 0, and the second CALL is large with index 0 after a small one with index 1.
    Show("<INTERNET HREF='http://example.invalid/x'> <DELETE SMALL INDEX=3> <RESTORE> <FAVORITE HOVER> "
         "<EDIT SMALL> <CALL SMALL INDEX=1> <CALL> <PRINT INDEX=1> <ROTATE INDEX=2> <CARS> <REFRESH> "
         "<CHECKED INDEX='-1'> <FAVORITE INDEX=010> <DELETE INDEX=0x10> <PRINT SMALL INDEX=abc><br>"
         "<BUTTON LABEL='&Open' ID=42 background=#E3E3E3> <PRICE LABEL='12 500 EUR' ISLONG> "
         "<PRICE LABEL='9 900' LABELCOLOR=#000000><br>"
         "<DELIMITER>before <HIGHLIGHT>word</HIGHLIGHT><HIGHLIGHT CLOSE /> after <RATING VALUE=7><br>"
         "<GOOGLEMAP CONTACT_ID=12 HREF='" +
         url + "'>");
    Shoot(m_window).Save();

    const auto buttons = CellsOf<HtmlButtonImageCell>(m_window);
    // Stops the test on a wrong count, since the loop below uses the same index for the buttons
    // found and for the 15 expected rows.
    ASSERT_EQ(buttons.size(), 15u);
    struct Expected
    {
        HtmlButtonAction action;
        int size;
        int index;
    };
    // One row for each picture button in page order. SMALL turns DELETE, CALL and PRINT into 19
    // pixel buttons but leaves EDIT at 33, while ROTATE and CHECKED are 19 without asking for it.
    const Expected expected[] = {{Internet, 33, 0}, {Delete, 19, 3},  {Restore, 33, 0}, {Favorite, 33, 0},
                                 {Edit, 33, 0},     {Call, 19, 1},    {Call, 33, 0},    {Print, 33, 1},
                                 {Rotate, 19, 2},   {Cars, 33, 0},    {Refresh, 33, 0}, {Checked, 19, -1},
                                 {Favorite, 33, 8}, {Delete, 33, 16}, {Print, 19, 0}};
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(buttons[i]->GetButtonAction(), expected[i].action);
        EXPECT_EQ(buttons[i]->GetWidth(), expected[i].size);
        EXPECT_EQ(buttons[i]->GetHeight(), expected[i].size);
        EXPECT_EQ(buttons[i]->GetIndex(), expected[i].index);
    }
    EXPECT_EQ(buttons[0]->GetUrl(), "http://example.invalid/x");
    EXPECT_FALSE(buttons[8]->IsLarge()) << "ROTATE is always small";
    EXPECT_FALSE(buttons[11]->IsLarge()) << "CHECKED is always small";

    const auto labels = CellsOf<HtmlButtonLabelCell>(m_window);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->GetId(), 42);
    // The ampersand of '&Open' marks the mnemonic and is no longer part of the label.
    EXPECT_EQ(labels[0]->GetLabel(), "Open");

    const auto prices = CellsOf<HtmlPriceCell>(m_window);
    ASSERT_EQ(prices.size(), 2u);
    // ISLONG widens the cell from 114 to 145 and leaves the height alone. Without LABELCOLOR the
    // label takes the grey-blue checked here.
    EXPECT_EQ(SizeOf(prices[0]), wxSize(145, 31));
    EXPECT_EQ(prices[0]->GetLabelColour(), wxColour(106, 128, 155));
    EXPECT_EQ(SizeOf(prices[1]), wxSize(114, 31));
    EXPECT_EQ(prices[1]->GetLabelColour(), wxColour(0, 0, 0));

    const auto ratings = CellsOf<HtmlRatingImageCell>(m_window);
    ASSERT_EQ(ratings.size(), 1u);
    // Five stars of 14 by 14 pixels side by side, whatever the value.
    EXPECT_EQ(SizeOf(ratings[0]), wxSize(70, 14));

    const auto maps = CellsOf<HtmlMapCell>(m_window);
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(SizeOf(maps[0]), wxSize(820, 250));
    EXPECT_TRUE(maps[0]->GetBitmap().IsOk());
    EXPECT_TRUE(wxFileName::FileExists(MapFile("12")));
}

TEST_F(HtmlTagsTest, PriceCellDrawsPanelAndTextColour)
{
    Show("<PRICE LABEL='12 500 EUR' ISLONG><PRICE LABEL='1'>");
    const auto prices = CellsOf<HtmlPriceCell>(m_window);
    ASSERT_EQ(prices.size(), 2u);
    const Dravnel::Test::Screenshot shot = Shoot(m_window);
    // GetAbsPos counts from the top of the page. The page is not scrolled, so the view start is
    // zero and the result is also the place in the window.
    const wxPoint origin = prices[0]->GetAbsPos() - m_window->GetViewStart();
    // Smoothed letter edges have mixed colours, so only a modest number of pixels with the exact
    // colour is asked for.
    EXPECT_GT(shot.CountColour(wxRect(origin, wxSize(145, 31)), wxColour(106, 128, 155)), 20u);
}

// A printed page is drawn on a DC that is neither a window nor a memory DC: the price panel
// and its label go onto it as well.
TEST_F(HtmlTagsTest, PriceCellDrawsOnADcThatIsNoWindow)
{
    Show("<PRICE LABEL='12 500 EUR' ISLONG>");
    const auto prices = CellsOf<HtmlPriceCell>(m_window);
    ASSERT_EQ(prices.size(), 1u);
    const wxString file = m_home.Path() + "/price.svg";
    {
        // The block destroys the DC before the file is read, because wxSVGFileDC completes its
        // output when it goes away.
        wxSVGFileDC dc(file, 300, 100);
        wxHtmlRenderingInfo info;
        prices[0]->Draw(dc, 10, 20, 0, 100, info);
    }
    wxFFile svg(file, "rb");
    ASSERT_TRUE(svg.IsOpened());
    wxString text;
    ASSERT_TRUE(svg.ReadAll(&text, wxConvUTF8));
    // The label has to arrive as text and the panel as an embedded image, so the two are searched
    // for separately in the SVG source.
    EXPECT_NE(text.find("12 500 EUR"), wxString::npos) << text;
    EXPECT_NE(text.find("<image"), wxString::npos) << "the panel";
}

// A tile is 16 pixels wide and holds 8 dots. A width of 100 has room for 100 / 16 = 6 tiles, which
// gives 48 dots and leaves the last 4 pixels empty; a width of 15 shows nothing at all.
TEST_F(HtmlTagsTest, DelimiterDrawsWholeTilesOnly)
{
    InitPointsBitmap();
    const wxColour dot(159, 156, 149);
    const std::pair<int, size_t> cases[] = {{100, 6 * 8}, {15, 0}, {16, 8}};
    for (const auto& [width, dots] : cases)
    {
        // With no padding, spacing or border the table cell gives the delimiter exactly the width
        // under test.
        Show(wxString::Format("<table cellpadding=0 cellspacing=0 border=0><tr><td width=%d>"
                              "<DELIMITER></td></tr></table>",
                              width));
        const Dravnel::Test::Screenshot shot = Shoot(m_window);
        // The counted area is wider than the widest table, so a tile running past the end would
        // add to the count and fail the test.
        EXPECT_EQ(shot.CountColour(wxRect(0, 0, 300, 60), dot), dots) << width;
    }
}

// The value counts half stars. The cell keeps the number as it was read, even the negative one,
// while a missing or unreadable value becomes 0.
TEST_F(HtmlTagsTest, RatingShowsFullHalfAndEmptyStars)
{
    InitStarBitmaps();
    const std::pair<const char*, int> cases[] = {{"VALUE=7", 7},   {"VALUE=10", 10}, {"", 0},
                                                 {"VALUE=abc", 0}, {"VALUE=-3", -3}, {"VALUE=1", 1}};
    for (const auto& [attribute, value] : cases)
    {
        Show(wxString::Format("<RATING %s>", attribute));
        const auto ratings = CellsOf<HtmlRatingImageCell>(m_window);
        ASSERT_EQ(ratings.size(), 1u);
        EXPECT_EQ(ratings[0]->GetValue(), value) << attribute;
    }
    // Seven half stars: three full, one half, one empty. Stars are compared with each other
    // on the screen, left of their middle (gold in a half star) and right of it.
    Show("<RATING VALUE=7>");
    const auto ratings = CellsOf<HtmlRatingImageCell>(m_window);
    const wxPoint origin = ratings[0]->GetAbsPos();
    const Dravnel::Test::Screenshot shot = Shoot(m_window);
    // Star 0 is the leftmost. Offsets 5 and 9 lie on either side of the middle of a 14 pixel star,
    // and 7 is its middle line: for star 3 the points are 47 and 51 pixels right of the origin.
    const auto left = [&](int star) { return shot.ColourAt(origin.x + star * 14 + 5, origin.y + 7); };
    const auto right = [&](int star) { return shot.ColourAt(origin.x + star * 14 + 9, origin.y + 7); };
    // If full and empty stars looked alike, the comparisons below would hold without proving
    // anything, so their difference is checked first.
    EXPECT_NE(left(0), left(4)) << "full and empty stars differ";
    for (int star : {1, 2})
        EXPECT_EQ(left(star), left(0)) << star;
    EXPECT_EQ(left(3), left(0)) << "the half star's left is full";
    EXPECT_NE(right(3), right(0)) << "the half star's right is not full";
}

TEST_F(HtmlTagsTest, HighlightedWordSitsOnOrange)
{
    // The orange ends at the separate HIGHLIGHT CLOSE tag, which follows the usual end tag in the
    // page.
    Show("<font size=5>plain <HIGHLIGHT>found</HIGHLIGHT><HIGHLIGHT CLOSE /> plain again</font>");
    const Dravnel::Test::Screenshot shot = Shoot(m_window);
    const wxColour orange(250, 113, 0);
    EXPECT_GT(shot.CountColour(wxRect(0, 0, 400, 60), orange), 100u);
    // Nothing orange after the closing tag: the whole orange run is left of "plain again".
    EXPECT_EQ(shot.CountColour(wxRect(200, 0, 400, 60), orange), 0u);
}

// A map file left by an earlier parse does not spare the next one its request: the same page shown
// twice asks the server twice. The final check follows the downloaded picture as far as the
// screen.
TEST_F(HtmlTagsTest, MapDownloadsOnEveryParse)
{
    m_server.AddStatic("/map.png", "image/png", PngBytes(820, 250));
    const wxString page = "<GOOGLEMAP CONTACT_ID=7 HREF='" + m_server.Url("/map.png") + "'>";
    Show(page);
    EXPECT_TRUE(wxFileName::FileExists(MapFile("7")));
    EXPECT_EQ(MapRequests(), 1u);
    Show(page);
    EXPECT_EQ(MapRequests(), 2u);
    const Dravnel::Test::Screenshot shot = Shoot(m_window);
    const auto maps = CellsOf<HtmlMapCell>(m_window);
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(shot.ColourAt(maps[0]->GetAbsPos() + wxPoint(400, 100)), wxColour(40, 120, 200));
}

TEST_F(HtmlTagsTest, MapOfFailedDownloadIsBlank)
{
    // No server of this test listens on that port, so the connection itself fails, while the other
    // page gets an answer with an error status.
    const std::string down = "http://127.0.0.1:" + std::to_string(Dravnel::Test::FreeLoopbackPort()) + "/map.png";
    const wxString pages[] = {"<GOOGLEMAP CONTACT_ID=8 HREF='" + m_server.Url("/status/404") + "'>",
                              "<GOOGLEMAP CONTACT_ID=8 HREF='" + wxString(down) + "'>"};
    for (const wxString& page : pages)
    {
        Show(page);
        const auto maps = CellsOf<HtmlMapCell>(m_window);
        ASSERT_EQ(maps.size(), 1u);
        // The cell keeps its full size without a picture, so the rest of the page is laid out as
        // if the map had come.
        EXPECT_EQ(SizeOf(maps[0]), wxSize(820, 250));
        EXPECT_FALSE(maps[0]->GetBitmap().IsOk());
        // An error answer must not be stored as if it were a picture.
        EXPECT_FALSE(wxFileName::FileExists(MapFile("8")));
    }
}

// The contact id becomes part of a file name, so '../x' would lead out of the maps folder. Ids
// that are empty, missing or not made of digits throughout are refused before any request, and so
// is an address that is not a web address.
TEST_F(HtmlTagsTest, MapRefusesIdsThatAreNotNumbersAndOtherSchemes)
{
    m_server.AddStatic("/map.png", "image/png", PngBytes(820, 250));
    const wxString url = m_server.Url("/map.png");
    const wxString pages[] = {"<GOOGLEMAP CONTACT_ID='../x' HREF='" + url + "'>",
                              "<GOOGLEMAP CONTACT_ID='' HREF='" + url + "'>", "<GOOGLEMAP HREF='" + url + "'>",
                              "<GOOGLEMAP CONTACT_ID='1a' HREF='" + url + "'>",
                              "<GOOGLEMAP CONTACT_ID=5 HREF='file:///etc/hostname'>"};
    for (const wxString& page : pages)
        Show(page);
    EXPECT_EQ(MapRequests(), 0u);
    wxArrayString files;
    // The whole temporary folder is searched and not just the maps folder, because a file written
    // for '../x' would land beside it. The message may use files[0], since it is evaluated only
    // when the list is not empty.
    wxDir::GetAllFiles(m_home.Path(), &files);
    EXPECT_TRUE(files.empty()) << files[0];
    // A refusal leaves a warning that quotes the refused text.
    EXPECT_TRUE(m_log.Contains("'../x'", wxLOG_Warning));
    EXPECT_TRUE(m_log.Contains("'file:///etc/hostname'", wxLOG_Warning));
}

} // namespace
