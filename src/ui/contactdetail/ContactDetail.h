#pragma once

#include "data/ItemsInGroupsBase.h"
#include "ui/controls/ExtendedHtmlWindows.h"

class wxHtmlLinkEvent;

namespace Dravnel::Core
{
class Contact;
} // namespace Dravnel::Core

namespace Dravnel::UI
{

/// The HTML page of one seller's contact: picture, name with the buttons for the seller's
/// cars, a call and editing, the date added, the addresses, phones and messengers in two
/// columns, the additional information and a map of the address linked to the maker's
/// seller-route page. Search words are marked. Every text of the contact comes from
/// scraped offers and is escaped before it goes into the page; links are written only for
/// the schemes the page itself uses. The map picture and links come through
/// `IContactDetailHost`. Main thread only.
class ContactDetail : public Controls::ExtendedHtmlWindows
{
public:
    /// Window style: scroll bars when needed, no text selection.
    static constexpr long PageStyle = 12;

    explicit ContactDetail(wxWindow* parent);

    /// The list the page is shown for; the recycle bin (2) shows no buttons. Takes effect
    /// at the next SetContact.
    void SetType(Core::ItemsInGroupsBase::CatalogType type) { m_catalogType = type; }
    Core::ItemsInGroupsBase::CatalogType GetType() const { return m_catalogType; }
    /// Shows the contact (not owned; valid until the next call) with the search text
    /// marked. Null empties a shown page and leaves a hidden one as it is.
    void SetContact(Core::Contact* contact, const wxString& searchText);
    Core::Contact* GetContact() const { return m_pContact; }

    /// The page of the contact.
    static wxString MakeFullContactInformation(const Core::Contact* contact, Core::ItemsInGroupsBase::CatalogType type,
                                               const wxString& searchText);
    /// The text, HTML-escaped, with the first case-blind match of the search text framed
    /// by the marking tags.
    static wxString Highlight(const wxString& text, const wxString& searchText);
    /// The address of the map: address, city, zip code and country code joined with ","
    /// and percent-encoded for a query value.
    static wxString GetEncodedAddress(const Core::Contact* contact);
    /// The seller-route link of the map; empty when the site is not an https address.
    static wxString GetMapLink(const wxString& encodedAddress);
    /// The address a URL entry links to: the URL for http or https, "http://" before a bare
    /// host; empty for any other scheme (the entry is then plain text).
    static wxString GetWebLink(const wxString& url);

    void DoButtonAction(Controls::HtmlButtonAction action, wxMouseEvent& event) override;
    void DoButtonAction(wxMouseEvent& event) override;

    /// The page text last built.
    const wxString& GetHtml() const { return m_html; }

private:
    void OnHtmlLinkClicked(wxHtmlLinkEvent& event);

    Core::ItemsInGroupsBase::CatalogType m_catalogType = Core::ItemsInGroupsBase::CATALOG_CRITERIA;
    Core::Contact* m_pContact = nullptr; // not owned: the list or the screen owns it
    wxString m_html;

    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI
