/*
 * Matches text or a typed value against one parameter's values through a table of keys held in
 * sorted order. AddItem places each key by the same bisection that the typed lookups use, each of
 * which wraps its argument in a probe key and hands it to Find. The lookup for extracted text
 * first turns the text into the type of the table's values, prefers the chosen value if it
 * matches, and otherwise falls back to a typed lookup. Text values go through FindText, which can
 * also search for a value inside the text and shorten the caller's string to it.
 */
#include "data/ArrayParamValueItem.h"

#include "data/Bisect.h"
#include "data/ClassValue.h"
#include "data/ParameterValue.h"
#include "data/TextNumbers.h"

#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

const ClassValue* TypedValue(const ParameterValue* value) { return value ? value->GetValue() : nullptr; }

} // namespace

void ArrayParamValueItem::AddItem(const ParameterValue* value)
{
    auto key = std::make_unique<ParamValueItem>(value);
    bool found = false;
    // The position must be taken before the key is moved into the table, since the bisection
    // compares against the key itself.
    const size_t position = Bisect(*key, found);
    m_keys.insert(m_keys.begin() + position, std::move(key));
}

size_t ArrayParamValueItem::Bisect(const ParamValueItem& probe, bool& found) const
{
    // The namespace has to be named here: inside the class a plain Bisect would mean this member
    // function.
    return Core::Bisect(
        m_keys.size(), [&](size_t middle) { return CmpParamValueItem(probe, *m_keys[middle]); }, found);
}

const ParameterValue* ArrayParamValueItem::Find(const ParamValueItem& probe) const
{
    bool found = false;
    const size_t position = Bisect(probe, found);
    return found ? m_keys[position]->GetValue() : nullptr;
}

const ParameterValue* ArrayParamValueItem::FindParameterValue(bool value) const
{
    return Find(ParamValueItem::Bool(value));
}

const ParameterValue* ArrayParamValueItem::FindParameterValue(long value) const
{
    return Find(ParamValueItem::Long(value));
}

const ParameterValue* ArrayParamValueItem::FindParameterValue(int value) const
{
    return Find(ParamValueItem::Int(value));
}

const ParameterValue* ArrayParamValueItem::FindParameterValue(double value) const
{
    return Find(ParamValueItem::Double(value));
}

const ParameterValue* ArrayParamValueItem::FindParameterValue(const wxString& text) const
{
    return Find(ParamValueItem::Text(text));
}

const ParameterValue* ArrayParamValueItem::FindParameterValue(const wxDateTime*) const
{
    wxLogError("FindParameterValue(wxDateTime* datetime) Not implemented");
    return nullptr;
}

const ParameterValue* ArrayParamValueItem::FindParameterValue(wxString& text, ParameterParseInfo::FindMethodType method,
                                                              const ParameterValue* chosen) const
{
    // The first key's value stands for the whole table: its type decides below how the text is
    // read, so the values of one table are expected to share a type.
    if (m_keys.empty() || !TypedValue(m_keys.front()->GetValue()))
        return nullptr;
    // After this, chosen and chosenValue are either both null or both set, so the cases below need
    // to test only one of them.
    if (chosen && (chosen->IsAnyValue() || !TypedValue(chosen)))
        chosen = nullptr;
    const ClassValue* chosenValue = TypedValue(chosen);

    switch (TypedValue(m_keys.front()->GetValue())->GetType())
    {
    case ClassValue::TYPE_UNKNOWN:
    case ClassValue::TYPE_STRING:
        return FindText(text, method, chosen);
    case ClassValue::TYPE_INT:
    {
        long number = 0;
        // Empty text is read as 0 without a log entry. Text that cannot be read is logged, but the
        // lookup still runs.
        if (!text.empty() && !ReadCLong(text, number))
            wxLogError("Cannot convert '%s' to int!", text);
        // Keeps the low 32 bits: where long has 64 bits, 4294967297 becomes 1.
        const int32_t number32 = static_cast<int32_t>(static_cast<uint32_t>(number));
        // Testing the chosen value first matters when several values have equal keys, because the
        // bisection may stop at another of them.
        if (chosenValue && chosenValue->GetInt() == number32)
            return chosen;
        return FindParameterValue(static_cast<int>(number32));
    }
    case ClassValue::TYPE_LONG:
    {
        long number = 0;
        if (!ReadCLong(text, number))
            wxLogError("Cannot convert '%s' to long!", text);
        if (chosenValue && chosenValue->GetLong() == number)
            return chosen;
        return FindParameterValue(number);
    }
    case ClassValue::TYPE_DOUBLE:
    {
        double number = 0.0;
        if (!ReadCDouble(text, number))
            wxLogError("Cannot convert '%s' to double!", text);
        // The numbers must be exactly equal; there is no tolerance for rounding.
        if (chosenValue && chosenValue->GetDouble() == number)
            return chosen;
        return FindParameterValue(number);
    }
    case ClassValue::TYPE_BOOL:
    {
        // Presence of text is what counts, not its wording: "0" and "no" both give true, and only
        // empty text gives false.
        const bool flag = !text.empty();
        if (chosenValue && chosenValue->GetBool() == flag)
            return chosen;
        return FindParameterValue(flag);
    }
    case ClassValue::TYPE_SHORTDATE:
    {
        const int packed = ClassValue::GetShortDateByString(text);
        if (chosenValue && chosenValue->GetInt() == packed)
            return chosen;
        return FindParameterValue(static_cast<long>(packed));
    }
    default:
        return nullptr;
    }
}

const ParameterValue* ArrayParamValueItem::FindText(wxString& text, ParameterParseInfo::FindMethodType method,
                                                    const ParameterValue* chosen) const
{
    // Only the extracted text is converted here, so a value whose own text holds lower-case
    // letters does not match.
    const wxString upper = text.Upper();
    if (method == ParameterParseInfo::FIND_EXACT)
    {
        if (chosen && TypedValue(chosen)->GetText() == upper)
            return chosen;
        return FindParameterValue(upper);
    }
    if (method != ParameterParseInfo::FIND_CONTAINED)
        return nullptr;

    // The cut keeps the extracted text's own case.
    auto cutTo = [&text](size_t position, size_t length) { text = text.Mid(position, length); };
    // A chosen value is the only one tried: if the text does not contain it the result is null,
    // with no search through the other keys.
    if (chosen)
    {
        const wxString& key = TypedValue(chosen)->GetText();
        const size_t position = upper.find(key);
        if (position == wxString::npos)
            return nullptr;
        // Positions found in the upper-cased copy fit the original, as Upper converts character by
        // character. With the key "CAR", the text "Red Car" is matched at 4 for a length of 3 and
        // becomes "Car".
        cutTo(position, key.length());
        return chosen;
    }
    bool anySeen = false;
    for (const auto& item : m_keys)
    {
        const ParameterValue* value = item->GetValue();
        const ClassValue* typed = TypedValue(value);
        // An empty text would be found at position 0 of whatever is searched and would cut the
        // caller's string to nothing.
        if (!typed || typed->GetText().empty())
            continue;
        // The first "any" value with a text must equal the whole extracted text; being contained
        // in it is not enough.
        if (!anySeen && value->IsAnyValue())
        {
            anySeen = true;
            if (typed->GetText() == upper)
                return value;
            continue;
        }
        // The first contained value in key order wins, so that order decides when several values
        // occur in the text.
        const size_t position = upper.find(typed->GetText());
        if (position != wxString::npos)
        {
            cutTo(position, typed->GetText().length());
            return value;
        }
    }
    return nullptr;
}

} // namespace Dravnel::Core
