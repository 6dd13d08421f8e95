/*
 * Checks the page text that ComparePageTemplate::Build returns, before any offer data enters it.
 * Markers reads the numbered row markers back out of that text; the first test uses the list to
 * check the pairing and order of the rows, then searches the text for cells, sections and
 * headings. The second test passes the same page through ForRendering and compares both texts by
 * their percent signs and their length.
 */
#include "ui/htmldetaiupdater/ComparePageTemplate.h"

#include "OfferBuilder.h"
#include "support/TextCount.h"

#include <gtest/gtest.h>
#include <vector>

using namespace Dravnel;
using namespace Dravnel::Test;
using UI::ComparePageTemplate;

using Dravnel::Test::CountOccurrences;

namespace
{

/// The model types of the numbered markers, in page order.
std::vector<int> Markers(const wxString& page)
{
    std::vector<int> types;
    for (size_t at = page.find("<!--"); at != wxString::npos; at = page.find("<!--", at + 1))
    {
        // ToLong succeeds only when the whole text between the comment signs is a number, so
        // section names such as Main drop out. For a marker 300 at position 0 the closing sign
        // stands at 7, and 7 - 0 - 4 leaves its three digits.
        long type = 0;
        if (page.Mid(at + 4, page.find("-->", at) - at - 4).ToLong(&type))
            types.push_back(static_cast<int>(type));
    }
    return types;
}

TEST(ComparePageTemplate, HoldsEveryRowSectionAndPictureOnce)
{
    const wxString page = ComparePageTemplate::Build();
    EXPECT_EQ("#F2F2F2", ComparePageTemplate::CellColour());
    EXPECT_TRUE(page.StartsWith("<html><body bgcolor=#F2F2F2>"));
    EXPECT_TRUE(page.EndsWith("</table></body></html>"));
    EXPECT_TRUE(page.Contains("<table border=0 cellpadding=0 cellspacing=0 width=100%%>"));
    // One for the body and two for each of the 74 rows: 1 + 2 x 74 = 149.
    EXPECT_EQ(149u, CountOccurrences(page, "#F2F2F2"));
    EXPECT_EQ(10u, CountOccurrences(Normalised(page),
                                    "<td bgcolor=#a7a0a0><img src=\"{RC}rc/img/compare/corner.png\"></td>"));

    // 74 rows, each framed by its own pair of markers, in page order.
    const std::vector<int> markers = Markers(page);
    // This has to stop the test on a mismatch: the loop below reads markers[i + 1], which would
    // run past the end of a list with an odd size.
    ASSERT_EQ(148u, markers.size());
    std::vector<int> rows;
    for (size_t i = 0; i < markers.size(); i += 2)
    {
        EXPECT_EQ(markers[i], markers[i + 1]) << "row " << i / 2;
        rows.push_back(markers[i]);
    }
    const std::vector<int> expected{4,   1,   2,   22,  300, 6,   7,   14,  15,  16,  17,  18,  19,  20,  21,
                                    10,  11,  9,   5,   23,  500, 501, 502, 200, 224, 201, 202, 203, 204, 205,
                                    209, 206, 207, 208, 212, 220, 225, 226, 227, 210, 211, 218, 219, 215, 217,
                                    213, 214, 222, 223, 216, 221, 228, 402, 400, 401, 403, 414, 404, 418, 416,
                                    419, 421, 420, 415, 411, 406, 407, 408, 417, 410, 409, 412, 413, 405};
    EXPECT_EQ(expected, rows);
    // A row: its star, its value cell and the other side's, each side with its own
    // placeholders only.
    EXPECT_TRUE(page.Contains("<!--300--><tr>\t<td>{STAR_0_300}</td>\t<td bgcolor=#F2F2F2>{0_300} {0_301}</td>\t"
                              "<td></td>\t<td>{STAR_1_300}</td>\t<td bgcolor=#F2F2F2>{1_300} {1_301}</td>\t"
                              "</tr>\n<!--300-->"));
    EXPECT_TRUE(page.Contains("<td bgcolor=#F2F2F2>{1_2} {1_3}</td>"));
    // Types placed inside other rows or blocks have no markers of their own.
    for (const int type : {3, 8, 12, 13, 24, 301})
        EXPECT_EQ(0u, CountOccurrences(page, wxString::Format("<!--%d-->", type))) << type;
    EXPECT_TRUE(page.Contains("<b>{0_8}{0_12}</b>"));
    EXPECT_TRUE(page.Contains("{STAR_1_13}"));

    // Sections follow each other without a gap; the vehicle data come first.
    for (const char* joint :
         {"<!--Main--><!--Confort-->", "<!--Confort--><!--Security-->", "<!--Security--><!--Description-->"})
        EXPECT_TRUE(page.Contains(joint)) << joint;
    for (const char* heading : {"PRICE:", "VEHICLE DATA:", "Comfort & Interior Design:", "Security & Environment:",
                                "<b><font size=3>Description</font></b>"})
        EXPECT_EQ(2u, CountOccurrences(page, heading)) << heading;
    EXPECT_LT(page.find("{0_1} {0_2} {0_3}"), page.find("{0_IMG}"));
    EXPECT_LT(page.find("{1_IMG}"), page.find("PRICE:"));
}

TEST(ComparePageTemplate, RenderingFormHasSingleWidthPercentSigns)
{
    const wxString page = ComparePageTemplate::Build();
    const wxString shown = ComparePageTemplate::ForRendering(page);
    EXPECT_EQ(0u, CountOccurrences(shown, "%%"));
    EXPECT_EQ(CountOccurrences(page, "width=100%%"), CountOccurrences(shown, "width=100%"));
    EXPECT_EQ(CountOccurrences(page, "width=50%%"), CountOccurrences(shown, "width=50%"));
    // Each doubled sign may lose exactly one character, so any other change ForRendering made to
    // the length of the page shows here.
    EXPECT_EQ(page.length() - CountOccurrences(page, "%%"), shown.length());
}

} // namespace
