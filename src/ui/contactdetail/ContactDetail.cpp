#include "ui/contactdetail/ContactDetail.h"

#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "data/Contact.h"
#include "data/EscapeHtml.h"
#include "data/MeasureUI.h"
#include "data/StandardPaths.h"
#include "ui/contactdetail/IContactDetailHost.h"
#include "ui/controls/CallPopUpStruct.h"
#include "ui/controls/IControlsHost.h"
#include "ui/controls/ItemEvents.h"
#include "ui/controls/UrlLauncher.h"

#include <Poco/UTF8String.h>
#include <set>
#include <string>
#include <vector>
#include <wx/filename.h>
#include <wx/html/htmlwin.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/uri.h>

namespace Dravnel::UI
{

namespace
{

const char* const BodyColour = "#F2F2F2";
const char* const TextColour = "#4F4F51";
const char* const ShadeColour = "#E3E3E3";
const int ShowSellerOffersId = 2201;

wxString Escape(const wxString& text) { return Core::EscapeHtml(text); }

/// Upper case by the Unicode tables, whatever the process's locale: one character for one,
/// so that positions found in the upper-cased text hold in the text itself.
wxString Upper(const wxString& text) { return wxString::FromUTF8(Poco::UTF8::toUpper(std::string(text.utf8_str()))); }

/// The data-files folder with a trailing separator, where the map pictures and logos lie;
/// empty before the settings and the core are there.
wxString DataFolder()
{
    Configuration::FieldInfo* field = Configuration::Settings::GetInstance()->GetField("Model", "DataFilesPath");
    const Controls::IControlsHost* host = Controls::IControlsHost::Get();
    if (!field || !host)
        return wxString();
    return host->GetFullPath(field->GetValue().GetString(), true);
}

wxString ResourcesFolder()
{
    return Core::StandardPaths::GetInstance()->GetResourcesDir() + wxFileName::GetPathSeparator();
}

/// Percent-encodes UTF-8 bytes for a query value. Letters, digits, "-._~" and the
/// delimiters that cannot end or extend a query value (",:@!$()*;") stay; "&", "=", "+",
/// "#", "'" and everything else are encoded, so that a scraped address can add no
/// parameter of its own to the links.
wxString EncodeQueryValue(const wxString& text)
{
    static const wxString kept = "-._~,:@!$()*;";
    wxString out;
    const wxScopedCharBuffer bytes = text.utf8_str();
    for (size_t i = 0; i < bytes.length(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            (c < 0x80 && kept.Find(static_cast<char>(c)) != wxNOT_FOUND))
            out += static_cast<char>(c);
        else
            out += wxString::Format("%%%02X", c);
    }
    return out;
}

wxString SectionHeading(const wxString& title, const wxString& resources)
{
    const wxString point = Escape(resources + "rc/img/point.gif");
    return "<TR><TD COLSPAN=6 VALIGN=bottom><B>" + title + ":</B><IMG SRC='" + point +
           "' HEIGHT=40 WIDTH=1></IMG></TD></TR>"
           "<TR><TD COLSPAN=6 VALIGN=top><TABLE WIDTH=100% BORDER=0 CELLPADDING=0 CELLSPACING=0><TR><TD "
           "BGCOLOR=#4E4E4E><IMG SRC='" +
           point + "' HEIGHT=1 WIDTH=1></TD></TR></TABLE><IMG SRC='" + point + "' HEIGHT=28 WIDTH=1></TD></TR>";
}

/// One line of the main information: its label and the raw value with its kind of link.
struct Entry
{
    enum Kind
    {
        Plain,
        Web,
        Mail,
        Call
    };
    wxString label;
    wxString value;
    Kind kind = Plain;
};

/// The entry's value as page text, its own text marked when `mark`.
wxString EntryHtml(const Entry& entry, bool mark, const wxString& searchText)
{
    const wxString text = mark ? ContactDetail::Highlight(entry.value, searchText) : Escape(entry.value);
    switch (entry.kind)
    {
    case Entry::Web:
    {
        const wxString link = ContactDetail::GetWebLink(entry.value);
        return link.empty() ? text : "<A HREF='" + Escape(link) + "'>" + text + "</A>";
    }
    case Entry::Mail:
        return "<A HREF='mailto:" + Escape(entry.value) + "'>" + text + "</A>";
    case Entry::Call:
        return "<A HREF='callto:" + Escape(entry.value) + "'>" + text + "</A>";
    case Entry::Plain:
        break;
    }
    return text;
}

wxString MainInformation(const Core::Contact& contact, const wxString& searchText)
{
    using Core::MeasureUI;
    const Entry all[] = {
        {_("Country"), contact.GetCountryName()},
        {_("State"), contact.GetState()},
        {_("Zip"), contact.GetZipCode()},
        {_("City"), contact.GetCity()},
        {_("Street"), contact.GetStreet()},
        {_("Address"), contact.GetAddress()},
        {_("Phone"), MeasureUI::GetFormatedPhone(contact.GetPhone1())},
        {_("Phone"), MeasureUI::GetFormatedPhone(contact.GetPhone2())},
        {_("Mobile phone"), MeasureUI::GetFormatedPhone(contact.GetMobile1())},
        {_("Phone mob"), MeasureUI::GetFormatedPhone(contact.GetMobile2())},
        {_("Fax"), MeasureUI::GetFormatedPhone(contact.GetFax1())},
        {_("Fax"), MeasureUI::GetFormatedPhone(contact.GetFax2())},
        {_("URL"), contact.GetUrl(), Entry::Web},
        {_("E-mail"), contact.GetMail(), Entry::Mail},
        {_("Skype"), contact.GetSkype(), Entry::Call},
        {_("AOL"), contact.GetAol()},
        {_("MSN"), contact.GetMsn()},
        {_("ICQ"), contact.GetIcq()},
    };
    std::vector<Entry> kept;
    for (const Entry& entry : all)
        if (!entry.value.empty())
            kept.push_back(entry);

    // The left column lists the first half (the middle entry at its foot when the count is
    // odd), the right column the rest; even rows are shaded.
    const size_t count = kept.size();
    const size_t half = count / 2;
    const size_t rightStart = count % 2 == 0 ? half : half + 1;
    const wxString shade = wxString("BGCOLOR=") + ShadeColour;
    wxString html;
    for (size_t row = 0; row < rightStart; ++row)
    {
        const Entry& left = kept[row];
        const wxString leftValue = EntryHtml(left, true, searchText);
        const bool shaded = row % 2 == 0;
        if (row < half)
        {
            const Entry& right = kept[rightStart + row];
            const wxString rightValue = EntryHtml(right, false, searchText);
            if (shaded)
                html += "<TR><TD WIDTH=200 " + shade + ">" + left.label + ":</TD><TD WIDTH=200 " + shade + ">" +
                        leftValue + "</TD><TD WIDTH=25></TD><TD WIDTH=200 " + shade + ">" + right.label +
                        ":</TD><TD WIDTH=200 " + shade + ">" + rightValue + "</TD><TD WIDTH=25></TD></TR>";
            else
                html += "<TR><TD>" + left.label + ":</TD><TD>" + leftValue + "</TD><TD WIDTH=25></TD><TD>" +
                        right.label + ":</TD><TD>" + rightValue + "</TD><TD WIDTH=25></TD></TR>";
        }
        else if (shaded)
            html += "<TR><TD " + shade + ">" + left.label + ":</TD><TD " + shade + ">" + leftValue +
                    "</TD><TD WIDTH=25></TD><TD COLSPAN=2></TD><TD WIDTH=25></TD></TR>";
        else
            html += "<TR><TD>" + left.label + ":</TD><TD>" + leftValue +
                    "</TD><TD WIDTH=25></TD><TD COLSPAN=2></TD><TD WIDTH=25></TD></TR>";
    }
    return html;
}

} // namespace

wxBEGIN_EVENT_TABLE(ContactDetail, Controls::ExtendedHtmlWindows)
    EVT_HTML_LINK_CLICKED(wxID_ANY, ContactDetail::OnHtmlLinkClicked) wxEND_EVENT_TABLE()

        ContactDetail::ContactDetail(wxWindow* parent)
{
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, PageStyle, "exHtmlWindow");
}

void ContactDetail::SetContact(Core::Contact* contact, const wxString& searchText)
{
    m_pContact = contact;
    if (contact)
    {
        // Showing the same contact again is frequent (the offer screen redraws its seller
        // page whenever the shown offer is selected again): the page is parsed again, with
        // its pictures, only when its text changed.
        wxString html = MakeFullContactInformation(contact, m_catalogType, searchText);
        if (html == m_html && GetInternalRepresentation())
            return;
        m_html = std::move(html);
    }
    else if (IsShownOnScreen())
        m_html.clear();
    else
        return;
    ClearButton();
    SetPage(m_html);
}

wxString ContactDetail::Highlight(const wxString& text, const wxString& searchText)
{
    if (searchText.empty())
        return Escape(text);
    const size_t position = Upper(text).find(Upper(searchText));
    if (position == wxString::npos)
        return Escape(text);
    const size_t length = searchText.length();
    // The match is found in the raw text; the text before, in and after it is escaped on its
    // own, so that the marking tags are the only markup a contact text brings into the page.
    return Escape(text.substr(0, position)) + "<HIGHLIGHT>" + Escape(text.substr(position, length)) +
           "</HIGHLIGHT><HIGHLIGHT CLOSE />" + Escape(text.substr(position + length));
}

wxString ContactDetail::GetEncodedAddress(const Core::Contact* contact)
{
    wxString address = contact->GetAddress();
    if (!contact->GetCity().empty())
        address += "," + contact->GetCity();
    if (!contact->GetZipCode().empty())
        address += "," + contact->GetZipCode();
    if (!contact->GetCountry().empty())
        address += "," + contact->GetCountry();
    return EncodeQueryValue(address);
}

wxString ContactDetail::GetMapLink(const wxString& encodedAddress)
{
    const IContactDetailHost* host = IContactDetailHost::Get();
    if (!host)
        return wxString();
    const wxString route = host->GetSellerRouteLink();
    // The user code travels in the query: never to a site reached without TLS.
    const wxURI address(route);
    if (address.GetScheme().Lower() != "https" || !Controls::UrlLauncher::IsWebAddress(route))
    {
        // Without the maker's site (none is set up) the map simply has no link. A site
        // without TLS is told once, not at every contact block drawn. Main thread only.
        static std::set<wxString> told;
        if (address.HasServer() && told.insert(route).second)
            wxLogWarning("The seller-route page '%s' is not an https address: the map gets no link.", route);
        return wxString();
    }
    return route + "?secret=" + EncodeQueryValue(host->GetUserCode()) + "&address=" + encodedAddress;
}

wxString ContactDetail::GetWebLink(const wxString& url)
{
    const wxString text = url.Strip(wxString::both);
    if (text.empty())
        return wxString();
    // A text with "://", or with only letters before its first colon ("javascript:",
    // "file:"), names its scheme; anything else is taken as a bare host.
    wxString scheme;
    if (text.Contains("://"))
        scheme = text.BeforeFirst(':');
    else if (text.Contains(":"))
    {
        const wxString head = text.BeforeFirst(':');
        bool letters = !head.empty();
        for (const wxUniChar c : head)
            letters = letters && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
        if (letters)
            scheme = head;
    }
    const wxString link = scheme.empty() ? "http://" + text : text;
    return Controls::UrlLauncher::IsWebAddress(link) ? link : wxString();
}

wxString ContactDetail::MakeFullContactInformation(const Core::Contact* contact,
                                                   Core::ItemsInGroupsBase::CatalogType type,
                                                   const wxString& searchText)
{
    const wxString data = DataFolder();
    const wxString resources = ResourcesFolder();
    const wxString separator = wxFileName::GetPathSeparator();
    const wxString id = wxString::Format("%lu", static_cast<unsigned long>(contact->GetId()));

    wxString html = wxString("<HTML><BODY BGCOLOR=") + BodyColour + ">";
    html += wxString("<FONT COLOR=") + TextColour + ">";
    html += "<TABLE CELLSPACING=0 CELLPADDING=0 BORDER=0 WIDTH=100%>";
    html += "<TR><TD ROWSPAN = 2 WIDTH=50>";
    html += "<TABLE BORDER=0 CELLSPACING=1 CELLPADDING=1 BGCOLOR=#737373>                    <TR><TD BGCOLOR=#FFFFFF "
            "ALIGN=CENTER><IMG SRC='";
    const wxString logo = data + "maps" + separator + "logo_" + id;
    if (!data.empty() && wxFileName::FileExists(logo))
        html += Escape(logo) + "' /></TD></TR></TABLE></TD>";
    else if (contact->GetType() == Core::Contact::CONTACT_DEALER)
        html += Escape(resources + "rc/img/") + "dealer_98x76.png' /></TD></TR></TABLE></TD>";
    else if (contact->GetType() == Core::Contact::CONTACT_PRIVATE)
        html += Escape(resources + "rc/img/") + "private_person_98x76.png' /></TD></TR></TABLE></TD>";
    else
        html += Escape(resources + "rc/img/") + "noPhoto_98x76.png'/></TD></TR></TABLE></TD>";

    // Upper-cased before escaping: entity names are case-sensitive in the HTML window.
    html += "<TD WIDTH=30></TD><TD VALIGN=middle><B><FONT SIZE=3>" + Highlight(Upper(contact->GetName()), searchText) +
            "</FONT></B></TD>";
    if (type == Core::ItemsInGroupsBase::CATALOG_BIN)
        html += "<TD></TD></TR>";
    else
        html += "<TD ALIGN=right VALIGN=top><CARS/>&nbsp;<CALL/>&nbsp;<EDIT/></TD></TR>";
    const wxDateTime& added = contact->GetDateInsert();
    html += "<TR><TD></TD><TD VALIGN=middle><FONT SIZE=3>" + _("Added") + "&nbsp;" +
            (added.IsValid() ? added.FormatDate() : wxString()) + "</FONT></TD><TD ALIGN=right>";
    html += "</TD></TR></TABLE>";

    html += "<TABLE CELLSPACING=0 CELLPADDING=0 BORDER=0 WIDTH=850>";
    html += SectionHeading(_("Main information"), resources);
    html += MainInformation(*contact, searchText);
    if (!contact->GetInformation().empty())
        html += SectionHeading(_("Additional information"), resources) + "<TR><TD COLSPAN=6>" +
                Highlight(contact->GetInformation(), searchText) + "</TD></TR>";
    html += SectionHeading(_("Map"), resources);
    html += "</TABLE></FONT></BODY></HTML>";

    const wxString address = GetEncodedAddress(contact);
    html += "<TABLE BORDER=0 CELLSPACING=1 CELLPADDING=1 BGCOLOR=#737373><TR><TD BGCOLOR=#FFFFFF ALIGN=CENTER>";
    html += "<A HREF='" + Escape(GetMapLink(address)) + "'>";
    const wxString map = data + "maps" + separator + id + ".png";
    if (!data.empty() && wxFileName::FileExists(map))
        html += wxString::Format("<IMG SRC='%s' />", Escape(map));
    else if (!address.empty() && IContactDetailHost::Get() && !IContactDetailHost::Get()->GetMapServiceUrl().empty())
    {
        const wxString service = IContactDetailHost::Get()->GetMapServiceUrl();
        const wxString picture = service + "/maps/api/staticmap?center=" + address +
                                 "&scale=2&zoom=14&size=410x125&maptype=roadmap&sensor=false&markers=color:blue|" +
                                 address;
        html += "<GOOGLEMAP CONTACT_ID=" + id + " HREF='" + Escape(picture) + "'>";
    }
    html += "</A></TD></TR></TABLE>";
    return html;
}

void ContactDetail::DoButtonAction(Controls::HtmlButtonAction action, wxMouseEvent& event)
{
    const wxEventType mouse = event.GetEventType();
    if (action == Controls::None && mouse != wxEVT_LEFT_UP && mouse != wxEVT_LEFT_DCLICK)
        return;
    wxWindow* parent = GetParent();
    if (!parent || !m_pContact)
        return;
    wxCommandEvent command(wxEVT_NULL, parent->GetId());
    command.SetEventObject(parent);
    // The call record lives on this stack while the event is processed: receivers copy it.
    Core::CallPopUpStruct call;
    switch (action)
    {
    case Controls::Edit:
        command.SetEventType(Controls::wxEVT_MESSAGE_EDIT_CLICK_EVENT);
        command.SetClientData(m_pContact);
        break;
    case Controls::Call:
        call.point = ClientToScreen(event.GetPosition());
        call.phones = Core::Contact::GetAllPhone(m_pContact);
        call.country = m_pContact->GetCountry();
        command.SetEventType(Controls::wxEVT_MESSAGE_CALL_CLICK_EVENT);
        command.SetClientData(&call);
        break;
    case Controls::Cars:
        command.SetEventType(wxEVT_MENU);
        command.SetId(ShowSellerOffersId);
        command.SetClientData(m_pContact);
        break;
    default:
        return;
    }
    parent->GetEventHandler()->ProcessEvent(command);
}

void ContactDetail::DoButtonAction(wxMouseEvent& event)
{
    if (!m_eventHandler)
        return;
    wxCommandEvent command(wxEVT_MENU, event.GetId());
    command.SetEventObject(GetParent());
    command.SetClientData(m_pContact);
    m_eventHandler->ProcessEvent(command);
}

void ContactDetail::OnHtmlLinkClicked(wxHtmlLinkEvent& event)
{
    const wxString href = event.GetLinkInfo().GetHref();
    const wxString scheme = href.BeforeFirst(':').Lower();
    if (!href.Contains(":"))
        wxLogWarning("The contact page's link '%s' is not opened.", Controls::UrlLauncher::Shown(href));
    else if (scheme == "http" || scheme == "https")
        Controls::UrlLauncher::Open(href);
    else if (scheme == "mailto")
        Controls::UrlLauncher::OpenMail(href);
    else if (scheme == "callto")
        Controls::UrlLauncher::OpenCall(href);
    else
        wxLogWarning("The contact page's link '%s' is not opened.", Controls::UrlLauncher::Shown(href));
}

} // namespace Dravnel::UI
