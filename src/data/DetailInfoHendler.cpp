/*
 * Converts an offer's detail to and from two forms, a compact separator-based text and an XML
 * document. CreateString and CreateXmlDocument walk the lines and the extended entries, and the
 * two CreateDetailInfo overloads rebuild a detail from the result. The text reader is tolerant: it
 * passes one Damage object through its helpers, keeps what it can read and logs at the end. The
 * XML reader checks the outline of the document first and gives up with null. Field order in the
 * text and attribute names in the XML must agree between writer and reader, so both sides have to
 * change together.
 */
#include "data/DetailInfoHendler.h"

#include "data/DetailInfo.h"
#include "data/TextNumbers.h"
#include "stringencoders/modp_numtoa.h"

#include <cstdint>
#include <vector>
#include <wx/log.h>
#include <wx/xml/xml.h>

namespace Dravnel::Core
{

const wxUniChar DetailInfoHendler::FIELD_SEPARATOR(0x1E);
const wxUniChar DetailInfoHendler::RECORD_END(0x1D);
const wxUniChar DetailInfoHendler::PART_SEPARATOR(0x1F);

namespace
{

// A line record holds seven numbers first, then the name, the value label and the value text,
// which makes ten fields.
const size_t g_lineFields = 10;
const size_t g_lineNumbers = 7;

bool IsSeparator(wxUniChar c)
{
    return c == DetailInfoHendler::FIELD_SEPARATOR || c == DetailInfoHendler::RECORD_END ||
           c == DetailInfoHendler::PART_SEPARATOR;
}

/// XML 1.0 cannot carry control characters other than tab and line breaks, not even as
/// references: a document holding one could not be read back.
wxString XmlSafe(const wxString& text)
{
    wxString clean(text);
    for (wxString::iterator it = clean.begin(); it != clean.end(); ++it)
    {
        const wxUniChar c = *it;
        // U+FFFE and U+FFFF lie outside the XML character range as well. Each bad character
        // becomes one space, so the length of the text stays the same.
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xFFFE || c == 0xFFFF)
            *it = ' ';
    }
    return clean;
}

// The value is narrowed to 32 bits before it is printed, so ids have to stay within 4294967295.
// That is ten digits, which fit the buffer together with the terminator.
wxString Unsigned(size_t value)
{
    char buffer[16];
    modp_uitoa10(static_cast<uint32_t>(value), buffer);
    return wxString::FromAscii(buffer);
}

// The longest result, -2147483648, takes eleven characters and the terminator.
wxString Signed(int value)
{
    char buffer[16];
    modp_itoa10(static_cast<int32_t>(value), buffer);
    return wxString::FromAscii(buffer);
}

/// Tokens between separators, empty ones at the start and in the middle included; the
/// tokens end at the last character that is not a separator, so trailing separators give
/// none. An empty text gives no token, a text of separators only one empty token.
std::vector<wxString> Tokenize(const wxString& text, wxUniChar separator)
{
    std::vector<wxString> tokens;
    if (text.empty())
        return tokens;
    // Finding the last real character first is what drops trailing separators. With "|" as the
    // separator, "a||b||" gives "a", an empty token and "b".
    const size_t last = text.find_last_not_of(separator);
    tokens.emplace_back();
    if (last == wxString::npos)
        return tokens;
    for (wxString::const_iterator it = text.begin(); it != text.begin() + last + 1; ++it)
    {
        if (*it == separator)
            tokens.emplace_back();
        else
            tokens.back() += *it;
    }
    return tokens;
}

// Gives an empty string past the end, so that callers can read fields which Tokenize dropped as
// trailing empties.
wxString TokenAt(const std::vector<wxString>& tokens, size_t n) { return n < tokens.size() ? tokens[n] : wxString(); }

/// Collects what is wrong with a stored text, so that a damaged text is logged once.
class Damage
{
public:
    void Note(const wxString& record)
    {
        // Only the first damaged record is kept for the message. Testing m_found as well keeps a
        // later record from replacing a first one that was empty.
        if (m_first.empty() && !m_found)
        {
            m_first = record;
            // The field separator is a control character, so it is swapped for a visible one in
            // the log.
            m_first.Replace(wxString(DetailInfoHendler::FIELD_SEPARATOR), "|");
        }
        m_found = true;
    }
    void Log() const
    {
        if (m_found)
            wxLogError("Damaged detail information text, record '%s' read in part", m_first);
    }

private:
    bool m_found = false;
    wxString m_first;
};

/// A number field: its leading decimal number, 0 when it has none.
long ReadNumber(const wxString& token, const wxString& record, Damage& damage)
{
    long value = 0;
    if (!ReadCLong(token, value))
        damage.Note(record);
    return value;
}

// Builds a line from one record and always returns a new item that the caller must take over, even
// when the record is damaged. With "|" for the field separator, "5|0|0|0|0|0|0|||" yields seven
// tokens, so the three texts come out empty and the field count is not taken as damage.
DetailInfoItem* ReadLine(const wxString& record, Damage& damage)
{
    const std::vector<wxString> fields = Tokenize(record, DetailInfoHendler::FIELD_SEPARATOR);
    // Trailing empty texts leave no tokens, so only missing numbers count as damage.
    if (fields.size() < g_lineNumbers)
        damage.Note(record);
    long numbers[g_lineNumbers] = {};
    for (size_t i = 0; i < g_lineNumbers; ++i)
        numbers[i] = ReadNumber(TokenAt(fields, i), record, damage);
    // The value text is the last field of the record but a constructor argument here, hence index
    // 9 ahead of 7 and 8.
    auto* item =
        new DetailInfoItem(static_cast<size_t>(numbers[0]), static_cast<size_t>(numbers[1]), TokenAt(fields, 9));
    item->SetMapType(static_cast<int>(numbers[2]));
    item->SetUIType(static_cast<int>(numbers[3]));
    item->SetModelType(static_cast<int>(numbers[4]));
    item->SetArea(static_cast<int>(numbers[5]));
    item->SetMeasureGroup(static_cast<int>(numbers[6]));
    item->SetName(TokenAt(fields, 7));
    item->SetValueLabel(TokenAt(fields, 8));
    // Surplus fields are ignored; the line is still used, and the record is only noted.
    if (fields.size() > g_lineFields)
        damage.Note(record);
    return item;
}

// Handles both kinds of record in the second part. An entry is written with two field separators,
// so a record without one is taken as the show-original flag, where only "1" turns it on.
void ReadExtendedRecord(DetailInfo& detail, const wxString& record, Damage& damage)
{
    if (record.find(DetailInfoHendler::FIELD_SEPARATOR) == wxString::npos)
    {
        if (record != "0" && record != "1")
            damage.Note(record);
        detail.SetOriginalDescriptionFlag(record == "1");
        return;
    }
    const std::vector<wxString> fields = Tokenize(record, DetailInfoHendler::FIELD_SEPARATOR);
    const wxString name = TokenAt(fields, 0);
    long language = 0;
    // A missing language stays 0 and is not noted as damage.
    if (fields.size() > 2)
        language = ReadNumber(fields[2], record, damage);
    // When a name occurs twice the later record wins, and the entry is changed in place instead of
    // being destroyed and created again.
    if (ExtendedData* existing = detail.GetExtendedItem(name))
    {
        existing->SetText(TokenAt(fields, 1));
        existing->SetLanguage(static_cast<int>(language));
    }
    else
    {
        detail.AddExtendedItem(name, TokenAt(fields, 1), static_cast<int>(language));
    }
}

// Unlike ReadNumber, this ignores the result of the conversion, so a missing or unreadable
// attribute raises no message.
long ReadAttribute(const wxXmlNode* node, const wxString& name)
{
    long value = 0;
    ReadCLong(node->GetAttribute(name, wxString()), value);
    return value;
}

// Starts with the given node itself and skips siblings that are not elements, such as comments or
// the white space of an indented document. Null is accepted and returned, which ends the loops
// over children.
const wxXmlNode* FirstElement(const wxXmlNode* node)
{
    while (node && node->GetType() != wxXML_ELEMENT_NODE)
        node = node->GetNext();
    return node;
}

// The node must not be null. Stepping to the sibling first is needed, because FirstElement would
// otherwise return the same element again.
const wxXmlNode* NextElement(const wxXmlNode* node) { return FirstElement(node->GetNext()); }

/// A new element appended as the last child (the parent constructor of wxXmlNode puts
/// it first).
wxXmlNode* AddElement(wxXmlNode* parent, const wxString& name)
{
    auto* node = new wxXmlNode(wxXML_ELEMENT_NODE, name);
    parent->AddChild(node);
    return node;
}

// The text is the content of the node, not its name, and goes through XmlSafe here so that callers
// need not do it.
void AddText(wxXmlNode* parent, const wxString& text)
{
    parent->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), XmlSafe(text)));
}

// Numbers and captions become attributes, while the value text becomes the text child that
// ReadItemNode gets through GetNodeContent.
wxXmlNode* CreateItemNode(wxXmlNode* parent, const DetailInfoItem& item)
{
    wxXmlNode* node = AddElement(parent, "I");
    node->AddAttribute("id", Unsigned(item.GetParameterId()));
    node->AddAttribute("vid", Unsigned(item.GetValueId()));
    node->AddAttribute("map", Signed(item.GetMapType()));
    node->AddAttribute("ui", Signed(item.GetUIType()));
    node->AddAttribute("mod", Signed(item.GetModelType()));
    node->AddAttribute("area", Signed(item.GetArea()));
    node->AddAttribute("msr", Signed(item.GetMeasureGroup()));
    node->AddAttribute("name", XmlSafe(item.GetName()));
    node->AddAttribute("vLabel", XmlSafe(item.GetValueLabel()));
    AddText(node, item.GetValueText());
    return node;
}

DetailInfoItem* ReadItemNode(const wxXmlNode* node)
{
    auto* item = new DetailInfoItem(static_cast<size_t>(ReadAttribute(node, "id")),
                                    static_cast<size_t>(ReadAttribute(node, "vid")), node->GetNodeContent());
    item->SetMapType(static_cast<int>(ReadAttribute(node, "map")));
    item->SetUIType(static_cast<int>(ReadAttribute(node, "ui")));
    item->SetModelType(static_cast<int>(ReadAttribute(node, "mod")));
    item->SetArea(static_cast<int>(ReadAttribute(node, "area")));
    item->SetMeasureGroup(static_cast<int>(ReadAttribute(node, "msr")));
    item->SetName(node->GetAttribute("name", wxString()));
    item->SetValueLabel(node->GetAttribute("vLabel", wxString()));
    return item;
}

/// The "Items" element of a document, or null after logging why the shape is wrong.
const wxXmlNode* FindItemsNode(const wxXmlDocument& document)
{
    // The checks run from the outside in, each relying on the one before, and each failure has its
    // own message.
    const wxXmlNode* root = document.GetRoot();
    if (!root)
    {
        wxLogError("Root node is NULL!");
        return nullptr;
    }
    if (root->GetName() != "DetailInfo")
    {
        wxLogError("Invalid root node in XML detail info file!");
        return nullptr;
    }
    const wxXmlNode* items = FirstElement(root->GetChildren());
    if (!items)
    {
        wxLogError("It has no child in the detail info xml!");
        return nullptr;
    }
    if (items->GetName() != "Items")
    {
        wxLogError("Invalid Items node in detail info xml!");
        return nullptr;
    }
    if (!FirstElement(items->GetChildren()))
    {
        wxLogError("It has no child in the items node!");
        return nullptr;
    }
    return items;
}

} // namespace

wxString DetailInfoHendler::RemoveSeparators(const wxString& text)
{
    // Page text may hold the separators themselves; a space keeps the fields in place.
    wxString clean(text);
    for (wxString::iterator it = clean.begin(); it != clean.end(); ++it)
        if (IsSeparator(*it))
            *it = ' ';
    return clean;
}

// A null detail gives an empty text, which CreateDetailInfo reads as an empty detail without
// logging damage.
wxString DetailInfoHendler::CreateString(const DetailInfo* detail)
{
    wxString text;
    if (!detail)
        return text;
    const DetailInfoItems& items = detail->GetItems();
    for (size_t i = 0; i < items.GetCount(); ++i)
    {
        const DetailInfoItem& item = *items[i];
        // The order here is the one ReadLine expects by index. Only the three texts need cleaning,
        // as the numbers print as digits and a sign.
        text << Unsigned(item.GetParameterId()) << FIELD_SEPARATOR << Unsigned(item.GetValueId()) << FIELD_SEPARATOR
             << Signed(item.GetMapType()) << FIELD_SEPARATOR << Signed(item.GetUIType()) << FIELD_SEPARATOR
             << Signed(item.GetModelType()) << FIELD_SEPARATOR << Signed(item.GetArea()) << FIELD_SEPARATOR
             << Signed(item.GetMeasureGroup()) << FIELD_SEPARATOR << RemoveSeparators(item.GetName()) << FIELD_SEPARATOR
             << RemoveSeparators(item.GetValueLabel()) << FIELD_SEPARATOR << RemoveSeparators(item.GetValueText())
             << RECORD_END;
    }
    // Written even when there are no lines, because the reader takes a non-empty text without this
    // separator as damaged. With "~" for the part separator, "|" for the field separator and ";"
    // for the record end, no lines and an entry "d" with text "x" and language 2 give "~0;d|x|2;".
    text << PART_SEPARATOR << (detail->ShowOriginalDescription() ? "1" : "0") << RECORD_END;
    for (const auto& [name, data] : detail->GetExtendedItems())
        text << RemoveSeparators(name) << FIELD_SEPARATOR << RemoveSeparators(data->GetText()) << FIELD_SEPARATOR
             << Signed(data->GetLanguage()) << RECORD_END;
    return text;
}

DetailInfo* DetailInfoHendler::CreateDetailInfo(const wxString& text)
{
    auto* detail = new DetailInfo();
    Damage damage;
    // A text that starts with the part separator has an empty first token, so the extended records
    // are still found at index 1.
    const std::vector<wxString> parts = Tokenize(text, PART_SEPARATOR);
    // Without a part separator the lines are still read from part 0; the excerpt of 80 characters
    // keeps the log message short.
    if (!text.empty() && text.find(PART_SEPARATOR) == wxString::npos)
        damage.Note(text.Left(80));
    for (const wxString& record : Tokenize(TokenAt(parts, 0), RECORD_END))
    {
        // An empty record, as left by two record ends in a row, is skipped so that it does not
        // become a line of zeros.
        if (record.empty())
        {
            damage.Note(record);
            continue;
        }
        detail->AddItem(ReadLine(record, damage));
    }
    for (const wxString& record : Tokenize(TokenAt(parts, 1), RECORD_END))
        ReadExtendedRecord(*detail, record, damage);
    damage.Log();
    return detail;
}

wxXmlDocument* DetailInfoHendler::CreateXmlDocument(const DetailInfo* detail)
{
    auto* document = new wxXmlDocument();
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, "DetailInfo");
    // The document owns the root and each node owns its children, so deleting the document frees
    // the whole tree.
    document->SetRoot(root);
    wxXmlNode* items = AddElement(root, "Items");
    wxXmlNode* extended = AddElement(root, "Extended");
    const bool showOriginal = detail && detail->ShowOriginalDescription();
    extended->AddAttribute("showOriginal", showOriginal ? "1" : "0");
    // The null check comes after both sections and the flag are in place, so a null detail still
    // gives the full outline with "0".
    if (!detail)
        return document;
    for (size_t i = 0; i < detail->GetItems().GetCount(); ++i)
        CreateItemNode(items, *detail->GetItems()[i]);
    for (const auto& [name, data] : detail->GetExtendedItems())
    {
        // The name of the entry is the tag of its element, and the reader takes it back from
        // GetName.
        wxXmlNode* entry = AddElement(extended, name);
        entry->AddAttribute("Lang", Signed(data->GetLanguage()));
        AddText(entry, data->GetText());
    }
    return document;
}

DetailInfo* DetailInfoHendler::CreateDetailInfo(const wxXmlDocument* document)
{
    if (!document)
        return nullptr;
    const wxXmlNode* items = FindItemsNode(*document);
    if (!items)
        return nullptr;
    // Extended has to be the next element after Items; the order is part of the format.
    const wxXmlNode* extended = NextElement(items);
    if (!extended)
    {
        wxLogError("It has no more child in the detail info xml!");
        return nullptr;
    }
    if (extended->GetName() != "Extended")
    {
        wxLogError("Invalid Extended node in detail info xml!");
        return nullptr;
    }
    // Created only after every check has passed, so none of the early returns has a detail to
    // free.
    auto* detail = new DetailInfo();
    for (const wxXmlNode* node = FirstElement(items->GetChildren()); node; node = NextElement(node))
        detail->AddItem(ReadItemNode(node));
    detail->SetOriginalDescriptionFlag(extended->GetAttribute("showOriginal", wxString()) == "1");
    for (const wxXmlNode* node = FirstElement(extended->GetChildren()); node; node = NextElement(node))
    {
        const long language = ReadAttribute(node, "Lang");
        // Elements with the same tag are merged as in the text form, with the last one winning.
        if (ExtendedData* existing = detail->GetExtendedItem(node->GetName()))
        {
            existing->SetText(node->GetNodeContent());
            existing->SetLanguage(static_cast<int>(language));
        }
        else
        {
            detail->AddExtendedItem(node->GetName(), node->GetNodeContent(), static_cast<int>(language));
        }
    }
    return detail;
}

} // namespace Dravnel::Core
