/*
 * Splits templates into bracket parts once, at construction, and later fills them from a
 * collection of names and values. Each formatting call walks the collection first, gathering a
 * text per item in a local map, and only then changes the address and the collection. The address
 * path escapes what it inserts and takes the used names out of the collection; the parameter and
 * cookie path inserts raw values and puts one joined pair back. A collection that goes through
 * FormatUrl first therefore no longer holds the address's names when FormatGetPost reads it.
 */
#include "data/UrlFormatter.h"

#include <Poco/Net/NameValueCollection.h>
#include <Poco/URI.h>
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

// Parsing and filling share these markers, so the placeholder rebuilt from an item's name is
// exactly the text the parser found in the part.
const wxString NAME_OPEN = "[\"";
const wxString VALUE_OPEN = "[v:\"";
const wxString MARKER_CLOSE = "\"]";

wxString NameTag(const wxString& name) { return NAME_OPEN + name + MARKER_CLOSE; }
wxString ValuePlaceholder(const wxString& name) { return VALUE_OPEN + name + MARKER_CLOSE; }

// Bytes that are not valid UTF-8 give an empty string. ReadName refuses empty names, so a pair
// with such a name matches no item.
wxString FromUtf8(const std::string& bytes) { return wxString::FromUTF8(bytes.data(), bytes.size()); }
std::string Utf8Bytes(const wxString& text)
{
    const wxScopedCharBuffer buffer = text.utf8_str();
    return std::string(buffer.data(), buffer.length());
}

// Everything but the unreserved characters of RFC 3986 is escaped, so a value stays one opaque
// unit of the address whatever it holds ("&", "=", "#", "+", "%", "/", "[", ...).
wxString EncodeForUrl(const std::string& bytes)
{
    std::string encoded;
    Poco::URI::encode(bytes, "!#$&'()*+,/:;=?@[]", encoded);
    return wxString::FromUTF8(encoded.data(), encoded.size());
}

// The accumulated texts of one formatting call, by item.
using Accumulated = std::unordered_map<const UrlTemplateItem*, wxString>;

const UrlTemplateItem* FindItem(const UrlTemplateItems& items, const wxString& name)
{
    const auto found = items.find(name);
    return found == items.end() ? nullptr : found->second.get();
}

// Takes the separator after the last copy off a joined text: with a cut of 1, "a=1&a=2&" becomes
// "a=1&a=2". A text shorter than the cut is returned whole.
wxString DropCut(const wxString& text, size_t cut)
{
    if (cut == 0 || text.length() < cut)
        return text;
    return text.Left(text.length() - cut);
}

// Reads the name that follows `open` at `start` up to the next closing marker. Logs and
// gives false when there is none or the name is empty.
bool ReadName(const wxString& templateText, const wxString& part, size_t start, size_t openLength, wxString& name)
{
    // For ["id"] with start 0 and an opening of 2 characters, the closing marker is found at 4 and
    // the name is the 2 characters from position 2.
    const size_t close = part.find(MARKER_CLOSE, start + openLength);
    if (close == wxString::npos)
    {
        wxLogError("Template: '%s' contains error, part '%s' must contain name.", templateText, part);
        return false;
    }
    name = part.Mid(start + openLength, close - start - openLength);
    if (name.empty())
    {
        wxLogError("Template: '%s' contains empty name for error part '%s'.", templateText, part);
        return false;
    }
    return true;
}

// Makes the item of one part; false after logging when the part is malformed.
bool AddPartItem(const wxString& templateText, const wxString& part, UrlTemplateItems& items)
{
    wxString name;
    const size_t nameOpen = part.find(NAME_OPEN);
    const size_t valueOpen = part.find(VALUE_OPEN);
    // The markers decide the kind: a name alone makes a name tag, both make a named group, and a
    // value alone makes a single value or a value group.
    if (nameOpen != wxString::npos)
    {
        if (!ReadName(templateText, part, nameOpen, NAME_OPEN.length(), name))
            return false;
        if (valueOpen == wxString::npos)
        {
            auto item = std::make_unique<UrlTemplateItem>();
            item->SetNameTagPart(part);
            items[name] = std::move(item);
            return true;
        }
        if (part.find('(') == wxString::npos)
        {
            wxLogError("Template: '%s' contains error, part '%s' must contain group.", templateText, part);
            return false;
        }
        // The first item of a name stays. A repeat of the same part needs no item of its own,
        // because FormatUrl replaces every occurrence of the part's text.
        if (items.find(name) == items.end())
        {
            auto item = std::make_unique<UrlTemplateItem>();
            item->SetNamedGroupPart(part);
            // The group text is cut out of the stored part, so the part must be set first.
            // [(["id"]=[v:"id"]&)] gives the group text ["id"]=[v:"id"]& and a cut of 1.
            item->SetGroupFromPart();
            items[name] = std::move(item);
        }
        return true;
    }
    // A bracket group with neither marker, such as [x], is plain text: it makes no item and
    // parsing goes on.
    if (valueOpen == wxString::npos)
        return true;
    if (!ReadName(templateText, part, valueOpen, VALUE_OPEN.length(), name))
        return false;
    if (items.find(name) == items.end())
    {
        auto item = std::make_unique<UrlTemplateItem>();
        item->SetValuePart(part);
        if (part.find("[(") != wxString::npos)
            item->SetGroupFromPart();
        items[name] = std::move(item);
    }
    return true;
}

// The items in a fixed order. For the address, longer parts go first, so that a part that
// holds another part's text is replaced before that text is.
std::vector<std::pair<wxString, const UrlTemplateItem*>> OrderedItems(const UrlTemplateItems& items, bool byLength)
{
    std::vector<std::pair<wxString, const UrlTemplateItem*>> ordered;
    for (const auto& entry : items)
        ordered.emplace_back(entry.first, entry.second.get());
    // The map's own order is unspecified. Names are unique keys, so the tie-break by name leaves
    // no two entries equal and the result is the same on each run.
    std::sort(ordered.begin(), ordered.end(),
              [byLength](const auto& a, const auto& b)
              {
                  const size_t lengthA = a.second->GetPart().length(), lengthB = b.second->GetPart().length();
                  if (byLength && lengthA != lengthB)
                      return lengthA > lengthB;
                  return a.first < b.first;
              });
    return ordered;
}

} // namespace

UrlFormatter::UrlFormatter(const wxString& url, const wxString& params, const wxString& cookies)
    : m_params(params), m_cookies(cookies), m_url(url)
{
    // An error in one template ends the parsing of that template only; the others are still read.
    FillTemplateItems(m_url, m_urlItems);
    FillTemplateItems(m_params, m_paramsItems);
    FillTemplateItems(m_cookies, m_cookiesItems);
}

void UrlFormatter::FillTemplateItems(const wxString& templateText, UrlTemplateItems& items)
{
    size_t position = 0;
    while ((position = templateText.find('[', position)) != wxString::npos)
    {
        const size_t start = position;
        int depth = 1;
        // Nested brackets stay inside the outermost part, and the loop ends one past its closing
        // bracket. In a[([v:"x"],)]b the part starts at 1, position ends at 13, and the 12
        // characters between form one part. Brackets inside quotes count too.
        for (++position; position < templateText.length() && depth > 0; ++position)
        {
            if (templateText[position] == '[')
                ++depth;
            else if (templateText[position] == ']')
                --depth;
        }
        if (depth > 0)
        {
            wxLogError("Template: '%s' contains error, count of '[' not correspond count of ']'", templateText);
            return;
        }
        if (!AddPartItem(templateText, templateText.Mid(start, position - start), items))
            return;
    }
}

wxString UrlFormatter::FormatUrl(Poco::Net::NameValueCollection& values) const
{
    wxString address = m_url;
    if (m_urlItems.empty())
        return address;

    Accumulated accumulated;
    for (const auto& [nameBytes, valueBytes] : values)
    {
        const wxString name = FromUtf8(nameBytes);
        const UrlTemplateItem* item = FindItem(m_urlItems, name);
        if (!item)
            continue;
        const wxString value = EncodeForUrl(valueBytes);
        // A name tag or single value is overwritten by each further pair, so the last one wins,
        // while a group appends a copy. With id=1 and id=2, [v:"id"] gives 2 and
        // [(["id"]=[v:"id"]&)] gathers id=1&id=2&.
        wxString& text = accumulated[item];
        if (item->IsNameTag())
            text = EncodeForUrl(nameBytes);
        else if (item->IsValue())
            text = value;
        else
        {
            wxString copy = item->GetGroupText();
            // The escaped name holds no bracket or quote, so it cannot form a value placeholder
            // for the next replacement.
            if (item->IsNamedGroup())
                copy.Replace(NameTag(name), EncodeForUrl(nameBytes));
            copy.Replace(ValuePlaceholder(name), value);
            text += copy;
        }
    }

    for (const auto& [name, item] : OrderedItems(m_urlItems, true))
    {
        // Erasing waits until the walk over the values is over, since it would remove pairs from
        // under that loop. An item without a value gets an empty text, which deletes its part from
        // the address.
        values.erase(Utf8Bytes(name));
        const auto found = accumulated.find(item);
        const wxString text = found == accumulated.end() ? wxString() : DropCut(found->second, item->GetCut());
        address.Replace(item->GetPart(), text);
    }
    return address;
}

void UrlFormatter::FormatGetPost(Poco::Net::NameValueCollection& values) const { FormatParams(m_paramsItems, values); }

void UrlFormatter::FormatCookies(Poco::Net::NameValueCollection& cookies) const
{
    FormatParams(m_cookiesItems, cookies);
}

void UrlFormatter::FormatParams(const UrlTemplateItems& items, Poco::Net::NameValueCollection& values)
{
    if (items.empty())
        return;
    Accumulated accumulated;
    for (const auto& [nameBytes, valueBytes] : values)
    {
        const wxString name = FromUtf8(nameBytes);
        const UrlTemplateItem* item = FindItem(items, name);
        if (!item || !item->IsValueGroup())
            continue;
        wxString copy = item->GetGroupText();
        // Only the first placeholder in the copy is filled.
        copy.Replace(ValuePlaceholder(name), FromUtf8(valueBytes), false);
        accumulated[item] += copy;
    }

    for (const auto& [name, item] : OrderedItems(items, false))
    {
        if (!item->IsValueGroup())
            continue;
        const std::string key = Utf8Bytes(name);
        // add does not replace existing pairs, so the old ones go first. With [([v:"id"],)], the
        // pairs id=3 and id=5 become the single pair id=3,5. A group without values still adds its
        // name, with an empty text.
        values.erase(key);
        const auto found = accumulated.find(item);
        values.add(key, Utf8Bytes(found == accumulated.end() ? wxString() : DropCut(found->second, item->GetCut())));
    }
}

} // namespace Dravnel::Core
