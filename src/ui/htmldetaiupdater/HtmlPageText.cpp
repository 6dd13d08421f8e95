/*
 * Prepares text, phone numbers, captions and file paths for a generated HTML page. Escape and
 * EscapePlain share one character loop and differ only in whether mark characters become highlight
 * tags or vanish; EscapeLines builds on Escape. StripMarks and FormatPhone return unescaped text,
 * so escaping comes after them, and only once, since a second pass would escape the entities
 * again.
 */
#include "ui/htmldetaiupdater/HtmlPageText.h"

#include "data/MeasureUI.h"
#include "data/Parameter.h"
#include "data/StandardPaths.h"

#include <wx/filename.h>
#include <wx/filesys.h>

namespace Dravnel::UI
{

// Two code points of the Unicode private-use area: no page text means anything by them.
const wxUniChar HtmlPageText::MARK_OPEN(0xE000);
const wxUniChar HtmlPageText::MARK_CLOSE(0xE001);
const wxString HtmlPageText::HIGHLIGHT_OPEN("<HIGHLIGHT>");
const wxString HtmlPageText::HIGHLIGHT_CLOSE("</HIGHLIGHT><HIGHLIGHT CLOSE />");

namespace
{

// A single pass over the input keeps the ampersands of freshly written entities from being escaped
// again: "a&<" gives "a&amp;&lt;".
wxString EscapeText(const wxString& text, bool keepMarks)
{
    wxString out;
    out.reserve(text.length() + text.length() / 8);
    for (const wxUniChar c : text)
    {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else if (c == '\'')
            out += "&#39;";
        else if (c == HtmlPageText::MARK_OPEN)
            out += keepMarks ? HtmlPageText::HIGHLIGHT_OPEN : wxString();
        else if (c == HtmlPageText::MARK_CLOSE)
            out += keepMarks ? HtmlPageText::HIGHLIGHT_CLOSE : wxString();
        else
            out += c;
    }
    return out;
}

} // namespace

wxString HtmlPageText::Escape(const wxString& text) { return EscapeText(text, true); }

wxString HtmlPageText::EscapePlain(const wxString& text) { return EscapeText(text, false); }

wxString HtmlPageText::EscapeLines(const wxString& text)
{
    wxString out = Escape(text);
    // Must follow the escaping, which would otherwise turn the tag's own brackets into entities.
    out.Replace("\r\n", "<br>");
    return out;
}

bool HtmlPageText::HasMarks(const wxString& text)
{
    return text.find(MARK_OPEN) != wxString::npos || text.find(MARK_CLOSE) != wxString::npos;
}

wxString HtmlPageText::StripMarks(const wxString& text)
{
    if (!HasMarks(text))
        return text;
    wxString out;
    out.reserve(text.length());
    for (const wxUniChar c : text)
        if (c != MARK_OPEN && c != MARK_CLOSE)
            out += c;
    return out;
}

wxString HtmlPageText::FormatPhone(const wxString& number)
{
    // A marked number comes back unchanged, marks included, for a later Escape to turn into
    // highlight tags.
    return HasMarks(number) ? number : Core::MeasureUI::GetFormatedPhone(number);
}

wxString HtmlPageText::CaptionPrefix(int modelType)
{
    // The cast checks no range, so modelType has to be a valid CarsModelType value.
    return EscapePlain(Core::Parameter::GetText(static_cast<Core::Parameter::CarsModelType>(modelType)) + ": ");
}

wxString HtmlPageText::PictureUrl(const wxString& relative)
{
    return FileUrl(Core::StandardPaths::GetInstance()->GetResourcesDir() + wxFileName::GetPathSeparator() + relative);
}

wxString HtmlPageText::FileUrl(const wxString& fileName) { return wxFileSystem::FileNameToURL(wxFileName(fileName)); }

} // namespace Dravnel::UI
