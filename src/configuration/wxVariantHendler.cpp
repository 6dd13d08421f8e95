#include "configuration/wxVariantHendler.h"

#include "data/wxVariantDataDate.h"

#include <wx/log.h>
#include <wx/variant.h>
#include <wx/xml/xml.h>

#include <cstdlib>
#include <locale.h>

namespace Dravnel::Configuration
{

namespace
{

const char* const kInvalidDateTime = "Invalid";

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
    if (node->GetType() == wxXML_ELEMENT_NODE && ReadText(type, node->GetNodeContent(), value))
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
            child->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), entry));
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
    node->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), text));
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
