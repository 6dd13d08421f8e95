#pragma once

#include <wx/string.h>

namespace Dravnel::UI
{

/// The text of the comparison page before it is filled: a five-column table (side 0's
/// star, side 0's text, a gap, side 1's star, side 1's text) with the titles, the photo
/// blocks, the price block and the vehicle-data, comfort, security and description
/// sections. Value cells hold placeholders ("{0_4}", "{STAR_1_4}", "{0_IMG}",
/// "{1_Description}"); every parameter row and every section sits between two copies of
/// its marker ("<!--4-->", "<!--Main-->") so that HtmlDetaiUpdater::FillCompare can cut
/// what neither offer has. Widths are written "100%%" and "50%%": see ForRendering.
/// Static functions, no state.
class ComparePageTemplate
{
public:
    ComparePageTemplate() = delete;

    /// The background of the page and of every value cell, "#F2F2F2"; the filler finds the
    /// value cells by this exact text.
    static wxString CellColour();
    /// Builds the whole text; the picture addresses come from the resources folder of the
    /// moment, and the headings from the translation catalogue.
    static wxString Build();
    /// A copy of the text that the HTML window reads as meant: the doubled percent signs
    /// of the widths made single. The text holds no offer data yet, so nothing else changes.
    static wxString ForRendering(const wxString& text);
};

} // namespace Dravnel::UI
