// Typed values of the site-definition text: a type field and a value field.
#include "core/handlers/Handlers.h"
#include "data/ArraySizeT.h"
#include "data/ArraySortedSizeT.h"
#include "data/parserscript/ParserScriptHandler.h"

#include <memory>
#include <string>
#include <wx/datetime.h>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

/// Calls add with each comma-separated part of bytes; nothing for empty bytes.
template <typename Add> void ForEachListPart(std::string_view bytes, Add add)
{
    // Without this test, empty bytes would still produce one empty part.
    if (bytes.empty())
        return;
    size_t start = 0;
    for (;;)
    {
        // With "4,17,9" the commas are found at 1 and 4, so the parts are "4" from 0, "17" from 2
        // and "9" from 5. A comma at the end yields a last empty part.
        const size_t comma = bytes.find(',', start);
        add(bytes.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos)
            return;
        start = comma + 1;
    }
}

} // namespace

// Reads the type field and the value field, and reports the bytes of both. The result is null when
// the type is a parser script that cannot be read.
ClassValue* Handlers::GetValue(const char* text, int& length, bool upperCase) const
{
    const char* position = text;
    const int written = ReadNumber(&position);
    const std::string_view value = ReadField(&position);
    length = static_cast<int>(position - text);
    return CreateClassValue(value.data(), ToValueType(written), static_cast<int>(value.size()), upperCase);
}

// Turns text into a value of the given type; the caller owns it. Null text or a length of 0 or
// less counts as empty. upperCase matters for strings alone.
ClassValue* Handlers::CreateClassValue(const char* text, ClassValue::ValueType type, int length, bool upperCase) const
{
    const std::string_view bytes = text && length > 0 ? std::string_view(text, length) : std::string_view();
    switch (type)
    {
    case ClassValue::TYPE_INT:
        return new ClassValue(ToNumber(bytes));
    case ClassValue::TYPE_LONG:
        return new ClassValue(static_cast<long>(ToLong(bytes)));
    case ClassValue::TYPE_DOUBLE:
        return new ClassValue(ToDecimal(bytes, 0.0));
    case ClassValue::TYPE_BOOL:
        // Exactly "1" is true; "true" or "01" gives false.
        return new ClassValue(bytes == "1");
    case ClassValue::TYPE_DATETIME:
        return CreateDateTime(bytes);
    case ClassValue::TYPE_SHORTDATE:
    {
        // The text already is the packed number; the value takes it through its own
        // conversion, which is the one way to give a short date its number.
        auto* value = new ClassValue(wxString::Format("%d", ToNumber(bytes)));
        value->TryConvert(ClassValue::TYPE_SHORTDATE);
        return value;
    }
    case ClassValue::TYPE_PARSERSCRIPT:
        return CreateParserScript(bytes);
    case ClassValue::TYPE_IDS:
    case ClassValue::TYPE_IDS2:
        return CreateIds(bytes, type);
    default:
    {
        wxString value = ToText(bytes);
        if (upperCase)
            value.MakeUpper();
        return new ClassValue(value);
    }
    }
}

// Only the listed types pass through; every other number becomes a string, so the cast cannot
// yield a type that CreateClassValue does not know.
ClassValue::ValueType Handlers::ToValueType(int written)
{
    switch (written)
    {
    case ClassValue::TYPE_INT:
    case ClassValue::TYPE_LONG:
    case ClassValue::TYPE_DOUBLE:
    case ClassValue::TYPE_BOOL:
    case ClassValue::TYPE_DATETIME:
    case ClassValue::TYPE_SHORTDATE:
    case ClassValue::TYPE_PARSERSCRIPT:
    case ClassValue::TYPE_IDS:
    case ClassValue::TYPE_IDS2:
        return static_cast<ClassValue::ValueType>(written);
    default:
        return ClassValue::TYPE_STRING;
    }
}

void Handlers::StrToArraySize_t(const char* text, unsigned long length, ArraySizeT& ids)
{
    if (!text)
        return;
    // Adds to whatever ids already holds; the array is not emptied first.
    ForEachListPart(std::string_view(text, length), [&ids](std::string_view part) { ids.Add(ToUnsigned(part)); });
}

// Reads date and time in one fixed format. Text that does not fit still gives a value, one that
// holds an invalid date, and not null.
ClassValue* Handlers::CreateDateTime(std::string_view bytes) const
{
    const wxString text = ToText(bytes);
    wxDateTime dateTime;
    wxString::const_iterator end;
    // ParseFormat may succeed on the front part alone; comparing end with the text's end rejects
    // leftovers, such as a "Z" after the seconds.
    if (!dateTime.ParseFormat(text, "%Y-%m-%dT%H:%M:%S", &end) || end != text.end())
        dateTime = wxInvalidDateTime;
    return new ClassValue(dateTime);
}

// Builds a list ordered by CompareIds, whatever the written order. Empty text gives an empty list
// and not null, and the value keeps which of the two id types was asked for.
ClassValue* Handlers::CreateIds(std::string_view bytes, ClassValue::ValueType type)
{
    auto ids = std::make_unique<ArraySortedSizeT>(CompareIds);
    ForEachListPart(bytes, [&ids](std::string_view part) { ids->Add(ToUnsigned(part)); });
    auto* value = new ClassValue(type);
    value->SetIds(ids.release());
    return value;
}

// Gives null, after logging, for an empty or unreadable script. GetValueData treats that as a
// failed record, while GetParameterValue stores the null.
ClassValue* Handlers::CreateParserScript(std::string_view bytes)
{
    // The script reader needs a zero-terminated text; a copy also keeps it from reading
    // past the field into the rest of the definition.
    ParserScript* script = bytes.empty() ? nullptr : ParserScriptHandler::GetParserScript(std::string(bytes).c_str());
    if (!script)
    {
        wxLogError("Invalid RenderScript!");
        return nullptr;
    }
    return new ClassValue(script);
}

} // namespace Dravnel::Core
