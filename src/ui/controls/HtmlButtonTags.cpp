// The tags of the offer and contact pages that become picture buttons, the text button, the
// price label and the map. The module is found through its class information when the
// toolkit starts its modules, and adds its handlers to every HTML parser made afterwards;
// this unit sits in an object library so that the linker keeps it.
#include "ui/controls/HtmlButtonAction.h"
#include "ui/controls/HtmlButtonBitmaps.h"
#include "ui/controls/HtmlButtonImageCell.h"
#include "ui/controls/HtmlButtonLabelCell.h"
#include "ui/controls/HtmlMapCell.h"
#include "ui/controls/HtmlPriceCell.h"
#include "ui/controls/HtmlTagIndex.h"

#include <wx/html/winpars.h>

namespace Dravnel::UI::Controls
{
namespace
{

/// What a picture-button tag makes. The pictures are read when the tag is handled, since the
/// set is made on first use.
struct PictureTag
{
    HtmlButtonAction action;
    wxBitmap** normal;
    wxBitmap** hover;
    wxBitmap** pressed;
    /// Used with "SMALL"; null where the tag looks the same with it.
    wxBitmap** smallNormal;
    wxBitmap** smallHover;
    wxBitmap** smallPressed;
    bool alwaysSmall;
    bool readsHover;
    bool readsIndex;
    bool readsUrl;
};

const wxBitmap* Picture(wxBitmap** global) { return global ? *global : nullptr; }

/// Makes the picture button of a tag, as every picture tag does.
void AddPictureButton(wxHtmlWinParser* parser, const wxHtmlTag& tag, const PictureTag& kind)
{
    InitBitmap();
    const bool small = tag.HasParam("SMALL");
    const bool smallSet = small && kind.smallNormal;
    auto* cell =
        new HtmlButtonImageCell(parser->GetWindowInterface(), Picture(smallSet ? kind.smallNormal : kind.normal),
                                Picture(smallSet ? kind.smallHover : kind.hover),
                                Picture(smallSet ? kind.smallPressed : kind.pressed), wxHTML_ALIGN_BOTTOM);
    if (small || kind.alwaysSmall)
        cell->UseSmall();
    cell->SetButtonAction(kind.action);
    if (kind.readsHover && tag.HasParam("HOVER"))
        cell->ShowHover();
    if (kind.readsIndex && tag.HasParam("INDEX"))
        cell->SetIndex(ParseTagIndex(tag.GetParam("INDEX")));
    if (kind.readsUrl && tag.HasParam("HREF"))
        cell->SetUrl(tag.GetParam("HREF"));
    parser->ApplyStateToCell(cell);
    parser->GetContainer()->InsertCell(cell);
}

/// The handler of one picture tag.
class PictureButtonHandler : public wxHtmlWinTagHandler
{
public:
    PictureButtonHandler(const char* tagName, const PictureTag& kind) : m_tagName(tagName), m_kind(kind) {}

    wxString GetSupportedTags() override { return m_tagName; }
    bool HandleTag(const wxHtmlTag& tag) override
    {
        AddPictureButton(m_WParser, tag, m_kind);
        return true;
    }

private:
    const char* m_tagName;
    PictureTag m_kind;
};

} // namespace

// The handler classes by the names of the page vocabulary, one a tag.
#define DRAVNEL_PICTURE_HANDLER(NAME, TAG, ...)                                                                        \
    class NAME : public PictureButtonHandler                                                                           \
    {                                                                                                                  \
    public:                                                                                                            \
        NAME() : PictureButtonHandler(TAG, PictureTag{__VA_ARGS__}) {}                                                 \
    };

DRAVNEL_PICTURE_HANDLER(wxHTML_Handler_INTERNET_BUTTON, "INTERNET", Internet, &g_btmInternet, &g_btmInternetHover,
                        &g_btmInternetPressed, nullptr, nullptr, nullptr, false, false, false, true)
DRAVNEL_PICTURE_HANDLER(wxHTML_Handler_DELETE_BUTTON, "DELETE", Delete, &g_btmDelete, &g_btmDeleteHover,
                        &g_btmDeletePressed, &g_btmSmallDelete, &g_btmSmallDeleteHover, &g_btmSmallDeletePressed, false,
                        false, true, false)
DRAVNEL_PICTURE_HANDLER(wxHTML_Handler_RESTORE_BUTTON, "RESTORE", Restore, &g_btmRestore, &g_btmRestoreHover,
                        &g_btmRestorePressed, nullptr, nullptr, nullptr, false, false, false, false)
DRAVNEL_PICTURE_HANDLER(wxHTML_Handler_FAVORITE_BUTTON, "FAVORITE", Favorite, &g_btmFavorite, &g_btmFavoriteHover,
                        nullptr, &g_btmSmallFavorite, &g_btmSmallFavoriteHover, nullptr, false, true, true, false)
DRAVNEL_PICTURE_HANDLER(wxHTML_Handler_EDIT_BUTTON, "EDIT", Edit, &g_btmEdit, &g_btmEditHover, &g_btmEditPressed,
                        nullptr, nullptr, nullptr, false, false, false, false)
DRAVNEL_PICTURE_HANDLER(wxHTML_Handler_CALL_BUTTON, "CALL", Call, &g_btmPhone, &g_btmPhoneHover, &g_btmPhonePressed,
                        &g_btmCall, &g_btmCallHover, &g_btmCallPressed, false, false, true, false)
DRAVNEL_PICTURE_HANDLER(wxHTML_Handler_PRINT_BUTTON, "PRINT", Print, &g_btmBigPrint, &g_btmBigPrintHover,
                        &g_btmBigPrintPressed, &g_btmPrint, &g_btmPrintHover, &g_btmPrintPressed, false, false, true,
                        false)
DRAVNEL_PICTURE_HANDLER(wxHTML_Handler_ROTATE_BUTTON, "ROTATE", Rotate, &g_btmSmallRotate, &g_btmSmallRotateHover,
                        &g_btmSmallRotatePressed, nullptr, nullptr, nullptr, true, false, true, false)
DRAVNEL_PICTURE_HANDLER(wxHTML_Handler_CARS_BUTTON, "CARS", Cars, &g_btmBigCars, &g_btmBigCarsHover,
                        &g_btmBigCarsPressed, nullptr, nullptr, nullptr, false, false, false, false)
DRAVNEL_PICTURE_HANDLER(wxHTML_Handler_REFRESH_BUTTON, "REFRESH", Refresh, &g_btmBigRefresh, &g_btmBigRefreshHover,
                        &g_btmBigRefreshPressed, nullptr, nullptr, nullptr, false, false, false, false)
DRAVNEL_PICTURE_HANDLER(wxHTML_Handler_CHECKED_BUTTON, "CHECKED", Checked, &g_btmSmallChecked, &g_btmSmallCheckedHover,
                        &g_btmSmallCheckedPressed, nullptr, nullptr, nullptr, true, true, true, false)

#undef DRAVNEL_PICTURE_HANDLER

/// "GOOGLEMAP": the map of a contact, downloaded while the page is parsed.
class wxHTML_Handler_MAP_ITEM : public wxHtmlWinTagHandler
{
public:
    wxString GetSupportedTags() override { return "GOOGLEMAP"; }
    bool HandleTag(const wxHtmlTag& tag) override
    {
        auto* cell = new HtmlMapCell(m_WParser->GetWindowInterface(), tag.GetParam("HREF"), tag.GetParam("CONTACT_ID"));
        m_WParser->ApplyStateToCell(cell);
        m_WParser->GetContainer()->InsertCell(cell);
        return true;
    }
};

/// "BUTTON": a text button that reports its ID.
class wxHTML_Handler_LABEL_BUTTON : public wxHtmlWinTagHandler
{
public:
    wxString GetSupportedTags() override { return "BUTTON"; }
    bool HandleTag(const wxHtmlTag& tag) override
    {
        int id = 0;
        if (!tag.GetParamAsInt("ID", &id))
            id = 0;
        wxColour background;
        if (tag.HasParam("BACKGROUND") && !tag.GetParamAsColour("BACKGROUND", &background))
            background = wxColour();
        int width = 0;
        if (!tag.GetParamAsInt("WIDTH", &width))
            width = 0;
        auto* cell = new HtmlButtonLabelCell(m_WParser->GetWindowInterface(), tag.GetParam("LABEL"), id, background,
                                             width, wxHTML_ALIGN_BOTTOM);
        m_WParser->ApplyStateToCell(cell);
        m_WParser->GetContainer()->InsertCell(cell);
        return true;
    }
};

/// "PRICE": the price label on its panel.
class wxHTML_Handler_PRICE_LABLE : public wxHtmlWinTagHandler
{
public:
    wxString GetSupportedTags() override { return "PRICE"; }
    bool HandleTag(const wxHtmlTag& tag) override
    {
        InitBitmap();
        wxColour colour(106, 128, 155);
        if (tag.HasParam("LABELCOLOR") && !tag.GetParamAsColour("LABELCOLOR", &colour))
            colour = wxColour();
        auto* cell =
            new HtmlPriceCell(m_WParser->GetWindowInterface(), tag.GetParam("LABEL"), colour, tag.HasParam("ISLONG"));
        m_WParser->ApplyStateToCell(cell);
        m_WParser->GetContainer()->InsertCell(cell);
        return true;
    }
};

} // namespace Dravnel::UI::Controls

/// Adds the fourteen handlers to every HTML parser, in the order of the page vocabulary.
class wxHTML_ModuleButtons : public wxHtmlTagsModule
{
public:
    void FillHandlersTable(wxHtmlWinParser* parser) override
    {
        using namespace Dravnel::UI::Controls;
        parser->AddTagHandler(new wxHTML_Handler_MAP_ITEM);
        parser->AddTagHandler(new wxHTML_Handler_INTERNET_BUTTON);
        parser->AddTagHandler(new wxHTML_Handler_DELETE_BUTTON);
        parser->AddTagHandler(new wxHTML_Handler_RESTORE_BUTTON);
        parser->AddTagHandler(new wxHTML_Handler_FAVORITE_BUTTON);
        parser->AddTagHandler(new wxHTML_Handler_EDIT_BUTTON);
        parser->AddTagHandler(new wxHTML_Handler_CALL_BUTTON);
        parser->AddTagHandler(new wxHTML_Handler_PRINT_BUTTON);
        parser->AddTagHandler(new wxHTML_Handler_ROTATE_BUTTON);
        parser->AddTagHandler(new wxHTML_Handler_LABEL_BUTTON);
        parser->AddTagHandler(new wxHTML_Handler_PRICE_LABLE);
        parser->AddTagHandler(new wxHTML_Handler_CARS_BUTTON);
        parser->AddTagHandler(new wxHTML_Handler_REFRESH_BUTTON);
        parser->AddTagHandler(new wxHTML_Handler_CHECKED_BUTTON);
    }

private:
    wxDECLARE_DYNAMIC_CLASS(wxHTML_ModuleButtons);
};

wxIMPLEMENT_DYNAMIC_CLASS(wxHTML_ModuleButtons, wxHtmlTagsModule);
