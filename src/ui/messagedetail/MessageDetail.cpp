/*
 * Shows one offer as an HTML page and carries out the links and buttons on it. A page skeleton is
 * built once and shared by the windows; for each offer a copy is adjusted, run through a
 * printf-style format and then filled part by part, in that order. The finished page is kept in
 * m_html, so the favourite button can be switched without building it again. The description links
 * change the offer's detail data, save it and show the same offer again, while the favourite, call
 * and print buttons send events to the outside.
 */
#include "ui/messagedetail/MessageDetail.h"

#include "core/model/ModelApp.h"
#include "core/search/Search.h"
#include "data/CatalogItem.h"
#include "data/CatalogItemImages.h"
#include "data/CatalogItemImagesHandler.h"
#include "data/DetailInfo.h"
#include "data/DetailInfoHendler.h"
#include "data/ExtendedData.h"
#include "data/FavoriteHash.h"
#include "data/Parameter.h"
#include "data/ShortIndexStruct.h"
#include "database/DataBaseProvider.h"
#include "ui/bigimage/BigImage.h"
#include "ui/controls/CallPopUpStruct.h"
#include "ui/controls/FavoritePopUpStruct.h"
#include "ui/controls/HtmlButtonImageCell.h"
#include "ui/controls/ItemEvents.h"
#include "ui/controls/UrlLauncher.h"
#include "ui/htmldetaiupdater/HtmlDetaiUpdater.h"
#include "ui/htmldetaiupdater/HtmlPageText.h"
#include "ui/htmldetaiupdater/IHtmlDetailHost.h"
#include "ui/messagedetail/DescriptionTranslation.h"
#include "ui/messagedetail/IOfferViewsHost.h"

#include <memory>
#include <wx/colour.h>
#include <wx/html/htmlwin.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

namespace Dravnel::UI
{

namespace
{

// How long link clicks are dropped after SetIgnoreMsgs, in milliseconds.
const int kIgnoreLinksMs = 200;

/// Text that goes into the template, which is a printf format: its percent signs are
/// doubled. Picture addresses carry them (an encoded blank in the resources path) and so
/// may translated headings.
wxString Literal(const wxString& text)
{
    // A path with "a%20b" becomes "a%%20b" here, and the final formatting of the page turns it
    // back into "a%20b". Text that is inserted after that formatting must not pass through here,
    // or its percent signs stay doubled.
    wxString doubled = text;
    doubled.Replace("%", "%%");
    return doubled;
}

wxString Spacer(int width, int height)
{
    // The address is an argument of this Format call, which copies it unchanged, so its doubled
    // percent signs survive until the whole page is formatted.
    return wxString::Format("<img src='%s' width=%d height=%d>", Literal(HtmlPageText::PictureUrl("rc/img/point.gif")),
                            width, height);
}

/// A value row of the middle part: its markers around a 20 x 5 spacer and the value.
wxString ValueRow(int type, const wxString& before = wxString(), const wxString& after = wxString(),
                  const wxString& cell = "<td>")
{
    // Type 4 gives the marker "<!--4-->" before and after the row and the placeholder "*Item_4*"
    // inside it. The equal markers enclose the complete row, so it can be taken out without
    // leaving an empty one behind.
    const wxString marker = wxString::Format("<!--%d-->", type);
    return marker + "<tr>" + cell + "<img src='" + Literal(HtmlPageText::PictureUrl("rc/img/point.gif")) +
           "' width=20 height=5>" + before + wxString::Format("*Item_%d*", type) + after + "</td></tr>" + marker;
}

/// A section of the lower table: heading, rule and the side marker, between its markers.
wxString Section(const wxString& marker, const wxString& heading, const wxString& side)
{
    // The side marker stands inside the section's own pair of markers, so it belongs to the
    // section when that is cut out. The widths are written "100%%" because this text is joined
    // into the format, not formatted here.
    return marker + "<tr><td colspan=5 valign=bottom><b>" + Literal(wxGetTranslation(heading)) +
           ":</b></td><td align=right>" + Spacer(1, 40) + "</td></tr>" +
           "<tr><td colspan=6><table width=100%% border=0 cellpadding=0 cellspacing=0><tr><td bgcolor=#4e4e4e>" +
           Spacer(1, 1) + "</td></tr></table>" + Spacer(1, 18) + "</td></tr>" + side + marker;
}

// The result is a printf format with exactly two conversions: the state of the favourite button,
// then the offer's web address. Another conversion needs another argument in
// MakeFullCatalogInformation, in page order, and any other percent sign must be doubled.
wxString BuildTemplate()
{
    const wxString point = Literal(HtmlPageText::PictureUrl("rc/img/point.gif"));
    wxString page;
    page << "<html><body bgcolor=" << wxColour(242, 242, 242).GetAsString(wxC2S_HTML_SYNTAX)
         << "><font size=3 color=#4e4e4e face=\"Arial, Lucida Sans, Helvetica\">"
         << "<table width=100%% border=0 cellpadding=0 cellspacing=0>";
    // This row fixes the grid of 21 columns: 2 + 18 + 1. The rows below have to add up to the same
    // number, as in 19 + 1 + 1 for the title and 20 + 1 for the website row.
    page << "<tr><td width=224></td><td width=13></td>";
    for (int i = 0; i < 18; ++i)
        page << "<td width=0></td>";
    page << "<td width=180></td></tr>";

    // An empty favourite state leaves two blanks, "<FAVORITE  />". UpdateFavorite searches for
    // exactly that text, so a change to the tag here must be made there too.
    page << "<tr><td colspan=19 valign=bottom><b><font size=4 color=#4e4e4e>"
         << "<!--1-->*Item_1*<!--1--> <!--2-->*Item_2*<!--2--> <!--3-->*Item_3*<!--3--></font></b></td><td>"
         << Spacer(1, 40) << "</td><td align=right nowrap colspan=1>"
         << "<CALL/>&nbsp;<FAVORITE %s />&nbsp;<INTERNET href='%s'/>&nbsp;<PRINT/></td></tr>";
    page << "<tr><td colspan=20 valign=top><!--website--></td><td>" << Spacer(1, 30) << "</td></tr>";

    // The link target "pictures" is a command name that OnHtmlLinkClicked compares, not an
    // address.
    page << "<tr><td align=left valign=top><table cellpadding=1 cellspacing=1><tr><td align=center bgcolor=#737373>"
         << "<a href='pictures'><img src=\"1\" /></a></td></tr></table>"
         << "<table><tr><td><img src='" << Literal(HtmlPageText::PictureUrl("rc/img/photo_icon.png"))
         << "'></img></td><td><a href='pictures'>" << Literal(wxGetTranslation("All car photos"))
         << "</a></td></tr></table></td><td></td>";
    page << "<td valign=top colspan=18><table cellpadding=1 cellspacing=2><tr><td>"
         << "<PRICE LABELCOLOR='#6a809b' LABEL='*Item_8**Item_12*' /><font size=3 color=#4e4e4e></td></tr>";
    page << ValueRow(13, "<font size=2>", "</font>", "<td valign=top>") << ValueRow(22)
         << "<tr><td></td></tr><tr><td></td></tr>" << ValueRow(4, "<b>", "</b>")
         << ValueRow(5, Literal(HtmlPageText::CaptionPrefix(Core::Parameter::CMT_FIRST_REGISTRATION)), "",
                     "<td nowrap>")
         << ValueRow(23, "HU/AU: ") << ValueRow(24, "VIN: ");
    // The order of the list is the order on the page, which is why 15 follows 17.
    for (const int type : {6, 7, 14, 16, 17, 15})
        page << ValueRow(type);
    // Two values share this row, so ValueRow does not fit: the markers enclose each value alone
    // and the row itself stays when one is removed.
    page << "<tr><td><img src='" << point << "' width=20 height=5>"
         << "<!--300-->*Item_300*<!--300--> <!--301-->*Item_301*<!--301--></td></tr>";
    for (const int type : {18, 19, 20, 21, 10, 11, 9})
        page << ValueRow(type);
    page << "<!--main andin-->"
         << "<tr><td nowrap><img src='" << point << "' width=20 height=5>"
         << "<!--500-->*Item_500*<!--500--> <!--501-->*Item_501*<!--501--> <!--502-->*Item_502*<!--502--></td></tr>";
    page << "</table></td><td align=right valign=top colspan=1><!--address--></td></tr></table>";

    // The lower table has six columns: a section heading takes 5 + 1, its rule all 6.
    page << "<table width=850 border=0 cellpadding=0 cellspacing=0>"
         << Section("<!--comfort-->", "Comfort & Interior Design", "<!--comfort side-->")
         << Section("<!--security-->", "Security & Environment", "<!--security side-->")
         << Section("<!--others-->", "Additional description", "<!--other side-->");
    // Written out instead of using Section, because the heading cell on the right also holds the
    // place for the translation link and a further row holds the description. The heading splits
    // the six columns 3 + 3.
    page << "<!--sellerInfo--><tr><td colspan=3 valign=bottom><b>"
         << Literal(wxGetTranslation("Information from seller"))
         << ":</b></td><td colspan=3 valign=bottom align=right><!--description translate-->" << Spacer(1, 40)
         << "</td></tr><tr><td colspan=6><table width=100%% border=0 cellpadding=0 cellspacing=0><tr>"
         << "<td bgcolor=#4e4e4e>" << Spacer(1, 1) << "</td></tr></table>" << Spacer(1, 18) << "</td></tr>"
         << "<tr><td colspan=6><!--description--></td></tr><!--sellerInfo-->";
    page << "</table><br/><br/></body></html>";
    return page;
}

// Null when no host is set or the host has no model yet, so callers check the result.
Core::ModelApp* Model()
{
    IOfferViewsHost* host = IOfferViewsHost::Get();
    return host ? host->GetModel() : nullptr;
}

// Without a host the answer is 2, which DescriptionTranslation maps to "en".
int InterfaceServerLanguage()
{
    const IHtmlDetailHost* host = IHtmlDetailHost::Get();
    return host ? host->GetServerLanguge() : 2;
}

} // namespace

wxString MessageDetail::m_template;

wxBEGIN_EVENT_TABLE(MessageDetail, Controls::ExtendedHtmlWindows)
    EVT_HTML_LINK_CLICKED(wxID_ANY, MessageDetail::OnHtmlLinkClicked) EVT_TIMER(wxID_ANY, MessageDetail::OnTimer)
        wxEND_EVENT_TABLE()

            MessageDetail::MessageDetail(wxWindow* parent)
    : Controls::ExtendedHtmlWindows(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                    wxHW_SCROLLBAR_AUTO | wxHW_NO_SELECTION, "exHtmlWindow"),
      m_timer(this)
{
    // Builds the shared template already here, so that showing the first offer does not have to.
    GetTemplate();
}

MessageDetail::~MessageDetail() { m_timer.Stop(); }

// An empty string means "not built yet". The headings are translated during the build, so they
// keep the language that was in force at that moment.
const wxString& MessageDetail::GetTemplate()
{
    if (m_template.empty())
        m_template = BuildTemplate();
    return m_template;
}

// The window keeps the bare pointer and does not delete it: the offer must outlive its display, or
// null must be set first. Null empties the page only if the window is visible.
void MessageDetail::SetCatalog(Core::CatalogItem* offer, const wxString& searchText, int line)
{
    // Has to be compared before m_catalog is overwritten. Showing the same offer again keeps the
    // reader's place; a different one starts at the top.
    const bool same = offer == m_catalog;
    m_catalog = offer;
    if (offer)
    {
        int x = 0;
        int y = 0;
        if (same)
        {
            // Read before SetPage, which puts the new page at its beginning.
            y = GetScrollPos(wxVERTICAL);
            x = GetScrollPos(wxHORIZONTAL);
        }
        m_html = MakeFullCatalogInformation(offer, searchText, m_type);
        SetPage(m_html);
        if (!same)
            Scroll(0, 0);
        else
        {
            // The old position is restored by replaying the release of the scroll thumb, first
            // vertical and then horizontal, so the window's normal scroll handling moves the page.
            wxScrollWinEvent vertical(wxEVT_SCROLLWIN_THUMBRELEASE, y, wxVERTICAL);
            vertical.SetEventObject(this);
            GetEventHandler()->ProcessEvent(vertical);
            wxScrollWinEvent horizontal(wxEVT_SCROLLWIN_THUMBRELEASE, x, wxHORIZONTAL);
            horizontal.SetEventObject(this);
            GetEventHandler()->ProcessEvent(horizontal);
        }
    }
    else if (IsShownOnScreen())
        SetPage(wxString());
    // Comes after the page change, because SetPage destroys the cells of the old page and a
    // remembered button must not refer to them.
    ClearButton();
    m_line = line;
}

// Returns an empty page for a null offer and for one that has no detail info even after the model
// was asked to fill it.
wxString MessageDetail::MakeFullCatalogInformation(Core::CatalogItem* offer, const wxString& searchText,
                                                   Core::ItemsInGroupsBase::CatalogType type)
{
    if (!offer)
        return wxString();
    // Fills the details into the offer that was passed in, not into a copy. Without a model the
    // details it already has are used.
    if (Core::ModelApp* model = Model())
        model->FillDatailInfo(offer);
    if (!offer->GetDetailInfo())
        return wxString();

    wxArrayString words;
    Core::Search::FillSearchStrings(searchText, words);
    // The marks go into a copy: the stored offer and its detail text never carry them.
    std::unique_ptr<Core::CatalogItem> copy;
    // With an empty search text this stays the offer itself and nothing is cloned. Otherwise it
    // points into the copy, which is declared outside the block so that it lives until the page is
    // filled.
    Core::CatalogItem* shown = offer;
    if (!searchText.empty())
    {
        copy.reset(offer->Clone());
        copy->SetDetailInfo(offer->GetDetailInfo()->Clone());
        copy->SetImageList(Core::CatalogItemImagesHandler::GetImages(offer->GetImages()));
        HtmlDetaiUpdater::MarkSearchText(copy.get(), words);
        shown = copy.get();
    }

    // A copy: the steps below rewrite it, while the shared template stays as it was built.
    wxString page = GetTemplate();
    // Works on the text while it is still a format, so a percent sign it inserts must be doubled.
    HtmlDetaiUpdater::TranslateAndHideButtons(page, shown, type);
    const bool favorite = Core::FavoriteHash::GetInstance()->IsFavotite(offer->GetId());
    // The address is page data going into an attribute: escaped, so it cannot close it.
    page = wxString::Format(page, favorite ? "HOVER" : "", HtmlPageText::EscapePlain(shown->GetDetailUrls()));
    // The offer's own texts go in only after the formatting. A seller's "100 %" in the page before
    // it would be read as the start of a conversion.
    HtmlDetaiUpdater::FillMainPart(page, shown, words);
    HtmlDetaiUpdater::FillComfortPart(page, shown, words);
    HtmlDetaiUpdater::FillSecurityPart(page, shown, words);
    HtmlDetaiUpdater::FillAddressPart(page, shown, words);
    HtmlDetaiUpdater::FillOthersPart(page, shown, words);
    return page;
}

void MessageDetail::UpdateFavorite(unsigned long offerId)
{
    // The offer screen calls this each time the shown offer is selected again: the page is
    // parsed again only when the button changes.
    const size_t switched = Core::FavoriteHash::GetInstance()->IsFavotite(offerId)
                                ? m_html.Replace("<FAVORITE  />", "<FAVORITE HOVER />", false)
                                : m_html.Replace("<FAVORITE HOVER />", "<FAVORITE  />", false);
    // Zero means the button already has the right state or the page has none. For an offer that
    // has just become a favourite the plain tag is found once, 1 comes back and the page is set
    // again.
    if (switched == 0)
        return;
    SetPage(m_html);
    ClearButton();
}

// Clicks within the period are dropped, not delayed. A further call while the timer runs starts
// the period anew.
void MessageDetail::SetIgnoreMsgs()
{
    m_ignoreMsgs = true;
    m_timer.StartOnce(kIgnoreLinksMs);
}

void MessageDetail::OnTimer(wxTimerEvent&) { m_ignoreMsgs = false; }

void MessageDetail::OnHtmlLinkClicked(wxHtmlLinkEvent& event)
{
    // The window never follows a link itself: every target is one of the page's commands.
    if (m_ignoreMsgs || !m_catalog)
        return;
    // An unknown target has no effect. As the event is not skipped, the default link handling does
    // not run either.
    const wxString target = event.GetLinkInfo().GetHref();
    if (target == "pictures")
        ShowPictures();
    else if (target == "originalDescription")
        ShowOriginalDescription();
    else if (target == "translate")
        ShowTranslatedDescription();
}

void MessageDetail::ShowPictures()
{
    wxArrayString photos;
    // Without an image list the array stays empty and the viewer opens all the same.
    if (m_catalog->GetImageList())
        m_catalog->GetImageList()->FillArrayOfLargestImages(photos);
    BigImage viewer(wxGetTopLevelParent(this), wxID_ANY,
                    m_catalog->GetMark() + " " + m_catalog->GetModel() + " " + m_catalog->GetModelVariant(),
                    wxDefaultPosition, wxSize(710, 615));
    // The viewer gets the address of the local array, which is valid for as long as needed:
    // ShowModal blocks, and the viewer, declared later, is destroyed first.
    viewer.SetImages(&photos);
    viewer.GotoPage(1);
    viewer.ShowModal();
}

void MessageDetail::ShowOriginalDescription()
{
    Core::DetailInfo* detail = m_catalog->GetDetailInfo();
    if (!detail || !detail->GetExtendedItem("Description"))
        return;
    // Only the flag changes. A translation already stored stays in the detail info, so switching
    // back to it needs no new request.
    detail->SetOriginalDescriptionFlag(true);
    SaveAndRebuild();
}

void MessageDetail::ShowTranslatedDescription()
{
    Core::DetailInfo* detail = m_catalog->GetDetailInfo();
    const Core::ExtendedData* description = detail ? detail->GetExtendedItem("Description") : nullptr;
    if (!description)
        return;
    const int language = InterfaceServerLanguage();
    // One key per language, for example "Description_3" for German. Translations into several
    // languages can lie side by side, and a second click in the same language finds its entry and
    // sends no request.
    const wxString key = wxString::Format("Description_%d", language);
    if (!detail->GetExtendedItem(key))
    {
        // Only a usable answer is kept: a failed request is asked again next time.
        wxString translated;
        wxString reason;
        if (!DescriptionTranslation::Translate(description->GetText(), description->GetLanguage(), language, translated,
                                               reason))
        {
            wxLogError("The description of offer %llu was not translated: %s",
                       static_cast<unsigned long long>(m_catalog->GetId()), reason);
            wxMessageBox(_("The description could not be translated. Please try again later."), wxString(),
                         wxOK | wxICON_ERROR, this);
            // Leaves the flag, the stored details and the shown page untouched.
            return;
        }
        detail->AddExtendedItem(key, translated, language);
    }
    // Reached only with a translation at hand, whether found or just added.
    detail->SetOriginalDescriptionFlag(false);
    SaveAndRebuild();
}

// The string form is renewed from the detail info first, because the provider is given only the
// offer. Without a model or provider the change is not saved but still shown.
void MessageDetail::SaveAndRebuild()
{
    m_catalog->SetFullInfo(Core::DetailInfoHendler::CreateString(m_catalog->GetDetailInfo()));
    if (Core::ModelApp* model = Model())
        if (Core::DataBaseProvider* provider = model->GetDataBaseProvider())
            provider->SaveFullInfo(m_catalog);
    // Passing the same pointer makes SetCatalog keep the scroll position. The empty search text
    // means the rebuilt page carries no search marks.
    SetCatalog(m_catalog, wxString(), m_line);
}

void MessageDetail::DoButtonAction(Controls::HtmlButtonAction action, wxMouseEvent& event)
{
    if (!m_catalog)
        return;
    if (action == Controls::None && !event.LeftUp() && !event.LeftDClick())
        return;
    const wxPoint screen = ClientToScreen(event.GetPosition());
    switch (action)
    {
    case Controls::Favorite:
    {
        // The data lies on the stack and is passed by address, so a receiver must copy what it
        // needs beyond the call.
        Controls::FavoritePopUpStruct data;
        data.point = screen;
        data.messageId = m_catalog->GetId();
        data.lineId = static_cast<uint64_t>(m_line);
        Controls::SendItemEvent(m_eventHandler, GetParent(), Controls::wxEVT_MESSAGE_FAVORITE_CLICK_EVENT, &data);
        break;
    }
    // The cast gives null both when no cell is hovered and when the cell is of another kind;
    // nothing is opened then.
    case Controls::Internet:
        // The address comes from a web page: only an http or https address leaves the
        // program, and only through the launcher.
        if (auto* button = dynamic_cast<Controls::HtmlButtonImageCell*>(m_hoverCell))
            Controls::UrlLauncher::Open(button->GetUrl());
        break;
    case Controls::Call:
    {
        Core::CallPopUpStruct data;
        data.point = screen;
        data.phones = m_catalog->GetPhone();
        // A single number with a leading "+" already names its country. A number without it, or a
        // list with a comma such as "+49 1, 030 2", also gets the offer's country.
        if (!(data.phones.StartsWith("+") && !data.phones.Contains(",")))
        {
            // The index in memory is preferred; the database is asked only when the offer has
            // none.
            if (const Core::ShortIndexStruct* index = m_catalog->GetShortIndex())
                data.country = index->indxCOUNTRY;
            else if (Core::ModelApp* model = Model(); model && model->GetDataBaseProvider())
                data.country = model->GetDataBaseProvider()->GetShortIndexCountryCode(m_catalog->GetId());
        }
        Controls::SendItemEvent(m_eventHandler, GetParent(), Controls::wxEVT_MESSAGE_CALL_CLICK_EVENT, &data);
        break;
    }
    case Controls::Print:
        Controls::SendItemEvent(m_eventHandler, GetParent(), Controls::wxEVT_MESSAGE_PRINT_CLICK_EVENT, nullptr);
        break;
    default:
        break;
    }
}

// Passes the press on as a menu command with the mouse event's id, the parent as its source and
// the offer's contact as client data. ProcessEvent returns after the handler has run, so the
// contact pointer is meant for that call alone.
void MessageDetail::DoButtonAction(wxMouseEvent& event)
{
    if (!m_catalog || !m_catalog->GetDetailInfo() || !m_eventHandler)
        return;
    wxCommandEvent command(wxEVT_MENU, event.GetId());
    command.SetEventObject(GetParent());
    command.SetClientData(m_catalog->GetDetailInfo()->GetContact());
    m_eventHandler->ProcessEvent(command);
}

} // namespace Dravnel::UI
