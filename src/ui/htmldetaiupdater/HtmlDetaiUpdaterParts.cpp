/*
 * Fills the detail and print page templates with the data of one offer, swapping markers for text
 * or cutting the sections that stay empty. The main, comfort, security and further-data parts walk
 * the same detail items and pick theirs by area number. The table parts gather parallel label and
 * value arrays and hand them to GetTablesRow, which writes them as HTML, so texts from the offer
 * are escaped when they are added. The seller comes from the stored contact or, for the address
 * block, from detail lines picked by map type. The page string is changed in place throughout.
 */
#include "configuration/UserConfig.h"
#include "data/ArraySortedInt.h"
#include "data/CatalogItem.h"
#include "data/CatalogItemImages.h"
#include "data/Contact.h"
#include "data/DetailInfo.h"
#include "data/ExchangeRateInfo.h"
#include "data/WebSite.h"
#include "ui/htmldetaiupdater/HtmlDetaiUpdater.h"
#include "ui/htmldetaiupdater/HtmlPageText.h"
#include "ui/htmldetaiupdater/IHtmlDetailHost.h"

#include <Poco/Exception.h>
#include <Poco/URI.h>
#include <wx/intl.h>
#include <wx/log.h>

namespace Dravnel::UI
{

namespace
{

const char* const kLinkedPicture = "<a href='pictures'><img src=\"1\" /></a>";
const char* const kPlainPicture = "<img src=\"1\" />";

/// Replaces the first occurrence of the marker by page text, escaped for where the marker
/// stands: inside a tag (the price tag's label) the marks go, in the page's text they show.
void ReplaceText(wxString& html, const wxString& marker, const wxString& text)
{
    const size_t at = html.find(marker);
    if (at == wxString::npos)
        return;
    const size_t tagOpen = html.rfind('<', at);
    const size_t tagClose = html.rfind('>', at);
    // The marker is inside a tag when the last '<' before it has no '>' after it. In "<b>*Item_5*"
    // the tag is closed and the marker is page text; in "<PRICE LABEL='*Item_5*'" it is still
    // open.
    const bool insideTag = tagOpen != wxString::npos && (tagClose == wxString::npos || tagClose < tagOpen);
    html.replace(at, marker.length(), insideTag ? HtmlPageText::EscapePlain(text) : HtmlPageText::Escape(text));
}

/// Replaces the first occurrence of the marker by HTML written as it is.
void ReplaceHtml(wxString& html, const wxString& marker, const wxString& replacement)
{
    html.Replace(marker, replacement, false);
}

wxString ValueMarker(int type) { return wxString::Format("*Item_%d*", type); }

// The spelling has to match the marker in the templates; changed here alone, the labels would no
// longer be replaced.
wxString LabelMarker(int type) { return wxString::Format("*Lable_%d*", type); }

bool ReadsNonZero(const wxString& text)
{
    // The whole text must be a number: "1" and "-1" count, while "", "0", "1.5" and "yes" do not.
    long number = 0;
    return text.ToLong(&number, 10) && number != 0;
}

wxString Caption(int type, const wxArrayString& words)
{
    return Core::Parameter::GetText(static_cast<Core::Parameter::CarsModelType>(type), words);
}

wxString PictureTag(const wxString& url) { return "<img src='" + url + "' />"; }

/// The linked picture placeholder when the template has one, otherwise the plain one.
void ReplacePicture(wxString& html, const wxString& tag)
{
    // The linked placeholder contains the plain one, so it must be tried first. Replacing it whole
    // also drops the link to the photo viewer, which a stand-alone notice picture does not need.
    if (html.find(kLinkedPicture) != wxString::npos)
        ReplaceHtml(html, kLinkedPicture, tag);
    else
        ReplaceHtml(html, kPlainPicture, tag);
}

/// The host part of a web address; empty when the address does not read as a URI.
wxString HostOf(const wxString& address)
{
    try
    {
        const Poco::URI uri(std::string(address.utf8_str()));
        return wxString::FromUTF8(uri.getHost());
    }
    catch (const Poco::Exception& e)
    {
        // A bad address must not stop the page from being filled; it is logged, and the website
        // marker then becomes empty text.
        wxLogWarning("Cannot read the offer address '%s' as a URI: %s", address, wxString::FromUTF8(e.displayText()));
        return wxString();
    }
}

/// The comfort and security tables: one algorithm over an area and a display order.
struct TableSection
{
    int area;
    void (*order)(wxArrayInt&);
    // The table rows replace this marker. The section marker below stands twice, around the whole
    // part, which is cut when no row is left.
    const char* insertion;
    const char* section;
    // Used as a log format with the model type as its one argument, so it needs exactly one %d.
    const char* missingType;
};

// Rows follow the display order and not the order of the items: every type in the order list owns
// the slot of the same index in both arrays. Items without a model type are appended behind the
// slots, which leaves the slot indexes unchanged.
void FillTablePart(wxString& html, const Core::CatalogItem* offer, const wxArrayString& words, const TableSection& part)
{
    wxArrayInt order;
    part.order(order);
    wxArrayString labels, values;
    // With an order of three types, slots 0 to 2 exist from the start, empty, and the first item
    // of type 0 becomes entry 3. If a type occurs twice, the later item can overwrite the earlier
    // one.
    labels.Add(wxString(), order.GetCount());
    values.Add(wxString(), order.GetCount());
    const Core::DetailInfoItems& items = offer->GetDetailInfo()->GetItems();
    for (size_t i = 0; i < items.GetCount(); ++i)
    {
        const Core::DetailInfoItem* item = items[i];
        if (item->GetArea() != part.area)
            continue;
        const int type = item->GetModelType();
        const bool checkBox = item->GetUIType() == Core::ParameterUI::UI_CHECKBOX;
        if (type == 0)
        {
            labels.Add(checkBox ? wxString() : HtmlPageText::Escape(item->GetName()));
            values.Add(checkBox ? HtmlPageText::Escape(item->GetName()) : HtmlPageText::Escape(item->GetValueLabel()));
            continue;
        }
        const int slot = order.Index(type);
        if (slot == wxNOT_FOUND)
        {
            wxLogError(part.missingType, type);
            continue;
        }
        if (checkBox)
        {
            // A ticked box shows its caption as the value, without a label. An unticked one leaves
            // its slot as it was, and empty slots are dropped below.
            if (ReadsNonZero(item->GetValueText()))
                values[slot] = Caption(type, words);
            continue;
        }
        labels[slot] = Caption(type, words);
        values[slot] = HtmlPageText::Escape(item->GetValueLabel());
    }
    // Walks backwards because a removal shifts the entries behind it, and those are already
    // checked. Label and value go together, or later pairs would no longer match. An empty label
    // alone is no reason to drop a row, since ticked boxes have none.
    for (size_t i = values.GetCount(); i-- > 0;)
        if (values[i].empty())
        {
            labels.RemoveAt(i);
            values.RemoveAt(i);
        }
    if (values.IsEmpty())
        HtmlDetaiUpdater::RemoveTextFromItemHtml(html, part.section);
    else
        ReplaceHtml(html, part.insertion, HtmlDetaiUpdater::GetTablesRow(labels, values));
}

wxString HostLanguage()
{
    const IHtmlDetailHost* host = IHtmlDetailHost::Get();
    const wxString lang = host ? host->GetISOLang() : wxString("en");
    // The code names a picture file: only the three known ones reach a path.
    return lang == "de" || lang == "ru" ? lang : wxString("en");
}

/// The seller's data as the address block shows it: from the stored contact or from the
/// detail lines. Texts are page text, not yet escaped.
struct SellerBlock
{
    // Stays -1 when no detail line states the kind, or when one gives a number other than 0 or 1.
    int kind = -1;
    wxString name;
    wxString zipCode;
    wxString city;
    wxString country;
    wxString phone;
    wxString mobile;
    wxString fax;
    wxString url;
    wxString mail;
};

wxString KindLine(int kind)
{
    if (kind == Core::Contact::CONTACT_DEALER)
        return "<img src=\"" + HtmlPageText::PictureUrl("rc/img/dealer_small.png") + "\"></img>&nbsp;" +
               _("Car dealer");
    if (kind == Core::Contact::CONTACT_PRIVATE)
        return "<img src=\"" + HtmlPageText::PictureUrl("rc/img/private_small.png") + "\"></img>&nbsp;" +
               _("Private person");
    return wxString();
}

/// Zip code, city and country as one line of page text.
wxString AddressLine(const wxString& zipCode, const wxString& city, const wxString& country)
{
    // With all three parts the line reads "12345, Town, Land". The comma after the zip code is
    // written just when a city or country follows it.
    wxString line;
    if (!zipCode.empty())
    {
        line = zipCode;
        if (!city.empty() || !country.empty())
            line += ", ";
    }
    if (!city.empty() && !country.empty())
        line += city + ", " + country;
    else if (!city.empty() || !country.empty())
        line += city + " " + country;
    return line;
}

// Detail lines may carry several numbers separated by commas; "111, 222" gives "111", and a text
// without a comma is returned whole.
wxString FirstNumber(const wxString& numbers) { return numbers.BeforeFirst(','); }

// The map type, not the model type, says which field a line fills. Country and city take the
// readable label, the other texts the raw value. When a map type repeats, the last line wins.
SellerBlock SellerFromItems(const Core::DetailInfoItems& items)
{
    SellerBlock seller;
    for (size_t i = 0; i < items.GetCount(); ++i)
    {
        const Core::DetailInfoItem* item = items[i];
        const wxString& text = item->GetValueText();
        switch (item->GetMapType())
        {
        case 1:
        {
            long number = 0;
            // Text that is not a number counts as 0 and so still gives a kind, whereas a number
            // such as 7 gives -1 and no kind line.
            if (!text.ToLong(&number, 10))
                number = 0;
            seller.kind = number == 0 || number == 1 ? static_cast<int>(number) : -1;
            break;
        }
        case 2:
            seller.name = text;
            break;
        case 3:
            seller.country = item->GetValueLabel();
            break;
        case 5:
            seller.zipCode = text;
            break;
        case 6:
            seller.city = item->GetValueLabel();
            break;
        case 7:
            seller.phone = text;
            break;
        case 9:
            seller.mobile = text;
            break;
        case 11:
            seller.fax = text;
            break;
        case 13:
            seller.url = text;
            break;
        case 14:
            seller.mail = text;
            break;
        default:
            break;
        }
    }
    return seller;
}

wxString Spacer(int height, const char* quote)
{
    return wxString::Format("<IMG SRC=%s%s%s HEIGHT=%d WIDTH=1>", quote, HtmlPageText::PictureUrl("rc/img/point.gif"),
                            quote, height);
}

/// The framed box of a seller that is a stored contact.
wxString StoredContactBlock(const Core::Contact& contact)
{
    // Lengths and the emptiness test use the text without its marks, so marked search words do not
    // make the box taller.
    const wxString name = HtmlPageText::StripMarks(contact.GetName());
    const wxString address =
        HtmlPageText::StripMarks(AddressLine(contact.GetZipCode(), contact.GetCity(), contact.GetCountryName()));
    const wxString point = HtmlPageText::PictureUrl("rc/img/point.gif");
    const wxString edge = "<table border=0 cellspacing=0 cellpadding=0><tr><td bgcolor=#B8C2CE>";

    // Adds up the height of the side edges, which do not grow with the rows by themselves; a new
    // row must add its share here. A name of 20 characters, an address of 30 and one phone number
    // give 70 + 40 + 30 + 21 = 161. A name of 60 characters adds 45 in place of 40.
    int height = 70;
    wxString rows;
    rows << "<tr><td>" << Spacer(30, "\"") << "</td><td colspan=6><b>" << KindLine(contact.GetType())
         << "</b></td><td align=right valign=top><img src=\"" << HtmlPageText::PictureUrl("rc/img/added.gif")
         << "\"></td></tr>";
    if (!name.empty())
    {
        height += 40;
        if (name.length() > 56)
            height += 5 * (static_cast<int>(name.length()) / 23 - 1);
        rows << "<tr><td>" << Spacer(40, "\"") << "</td><td colspan=7><b>"
             << HtmlPageText::EscapePlain(contact.GetName()) << "</b></td></tr>";
    }
    if (!address.empty())
    {
        height += 25 + 5 * (static_cast<int>(address.length()) / 23);
        rows << "<tr><td>" << Spacer(25, "\"") << "</td><td colspan=7>"
             << HtmlPageText::Escape(AddressLine(contact.GetZipCode(), contact.GetCity(), contact.GetCountryName()))
             << "</td></tr>";
    }
    const std::pair<wxString, wxString> numbers[] = {
        {_("Phone"), contact.GetPhone1()}, {_("Mob."), contact.GetMobile1()}, {_("Fax"), contact.GetFax1()}};
    for (const auto& number : numbers)
    {
        if (number.second.empty())
            continue;
        height += 21;
        rows << "<tr><td>" << Spacer(21, "\"") << "</td><td width=20 colspan=2>" << number.first
             << ":</td><td colspan=5>" << HtmlPageText::Escape(HtmlPageText::FormatPhone(number.second))
             << "</td></tr>";
    }
    rows << "<tr><td>" << Spacer(30, "\"") << "</td><td colspan=7 align=center valign=bottom><BUTTON LABEL=\""
         << _("All cars of this seller") << "\" ID=2201 background=#E3E3E3 WIDTH=160 /></td></tr>";

    wxString box;
    box << "<font face=\"Arial\" color=#4e4e4e size=3><table width=170 border=0 cellspacing=0 cellpadding=0>"
        << "<tr><td width=10><img src=\"" << HtmlPageText::PictureUrl("rc/img/lr0.gif") << "\"></td>"
        << "<td bgcolor=#E3E3E3 valign=top>" << edge << "<IMG SRC=\"" << point
        << "\" WIDTH=1 HEIGHT=1></td></tr></table></td>"
        << "<td width=10><img src=\"" << HtmlPageText::PictureUrl("rc/img/rr0.gif") << "\"></td></tr>"
        << "<tr><td bgcolor=#E3E3E3 align=left>" << edge << "<IMG SRC=\"" << point
        << "\" WIDTH=1 HEIGHT=$height$></td></tr></table></td>"
        << "<td bgcolor=#E3E3E3><table width=100% border=0 cellspacing=0 cellpadding=0>" << rows << "</table></td>"
        << "<td bgcolor=#E3E3E3 align=right>" << edge << "<IMG SRC=\"" << point << "\" WIDHT=1 HEIGHT=" << height
        << "></td></tr></table></td></tr>"
        << "<tr><td><img src=\"" << HtmlPageText::PictureUrl("rc/img/lr1.gif") << "\"></td>"
        << "<td bgcolor=#E3E3E3 valign=bottom>" << edge << "<IMG SRC=\"" << point
        << "\" WIDTH=1 HEIGHT=1></td></tr></table></td>"
        << "<td><img src=\"" << HtmlPageText::PictureUrl("rc/img/rr1.gif") << "\"></td></tr>"
        << "</table></font>";
    // The left edge was written with this token and gets the same total as the right edge, which
    // took the number directly. Both must agree for the frame to close evenly.
    box.Replace("$height$", wxString::Format("%d", height));
    return box;
}

/// The plain table of a seller known only from the offer's detail lines.
wxString DetailSellerBlock(const SellerBlock& seller)
{
    wxString block = "<font face=\"Arial\" color=#4e4e4e size=3><table width=170 border=0 cellspacing=0 cellpadding=0>";
    block << "<tr><td>" << Spacer(30, "'") << "</td><td colspan=5><b>" << KindLine(seller.kind) << "</b></td></tr>";
    if (!seller.name.empty())
        block << "<tr><td>" << Spacer(30, "'") << "</td><td colspan=5><b>" << HtmlPageText::EscapePlain(seller.name)
              << "</b></td></tr>";
    const wxString address = AddressLine(seller.zipCode, seller.city, seller.country);
    if (!address.empty())
        block << "<tr><td>" << Spacer(25, "'") << "</td><td colspan=5>" << HtmlPageText::Escape(address)
              << "</td></tr>";
    const std::pair<wxString, wxString> numbers[] = {
        {_("Phone"), seller.phone}, {_("Mobile phone"), seller.mobile}, {_("Fax"), seller.fax}};
    // Unlike a stored contact, a number from the detail lines may be a list, so it is cut to its
    // first entry before formatting.
    for (const auto& number : numbers)
        if (!number.second.empty())
            block << "<tr><td>" << Spacer(21, "'") << "</td><td width=20>" << number.first << ":</td><td colspan=4>"
                  << HtmlPageText::Escape(HtmlPageText::FormatPhone(FirstNumber(number.second))) << "</td></tr>";
    // The button appears when there is at least one way to reach the seller; a name or postal
    // address alone is not enough.
    if (!seller.phone.empty() || !seller.mobile.empty() || !seller.fax.empty() || !seller.mail.empty() ||
        !seller.url.empty())
        block << "<tr><td>" << Spacer(40, "'") << "</td><td align=center colspan=5><BUTTON LABEL=\""
              << _("Add to contacts") << "\" background=#F5F6F8 ID=2101 WIDTH=160 /></td></tr>";
    return block + "</table></font>";
}

/// Label and value pairs of page text: the pairs with a value are kept, escaped.
void AddPair(wxArrayString& labels, wxArrayString& values, const wxString& label, const wxString& value)
{
    if (value.empty())
        return;
    labels.Add(label);
    values.Add(HtmlPageText::Escape(value));
}

// An empty number stays empty instead of going through FormatPhone, so that AddPair sees it as
// empty and drops the pair.
wxString FormattedPhone(const wxString& number) { return number.empty() ? number : HtmlPageText::FormatPhone(number); }

} // namespace

void HtmlDetaiUpdater::FillMainPart(wxString& html, const Core::CatalogItem* offer, const wxArrayString& words)
{
    // Starts with all model types of the main part. An item that fills its place takes its type
    // off the list, and the rows of the types left over are cut after the loop. In the switch,
    // "break" therefore means filled, and "continue" means that the row is not counted as filled.
    Core::ArraySortedInt pending(CompareInt);
    InitMainPartModelType(pending);
    wxString extraRows;
    const Core::DetailInfoItems& items = offer->GetDetailInfo()->GetItems();
    for (size_t i = 0; i < items.GetCount(); ++i)
    {
        const Core::DetailInfoItem* item = items[i];
        if (item->GetArea() != 1)
            continue;
        const int type = item->GetModelType();
        switch (type)
        {
        case 0:
            extraRows << "<tr><td><img src='" << HtmlPageText::PictureUrl("rc/img/point.gif") << "' width=20 height=5>"
                      << HtmlPageText::Escape(item->GetUIType() == Core::ParameterUI::UI_CHECKBOX
                                                  ? item->GetName()
                                                  : item->GetValueLabel())
                      << "</td></tr>";
            continue;
        case 1:
        case 2:
        case 3:
            // Titles are upper-cased before escaping, so entities keep their case.
            ReplaceText(html, ValueMarker(type), item->GetValueLabel().Upper());
            break;
        case 5:
            ReplaceText(html, ValueMarker(type), item->GetValueLabel());
            break;
        case 13:
            // This text depends on the VAT state of the offer and not on the item. Without VAT the
            // marker becomes empty, yet the type counts as filled and its row stays.
            ReplaceHtml(html, ValueMarker(type), offer->GetVAT() == 1 ? _("VAT reclaimable") : wxString());
            break;
        case 22:
            ReplaceHtml(html, ValueMarker(type), item->GetValueText() == "1" ? _("Vehicle accident") : wxString());
            break;
        default:
            if (item->GetUIType() == Core::ParameterUI::UI_CHECKBOX)
            {
                // Leaves the type pending, so an unticked box loses its whole row instead of
                // showing a raw marker.
                if (!ReadsNonZero(item->GetValueText()))
                    continue;
                ReplaceHtml(html, ValueMarker(type), Caption(type, words));
            }
            else
            {
                if (item->GetUIType() == Core::ParameterUI::UI_COMBOBOX)
                    ReplaceHtml(html, LabelMarker(type), Caption(type, words));
                ReplaceText(html, ValueMarker(type), item->GetValueLabel());
            }
            break;
        }
        pending.Remove(type);
    }
    ReplaceHtml(html, "<!--main andin-->", extraRows);
    for (const int type : pending)
        RemoveTextFromItemHtml(html, wxString::Format("<!--%d-->", type));

    Core::CatalogItemImages* images = offer->GetImageList();
    // Either of the two bits is enough, and this state outranks "sold" and any stored photo. The
    // linked placeholder is replaced whole, so the notice picture does not lead to the photo
    // viewer.
    if (offer->GetProgressStateId() & 0x30)
    {
        if (html.find(kLinkedPicture) != wxString::npos)
            ReplaceHtml(html, kLinkedPicture, PictureTag(HtmlPageText::PictureUrl("rc/img/noCar_256x182.png")));
        else
            ReplaceHtml(html, kPlainPicture, PictureTag(HtmlPageText::PictureUrl("rc/img/noPhoto_256x182.png")));
    }
    else if (offer->GetStateId() == Core::CatalogItem::COMMERCE_STATE_SOLD)
        ReplacePicture(html, PictureTag(HtmlPageText::PictureUrl("rc/img/sold_" + HostLanguage() + "_256x182.png")));
    else
    {
        const wxString photo =
            images ? images->GetDefaultImage(Core::CatalogItemImages::IMAGE_MEDIUM, false) : wxString();
        // The notice picture replaces the link together with the placeholder. A real photo
        // replaces just the inner image tag, which is the same text in both placeholders, so in a
        // linked template the link to the photo viewer stays around it.
        if (photo.empty())
            ReplacePicture(html, PictureTag(HtmlPageText::PictureUrl("rc/img/noPhoto_256x182.png")));
        else
            ReplaceHtml(html, kPlainPicture, PictureTag(HtmlPageText::FileUrl(photo)));
    }

    // The photo viewer shows each photo's largest file: a photo whose full size never
    // arrived is one of the offer's photos all the same.
    wxArrayString photos;
    if (images)
        images->FillArrayOfLargestImages(photos);
    // With no photo to show, the icon and the link to the viewer are removed. The search text must
    // match the page exactly, including the picture URL and the translated caption; otherwise
    // nothing changes.
    if (photos.IsEmpty())
        ReplaceHtml(html,
                    "<img src='" + HtmlPageText::PictureUrl("rc/img/photo_icon.png") +
                        "'></img></td><td><a href='pictures'>" + _("All car photos") + "</a>",
                    wxString());

    const IHtmlDetailHost* host = IHtmlDetailHost::Get();
    const Core::WebSite* site = host ? host->FindSiteByPageId(offer->GetPageID()) : nullptr;
    // Prefers the name of the known site; without a host object or a matching site, the host part
    // of the offer's address is shown.
    ReplaceHtml(html, "<!--website-->",
                HtmlPageText::EscapePlain(site ? site->GetName() : HostOf(offer->GetDetailUrls())));

    // Level 2 and level 0 each swap the label colour for their own; other levels keep the one in
    // the template.
    if (offer->GetPriceLevel() == 2)
        ReplaceHtml(html, "<PRICE LABELCOLOR='#6a809b'", "<PRICE LABELCOLOR='#b90009'");
    else if (offer->GetPriceLevel() == 0)
        ReplaceHtml(html, "<PRICE LABELCOLOR='#6a809b'", "<PRICE LABELCOLOR='#347130'");
    // Has to follow the colour change: it puts ISLONG directly behind "<PRICE ", and the search
    // text "<PRICE LABELCOLOR=" would no longer be found after that. Just the first price tag is
    // changed.
    if (Core::ExchangeRateInfo::GetInstance()->GetSystemCurrency() == 802)
        ReplaceHtml(html, "<PRICE ", "<PRICE ISLONG ");
}

void HtmlDetaiUpdater::FillComfortPart(wxString& html, const Core::CatalogItem* offer, const wxArrayString& words)
{
    static const TableSection comfort{2, InitTemplateComfortPartModelType, "<!--comfort side-->", "<!--comfort-->",
                                      "Cannot find model type %d in modelTypes for Comfort"};
    FillTablePart(html, offer, words, comfort);
}

void HtmlDetaiUpdater::FillSecurityPart(wxString& html, const Core::CatalogItem* offer, const wxArrayString& words)
{
    static const TableSection security{4, InitTemplateSecurityPartModelType, "<!--security side-->", "<!--security-->",
                                       "Cannot find model type %d in modelTypes for Security"};
    FillTablePart(html, offer, words, security);
}

void HtmlDetaiUpdater::FillOthersPart(wxString& html, const Core::CatalogItem* offer, const wxArrayString& /*words*/)
{
    const Core::DetailInfo* detail = offer->GetDetailInfo();
    wxArrayString labels, values;
    const Core::DetailInfoItems& items = detail->GetItems();
    for (size_t i = 0; i < items.GetCount(); ++i)
    {
        const Core::DetailInfoItem* item = items[i];
        if (item->GetArea() != 5)
            continue;
        // A check box has nothing to show but its name, which goes into the value column with an
        // empty label.
        if (item->GetUIType() == Core::ParameterUI::UI_CHECKBOX)
        {
            labels.Add(wxString());
            values.Add(HtmlPageText::Escape(item->GetName()));
        }
        else
        {
            labels.Add(HtmlPageText::Escape(item->GetName()));
            values.Add(HtmlPageText::Escape(
                item->GetUIType() == Core::ParameterUI::UI_COMBOBOX ? item->GetValueLabel() : item->GetValueText()));
        }
    }
    if (values.IsEmpty())
        RemoveTextFromItemHtml(html, "<!--others-->");
    else
        ReplaceHtml(html, "<!--other side-->", GetTablesRow(labels, values));

    const Core::ExtendedData* description = detail->GetExtendedItem("Description");
    // Without a description the whole section goes, and the translation links below are not needed
    // either.
    if (!description || description->GetText().empty())
    {
        RemoveTextFromItemHtml(html, "<!--sellerInfo-->");
        return;
    }
    const IHtmlDetailHost* host = IHtmlDetailHost::Get();
    const int language = host ? host->GetServerLanguge() : 2;
    // Translations are stored per language number, so language 2 looks for "Description_2"; 2 is
    // also used when there is no host object.
    const Core::ExtendedData* translation = detail->GetExtendedItem(wxString::Format("Description_%d", language));
    wxString shown = description->GetText();
    wxString links;
    // The order of the cases matters. A description already in the wanted language needs no links;
    // next comes the wish to see the original, even if a translation is stored; then the stored
    // translation is shown. Otherwise the original text appears with a link to translate it.
    if (description->GetLanguage() == language)
        links = wxString();
    else if (detail->ShowOriginalDescription())
        links << "<b>" << _("Original") << "</b> <a href='translate'>" << _("Translate") << "</a>";
    else if (translation)
    {
        shown = translation->GetText();
        links << "<a href='originalDescription'>" << _("Original") << "</a> <b>" << _("Translate") << "</b>";
    }
    else
        links << "<a href='translate'>" << _("Translate") << "</a>";
    ReplaceHtml(html, "<!--description translate-->", links);
    ReplaceHtml(html, "<!--description-->", HtmlPageText::EscapeLines(shown));
}

void HtmlDetaiUpdater::FillAddressPart(wxString& html, const Core::CatalogItem* offer, const wxArrayString& /*words*/)
{
    // Spares building the seller block for a template that has no place for it.
    if (html.find("<!--address-->") == wxString::npos)
        return;
    const Core::DetailInfo* detail = offer->GetDetailInfo();
    wxString block;
    // Both the id and the loaded contact are required; if either is missing, the seller is put
    // together from the detail lines.
    if (offer->GetContactId() != 0 && detail->GetContact())
        block = StoredContactBlock(*detail->GetContact());
    else
        block = DetailSellerBlock(SellerFromItems(detail->GetItems()));
    ReplaceHtml(html, "<!--address-->", block);
}

void HtmlDetaiUpdater::FillSellerInfo(wxString& html, const Core::CatalogItem* offer, int mode,
                                      const wxArrayString& /*words*/)
{
    wxArrayString labels, values;
    if (mode == 0)
    {
        RemoveTextFromItemHtml(html, "<!--seller-->");
        return;
    }
    if (mode == 1)
    {
        const Core::Contact* contact = offer->GetDetailInfo()->GetContact();
        // Without a contact both arrays stay empty, and the marker is replaced by whatever
        // GetTablesRow returns for no pairs; the section itself is not cut as in mode 0.
        if (contact)
        {
            // The kind of seller serves as the label of the name, and a contact that is not a
            // dealer is labelled as a private person.
            AddPair(labels, values,
                    contact->GetType() == Core::Contact::CONTACT_DEALER ? _("Car dealer") : _("Private person"),
                    contact->GetName());
            AddPair(labels, values, _("Country"), contact->GetCountryName());
            AddPair(labels, values, _("State"), contact->GetState());
            AddPair(labels, values, _("Zip"), contact->GetZipCode());
            AddPair(labels, values, _("City"), contact->GetCity());
            AddPair(labels, values, _("Street"), contact->GetStreet());
            AddPair(labels, values, _("Address"), contact->GetAddress());
            AddPair(labels, values, _("Phone"), FormattedPhone(contact->GetPhone1()));
            AddPair(labels, values, _("Phone"), FormattedPhone(contact->GetPhone2()));
            AddPair(labels, values, _("Phone mob"), FormattedPhone(contact->GetMobile1()));
            AddPair(labels, values, _("Phone mob"), FormattedPhone(contact->GetMobile2()));
            AddPair(labels, values, _("Fax"), FormattedPhone(contact->GetFax1()));
            AddPair(labels, values, _("Fax"), FormattedPhone(contact->GetFax2()));
            AddPair(labels, values, _("URL"), contact->GetUrl());
            AddPair(labels, values, _("E-mail"), contact->GetMail());
            AddPair(labels, values, _("Skype"), contact->GetSkype());
            AddPair(labels, values, _("AOL"), contact->GetAol());
            AddPair(labels, values, _("MSN"), contact->GetMsn());
            AddPair(labels, values, _("ICQ"), contact->GetIcq());
        }
    }
    else if (mode == 2)
    {
        const Configuration::UserConfig* user = Configuration::UserConfig::GetInstance();
        AddPair(labels, values, _("Name"), user->GetName());
        AddPair(labels, values, _("Country"), user->GetCountry());
        AddPair(labels, values, _("City"), user->GetCity());
        AddPair(labels, values, _("Zip"), user->GetZipCode());
        AddPair(labels, values, _("Address"), user->GetAddress());
        AddPair(labels, values, _("Phone"), user->GetPhone());
        AddPair(labels, values, _("Email"), user->GetEmail());
    }
    else
        return;
    // AddPair skipped the empty fields and escaped the others, so the arrays have equal length and
    // can be written as HTML.
    ReplaceHtml(html, "<!--seller side-->", GetTablesRow(labels, values));
}

} // namespace Dravnel::UI
