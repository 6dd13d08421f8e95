// The delimiter, highlight and rating tags, each with its module. The modules are found
// through their class information when the toolkit starts its modules; this unit sits in an
// object library so that the linker keeps it.
#include "ui/controls/HtmlDelimiterCell.h"
#include "ui/controls/HtmlHighlightCell.h"
#include "ui/controls/HtmlRatingImageCell.h"
#include "ui/controls/HtmlTagBitmaps.h"

#include <wx/html/htmldefs.h>
#include <wx/html/winpars.h>

namespace Dravnel::UI::Controls
{

/// "DELIMITER": a dotted line across the page. What stands inside the tag is parsed as usual.
class wxHTML_Handler_DELIMITER : public wxHtmlWinTagHandler
{
public:
    wxString GetSupportedTags() override { return "DELIMITER"; }
    bool HandleTag(const wxHtmlTag&) override
    {
        InitPointsBitmap();
        m_WParser->GetContainer()->InsertCell(
            new HtmlDelimiterCell(m_WParser->GetWindowInterface(), g_btmPoints, wxHTML_ALIGN_CENTER));
        return false;
    }
};

/// "HIGHLIGHT" switches highlighting on, "HIGHLIGHT CLOSE" off; the end tag does nothing.
class wxHTML_Handler_LABEL_HIGHLIGHT : public wxHtmlWinTagHandler
{
public:
    wxString GetSupportedTags() override { return "HIGHLIGHT"; }
    bool HandleTag(const wxHtmlTag& tag) override
    {
        m_WParser->GetContainer()->InsertCell(new HtmlHighlightCell(tag.HasParam("CLOSE")));
        return false;
    }
};

/// "RATING VALUE=n": five stars for n half stars.
class wxHTML_Handler_RATING : public wxHtmlWinTagHandler
{
public:
    wxString GetSupportedTags() override { return "RATING"; }
    bool HandleTag(const wxHtmlTag& tag) override
    {
        InitStarBitmaps();
        int value = 0;
        if (tag.HasParam("VALUE") && !tag.GetParamAsInt("VALUE", &value))
            value = 0;
        auto* cell =
            new HtmlRatingImageCell(m_WParser->GetWindowInterface(), g_btmStarEmpty, value, wxHTML_ALIGN_BOTTOM);
        cell->SetBitmapHalf(g_btmStarHalf);
        cell->SetBitmapFull(g_btmStarFull);
        m_WParser->GetContainer()->InsertCell(cell);
        return false;
    }
};

} // namespace Dravnel::UI::Controls

/// Adds the one handler of its tag to every HTML parser.
template <typename Handler> class ExtTagModule : public wxHtmlTagsModule
{
public:
    void FillHandlersTable(wxHtmlWinParser* parser) override { parser->AddTagHandler(new Handler); }
};

class wxHTML_ModuleDelimiter : public ExtTagModule<Dravnel::UI::Controls::wxHTML_Handler_DELIMITER>
{
    wxDECLARE_DYNAMIC_CLASS(wxHTML_ModuleDelimiter);
};
wxIMPLEMENT_DYNAMIC_CLASS(wxHTML_ModuleDelimiter, wxHtmlTagsModule);

class wxHTML_ModuleExtTags : public ExtTagModule<Dravnel::UI::Controls::wxHTML_Handler_LABEL_HIGHLIGHT>
{
    wxDECLARE_DYNAMIC_CLASS(wxHTML_ModuleExtTags);
};
wxIMPLEMENT_DYNAMIC_CLASS(wxHTML_ModuleExtTags, wxHtmlTagsModule);

class wxHTML_ModuleRating : public ExtTagModule<Dravnel::UI::Controls::wxHTML_Handler_RATING>
{
    wxDECLARE_DYNAMIC_CLASS(wxHTML_ModuleRating);
};
wxIMPLEMENT_DYNAMIC_CLASS(wxHTML_ModuleRating, wxHtmlTagsModule);
