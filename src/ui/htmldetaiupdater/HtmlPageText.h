#pragma once

#include <wx/string.h>

namespace Dravnel::UI
{

/// How text from offers, sellers, sites and the account profile enters a generated offer
/// page. Such text is data: it is escaped wherever it is written, so that nothing in it
/// becomes markup. Search hits are carried through the data as two private-use characters
/// (`MARK_OPEN` before a hit, `MARK_CLOSE` after it) that only the escape turns into the
/// highlight tags; the marking strips both characters from the data first, so page text
/// cannot forge a mark. Static functions, no state.
class HtmlPageText
{
public:
    static const wxUniChar MARK_OPEN;
    static const wxUniChar MARK_CLOSE;
    /// What a search hit is wrapped in on the page.
    static const wxString HIGHLIGHT_OPEN;
    static const wxString HIGHLIGHT_CLOSE;

    /// Page text as HTML: "&", "<", ">", '"' and "'" as entities, search marks as the
    /// highlight tags.
    static wxString Escape(const wxString& text);
    /// Page text that is never marked, or that goes into a tag's attribute value: escaped,
    /// with any mark character dropped.
    static wxString EscapePlain(const wxString& text);
    /// As Escape, then every CR LF pair becomes "<br>" (a line feed alone stays).
    static wxString EscapeLines(const wxString& text);
    /// True when the text carries a search mark.
    static bool HasMarks(const wxString& text);
    /// The text without search marks (nor stray mark characters).
    static wxString StripMarks(const wxString& text);
    /// A phone number for display: grouped, unless it carries a search mark.
    static wxString FormatPhone(const wxString& number);

    /// The translated caption of a model type followed by ": ", escaped: what stands
    /// before a value that the page names in the interface language.
    static wxString CaptionPrefix(int modelType);

    /// The address of a picture of the resources folder ("rc/img/..."), as a file URL.
    static wxString PictureUrl(const wxString& relative);
    /// The address of a file given by its full name, as a file URL.
    static wxString FileUrl(const wxString& fileName);
};

} // namespace Dravnel::UI
