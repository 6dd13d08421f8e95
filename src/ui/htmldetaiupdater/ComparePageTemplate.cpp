#include "ui/htmldetaiupdater/ComparePageTemplate.h"

#include "ui/htmldetaiupdater/HtmlPageText.h"

#include <initializer_list>
#include <wx/intl.h>

namespace Dravnel::UI
{

namespace
{

// The model types of each section's rows, in page order.
const std::initializer_list<int> kVehicleRows{4,  1,  2,  22, 300, 6, 7, 14, 15,  16,  17, 18,
                                              19, 20, 21, 10, 11,  9, 5, 23, 500, 501, 502};
const std::initializer_list<int> kComfortRows{200, 224, 201, 202, 203, 204, 205, 209, 206, 207, 208, 212, 220, 225, 226,
                                              227, 210, 211, 218, 219, 215, 217, 213, 214, 222, 223, 216, 221, 228};
const std::initializer_list<int> kSecurityRows{402, 400, 401, 403, 414, 404, 418, 416, 419, 421, 420,
                                               415, 411, 406, 407, 408, 417, 410, 409, 412, 413, 405};

const char* const kRuleColour = "#a7a0a0";

wxString Cell(const wxString& content, const wxString& attributes = wxString())
{
    return (attributes.empty() ? wxString("<td>") : "<td " + attributes + ">") + content + "</td>";
}

wxString Row(std::initializer_list<wxString> cells)
{
    wxString row = "<tr>";
    for (const wxString& cell : cells)
        row << "\t" << cell;
    return row + "\t</tr>\n";
}

wxString Spacer() { return "<tr>\t<td colspan=5><font size=1>&nbsp;</font></td>\t</tr>\n"; }

wxString EmptySpacer() { return "<tr>\t<td colspan=5><font size=1></font></td>\t</tr>\n"; }

wxString Heading(const wxString& text)
{
    const wxString heading = "<b><font size=3>" + text + "</font></b>";
    return Row({Cell(""), Cell(heading), Cell(""), Cell(""), Cell(heading)});
}

/// The thin grey line under a heading: the corner picture on the rule colour.
wxString Rule()
{
    const wxString rule = Cell("<img src=\"" + HtmlPageText::PictureUrl("rc/img/compare/corner.png") + "\">",
                               wxString("bgcolor=") + kRuleColour);
    return Row({Cell(""), rule, Cell(""), Cell(""), rule});
}

/// The heading block that opens a section: heading, empty spacer, rule, spacer.
wxString SectionHead(const wxString& text) { return Heading(text) + EmptySpacer() + Rule() + Spacer(); }

wxString ValueCell(const wxString& placeholders)
{
    return Cell(placeholders, "bgcolor=" + ComparePageTemplate::CellColour());
}

/// One parameter row between two copies of its marker; model and colour rows carry a
/// second placeholder after the first (variant, metallic).
wxString ParameterRow(int type)
{
    const auto side = [type](int s)
    {
        wxString text = wxString::Format("{%d_%d}", s, type);
        if (type == 2)
            text << wxString::Format(" {%d_3}", s);
        else if (type == 300)
            text << wxString::Format(" {%d_301}", s);
        return text;
    };
    const wxString marker = wxString::Format("<!--%d-->", type);
    return marker +
           Row({Cell(wxString::Format("{STAR_0_%d}", type)), ValueCell(side(0)), Cell(""),
                Cell(wxString::Format("{STAR_1_%d}", type)), ValueCell(side(1))}) +
           marker + "\n";
}

wxString Section(const char* marker, const wxString& heading, std::initializer_list<int> rows)
{
    wxString text = wxString(marker) + "\n" + SectionHead(heading);
    for (const int type : rows)
        text << ParameterRow(type);
    return text + Spacer() + marker;
}

} // namespace

wxString ComparePageTemplate::CellColour()
{
    // The colour (242, 242, 242) in HTML syntax: a hash and upper-case hexadecimal digits.
    return wxString::Format("#%02X%02X%02X", 242, 242, 242);
}

wxString ComparePageTemplate::Build()
{
    wxString page;
    page.reserve(16000);
    page << "<html><body bgcolor=" << CellColour() << ">"
         << "<font face=\"Arial, Lucida Sans, Helvetica\" size=2 color=#4e4e4e>\n"
         << "<table border=0 cellpadding=0 cellspacing=0 width=100%%>\n";

    const auto title = [](int s)
    {
        return Cell(wxString::Format("<b><font size=3>{%d_1} {%d_2} {%d_3}</font></b>", s, s, s),
                    "valign=top nowrap width=50%%");
    };
    page << Row({Cell(""), title(0), Cell("", "width=20"), Cell(""), title(1)});
    page << Row({Cell(""), Cell("{0_IMG}", "valign=top"), Cell(""), Cell(""), Cell("{1_IMG}", "valign=top")});
    page << Spacer();

    page << SectionHead(_("PRICE:"));
    page << Row(
        {Cell("{STAR_0_8}"), Cell("<b>{0_8}{0_12}</b>"), Cell(""), Cell("{STAR_1_8}"), Cell("<b>{1_8}{1_12}</b>")});
    page << Row({Cell("{STAR_0_13}"), Cell("{0_13}"), Cell(""), Cell("{STAR_1_13}"), Cell("{1_13}")});
    page << Spacer();

    // Each section's closing marker is followed at once by the next one's opening marker.
    page << Section("<!--Main-->", _("VEHICLE DATA:"), kVehicleRows);
    page << Section("<!--Confort-->", _("Comfort & Interior Design:"), kComfortRows);
    page << Section("<!--Security-->", _("Security & Environment") + ":", kSecurityRows);
    page << "<!--Description-->\n"
         << SectionHead(_("Description"))
         << Row({Cell(""), Cell("{0_Description}", "valign=top"), Cell(""), Cell(""),
                 Cell("{1_Description}", "valign=top")})
         << Spacer() << "<!--Description-->\n";

    page << "</table></body></html>";
    return page;
}

wxString ComparePageTemplate::ForRendering(const wxString& text)
{
    // The widths were written for a renderer that read "100%%" as 100 percent; wxHTML 3.2
    // rejects the number and drops the width, which shrinks the table to its content.
    wxString page = text;
    page.Replace("%%", "%");
    return page;
}

} // namespace Dravnel::UI
