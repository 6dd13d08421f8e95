#include "configuration/wxVariantHendler.h"

#include "data/wxVariantDataDate.h"

#include <Poco/Exception.h>
#include <Poco/URI.h>
#include <algorithm>
#include <cstdlib>
#include <locale.h>
#include <wx/log.h>
#include <wx/variant.h>
#include <wx/xml/xml.h>

namespace Dravnel::Configuration
{

namespace
{

const char* const kInvalidDateTime = "Invalid";
// The attribute of a value element whose text is percent-encoded, and its value.
const char* const kEncodingAttribute = "encoding";
const char* const kPercentEncoding = "percent";

// XML 1.0 cannot carry these characters at all, not even as character references: a
// document holding one raw could not be read back.
bool IsXmlChar(wxUniChar c)
{
    const wxUniChar::value_type code = c.GetValue();
    return (code >= 0x20 || code == '\t' || code == '\n' || code == '\r') && code != 0xFFFE && code != 0xFFFF &&
           (code < 0xD800 || code > 0xDFFF);
}

// A text XML can carry is written as it is; any other text percent-encoded as UTF-8, the
// element marked so that the reader gives back the same text.
void AddText(wxXmlNode* element, const wxString& text)
{
    if (std::all_of(text.begin(), text.end(), IsXmlChar))
    {
        element->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), text));
        return;
    }
    std::string encoded;
    Poco::URI::encode(text.utf8_string(), std::string(), encoded);
    element->AddAttribute(kEncodingAttribute, kPercentEncoding);
    element->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), wxString::FromAscii(encoded.c_str())));
}

// The element's text, decoded when the element says it is percent-encoded. Value texts are
// never rejected: an encoding that does not decode gives the text as it stands.
wxString ReadContent(const wxXmlNode* element)
{
    const wxString content = element->GetNodeContent();
    if (element->GetAttribute(kEncodingAttribute) != kPercentEncoding)
        return content;
    try
    {
        std::string decoded;
        Poco::URI::decode(content.utf8_string(), decoded);
        const wxString text = wxString::FromUTF8(decoded);
        if (!decoded.empty() && text.empty())
        {
            wxLogWarning("The settings value \"%s\" does not decode to UTF-8 text: it is kept as written.", content);
            return content;
        }
        return text;
    }
    catch (const Poco::Exception& e)
    {
        wxLogWarning("The settings value \"%s\" does not decode (%s): it is kept as written.", content,
                     wxString::FromUTF8(e.displayText()));
        return content;
    }
}

// The longest leading base-10 integer, 0 when there is none.
long ReadLong(const wxString& text)
{
    const std::string bytes = text.utf8_string();
    return std::strtol(bytes.c_str(), nullptr, 10);
}

locale_t CLocale()
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return cLocale;
}

// Doubles are kept in the C locale whatever the interface language, so a file moves
// between languages unchanged. A comma written by an older release still reads.
double ReadDouble(const wxString& text)
{
    std::string bytes = text.utf8_string();
    if (bytes.find('.') == std::string::npos)
    {
        const auto comma = bytes.find(',');
        if (comma != std::string::npos)
            bytes[comma] = '.';
    }
    return strtod_l(bytes.c_str(), nullptr, CLocale());
}

wxString WriteDouble(double value)
{
    const locale_t previous = uselocale(CLocale());
    wxString text = wxString::Format("%.14g", value);
    uselocale(previous);
    return text;
}

// The writer uses the locale's "%c" form, which the free-form parser does not take
// back (a weekday name first): try that form before the free-form parser.
wxDateTime ReadDateTime(const wxString& text)
{
    wxDateTime parsed;
    if (text == kInvalidDateTime)
        return parsed;
    wxString::const_iterator end;
    if (parsed.ParseFormat(text, "%c", &end) && end == text.end())
        return parsed;
    parsed = wxDateTime();
    parsed.ParseDateTime(text, &end);
    return parsed;
}

// Hands the variant's data to the caller with a reference of its own.
wxVariantData* TakeData(wxVariant& value)
{
    wxVariantData* data = value.GetData();
    if (data)
        data->IncRef();
    return data;
}

} // namespace

wxVariantData* wxVariantHendler::CreateVariantData(wxXmlNode* node)
{
    if (!node)
        return nullptr;
    const wxString type = node->GetName();
    wxVariant value;
    if (node->GetType() == wxXML_ELEMENT_NODE && ReadText(type, ReadContent(node), value))
        return TakeData(value);
    if (node->GetType() == wxXML_ELEMENT_NODE && type == "arrstring")
    {
        wxArrayString entries;
        for (wxXmlNode* child = node->GetChildren(); child; child = child->GetNext())
        {
            wxVariant entry(CreateVariantData(child));
            if (entry.GetType() == "string")
                entries.Add(entry.GetString());
        }
        value = entries;
        return TakeData(value);
    }
    if (node->GetType() == wxXML_ELEMENT_NODE && type == "list")
    {
        value.NullList();
        for (wxXmlNode* child = node->GetChildren(); child; child = child->GetNext())
            value.Append(wxVariant(CreateVariantData(child)));
        return TakeData(value);
    }
    wxLogError("Unsupported type=\"%s\" of wxVariant!", type);
    return nullptr;
}

wxXmlNode* wxVariantHendler::CreateNode(wxVariantData* data)
{
    data->IncRef();
    const wxVariant value(data);
    auto* node = new wxXmlNode(wxXML_ELEMENT_NODE, value.GetType());
    if (value.GetType() == "arrstring")
    {
        for (const wxString& entry : value.GetArrayString())
        {
            auto* child = new wxXmlNode(wxXML_ELEMENT_NODE, "string");
            AddText(child, entry);
            node->AddChild(child);
        }
        return node;
    }
    if (value.GetType() == "list")
    {
        for (const wxVariant* entry : value.GetList())
            if (entry && !entry->IsNull())
                node->AddChild(CreateNode(entry->GetData()));
        return node;
    }
    wxString text;
    WriteText(value, text);
    AddText(node, text);
    return node;
}

bool wxVariantHendler::WriteText(const wxVariant& value, wxString& text)
{
    const wxString type = value.GetType();
    if (type == "long")
        text.Printf("%ld", value.GetLong());
    else if (type == "double")
        text = WriteDouble(value.GetDouble());
    else if (type == "bool")
        text = value.GetBool() ? "1" : "0";
    else if (type == "char")
        text = value.GetChar().GetValue() == 0 ? wxString() : wxString(value.GetChar());
    else if (type == "string")
        text = value.GetString();
    else if (type == "datetime")
        text = value.GetDateTime().IsValid() ? value.GetDateTime().Format("%c") : wxString(kInvalidDateTime);
    else if (type == "date")
        return value.GetData()->Write(text);
    else
        return false;
    return true;
}

bool wxVariantHendler::ReadText(const wxString& type, const wxString& text, wxVariant& value)
{
    if (type == "long")
        value = ReadLong(text);
    else if (type == "double")
        value = ReadDouble(text);
    else if (type == "bool")
        value = ReadLong(text) != 0;
    else if (type == "char")
        value = text.empty() ? wxUniChar(0) : wxUniChar(text[0]);
    else if (type == "string")
        value = text;
    else if (type == "datetime")
    {
        value = ReadDateTime(text);
    }
    else if (type == "date")
    {
        auto* data = new wxVariantDataDate();
        wxString copy = text;
        data->Read(copy);
        value.SetData(data);
    }
    else
        return false;
    return true;
}

} // namespace Dravnel::Configuration
