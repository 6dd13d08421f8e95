/*
 * Turns the text of a validation tag into a ValidateExpression using plain string searches, not an
 * XML parser. GetValidateExpression moves through the text from left to right, and each attribute
 * search starts behind the attribute found before it, so the order of the attributes matters. The
 * type comes first because GetValue needs it to turn the two bound texts into typed values. The
 * pattern is what remains between the opening and the closing tag.
 */
#include "core/handlers/ValidateExpressionHandler.h"

#include "data/TextNumbers.h"
#include "data/ValidateExpression.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <wx/datetime.h>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

const wxString kOpenTag = "<validate";
const wxString kCloseTag = "</validate>";
const wxString kTypeOpener = "type=\"";
const wxString kConditionOpener = "condition=\"";
const wxString kFromOpener = "from=\"";
const wxString kToOpener = "to=\"";

/// The type attribute is searched from here on: after "<validate" and one blank.
constexpr size_t kTypeSearchStart = 10;
/// A condition is its opener, one value character and the closing quote.
constexpr size_t kConditionLength = 13;

/// The written type when it is a decimal number naming a value type, else -1. Numbers
/// beyond the value types would make a value of no type at all.
long ParseType(const wxString& text)
{
    // Four digits fit every long, so ToCLong cannot overflow, and the digit check keeps out the
    // signs and leading blanks it would accept. "0003" gives 3; "12345" is refused by its length
    // alone.
    if (text.empty() || text.length() > 4)
        return -1;
    for (wxUniChar c : text)
        if (c < '0' || c > '9')
            return -1;
    long type = -1;
    text.ToCLong(&type);
    return type <= ClassValue::TYPE_OBJECT ? type : -1;
}

// Cuts blanks at both ends and keeps those inside: for " a b " first is 1 and the last non-blank
// is 3, so three characters, "a b", remain. Text of blanks alone has no first position and gives
// an empty string.
wxString TrimPattern(const wxString& text)
{
    static const wxString blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == wxString::npos)
        return wxString();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

long ReadLong(const wxString& text)
{
    // The start value is the result for text from which ReadCLong stores no number, so such a
    // bound counts as 0.
    long value = 0;
    ReadCLong(text, value);
    return value;
}

} // namespace

ValidateExpression* ValidateExpressionHandler::GetValidateExpression(const wxString& text)
{
    if (text.empty())
        return nullptr;
    if (!text.StartsWith(kOpenTag))
    {
        wxLogError("Invalid validate expression cannot find '<validate' tag!");
        return nullptr;
    }
    if (!text.EndsWith(kCloseTag))
    {
        wxLogError("Invalid validate expression cannot find '</validate>' tag!");
        return nullptr;
    }
    const size_t closeStart = text.length() - kCloseTag.length();

    // For <validate type="3" from="1" to="5">abc</validate> the opener is found at 10 and the
    // type's quote at 17. The bounds end at the quote at 33, '>' is at 34 and closeStart is 38,
    // which leaves the three characters from 35 on as the pattern.
    const size_t typeOpener = text.find(kTypeOpener, kTypeSearchStart);
    if (typeOpener == wxString::npos)
    {
        wxLogError("Invalid validate expression cannot find 'type' attribute!");
        return nullptr;
    }
    const size_t typeStart = typeOpener + kTypeOpener.length();
    const size_t typeQuote = text.find('"', typeStart);
    if (typeQuote == wxString::npos)
    {
        wxLogError("Invalid validate expression cannot find '\"' for 'type' attribute!");
        return nullptr;
    }
    const long typeNumber = ParseType(text.substr(typeStart, typeQuote - typeStart));
    if (typeNumber < 0)
    {
        wxLogError("Invalid validate expression unknown value of 'type' attribute!");
        return nullptr;
    }
    const auto type = static_cast<ClassValue::ValueType>(typeNumber);

    size_t next = typeQuote + 1;
    int condition = ValidateExpression::CONDITION_INSIDE;
    const size_t conditionOpener = text.find(kConditionOpener, next);
    if (conditionOpener != wxString::npos)
    {
        const size_t at = conditionOpener + kConditionOpener.length();
        const wxUniChar value = at < text.length() ? text[at] : wxUniChar(0);
        if (value == '*')
            condition = ValidateExpression::CONDITION_ANY;
        else if (value == '!')
            condition = ValidateExpression::CONDITION_REVERSED;
        else
        {
            wxLogError("Invalid validate expression unknown value of 'condition' attribute!");
            return nullptr;
        }
        next = conditionOpener + kConditionLength;
    }

    // Held by a unique_ptr so that the error returns below free the expression; only the last line
    // hands it to the caller.
    auto expression = std::make_unique<ValidateExpression>();
    const size_t fromOpener = text.find(kFromOpener, next);
    if (fromOpener != wxString::npos)
    {
        const size_t fromStart = fromOpener + kFromOpener.length();
        const size_t fromQuote = text.find('"', fromStart);
        if (fromQuote == wxString::npos)
            return nullptr;
        expression->SetLower(GetValue(text.substr(fromStart, fromQuote - fromStart), type));
        const size_t toOpener = text.find(kToOpener, fromQuote + 1);
        if (toOpener == wxString::npos)
        {
            wxLogError("Invalid validate expression cannot find 'to' attribute!");
            return nullptr;
        }
        const size_t toStart = toOpener + kToOpener.length();
        const size_t toQuote = text.find('"', toStart);
        if (toQuote == wxString::npos)
        {
            wxLogError("Invalid validate expression cannot find '>' of 'validate' tag!");
            return nullptr;
        }
        expression->SetUpper(GetValue(text.substr(toStart, toQuote - toStart), type));
        // Searching on from here keeps a '>' inside a bound's text from being taken for the end of
        // the tag.
        next = toQuote + 1;
    }

    // The opening tag must end before the closing tag begins, or there is no pattern.
    const size_t tagEnd = text.find('>', next);
    // The closing tag has a '>' of its own, so an unclosed opening tag still finds one. In
    // <validate type="3"</validate> it is at 28 while closeStart is 18, hence the second test.
    if (tagEnd == wxString::npos || tagEnd >= closeStart)
    {
        wxLogError("Invalid validate expression cannot find '>' of 'validate' tag!");
        return nullptr;
    }
    expression->SetCondition(condition);
    expression->SetText(TrimPattern(text.substr(tagEnd + 1, closeStart - tagEnd - 1)));
    // Covers both an expression without from and to and a type for which GetValue gives null.
    if (!expression->GetLower())
        expression->SetLower(new ClassValue(type));
    if (!expression->GetUpper())
        expression->SetUpper(new ClassValue(type));
    return expression.release();
}

ClassValue* ValidateExpressionHandler::GetValue(const wxString& text, ClassValue::ValueType type)
{
    switch (type)
    {
    case ClassValue::TYPE_INT:
        // Clamped while still a long, because a plain cast could turn a large bound into a small
        // or negative one.
        return new ClassValue(static_cast<int>(std::clamp<long>(ReadLong(text), INT_MIN, INT_MAX)));
    case ClassValue::TYPE_LONG:
        return new ClassValue(ReadLong(text));
    case ClassValue::TYPE_DOUBLE:
    {
        double value = 0.0;
        ReadCDouble(text, value);
        return new ClassValue(value);
    }
    case ClassValue::TYPE_BOOL:
        // Only the exact text "1" is true; "true", "01" and an empty text are false.
        return new ClassValue(text == "1");
    case ClassValue::TYPE_DATETIME:
    {
        // Seconds whose milliseconds would not fit the date-time's 64 bits are clamped.
        const long limit = INT64_MAX / 1000;
        const long seconds = std::clamp<long>(ReadLong(text), -limit, limit);
        // wxDateTime counts milliseconds from the start of 1970 UTC, so 86400 seconds become
        // 86400000, one day later. The product is formed in wxLongLong, not in long.
        return new ClassValue(wxDateTime(wxLongLong(seconds) * 1000));
    }
    case ClassValue::TYPE_SHORTDATE:
    {
        // Keeps the low 32 bits and reads them as signed: 4294967295 from ReadLong becomes the
        // text "-1". TryConvert then works from that decimal text.
        const auto packed = static_cast<int32_t>(static_cast<uint32_t>(ReadLong(text)));
        auto* value = new ClassValue(wxString::Format("%d", packed));
        value->TryConvert(ClassValue::TYPE_SHORTDATE);
        return value;
    }
    case ClassValue::TYPE_UNKNOWN:
    case ClassValue::TYPE_STRING:
    case ClassValue::TYPE_PARSERSCRIPT:
    case ClassValue::TYPE_IDS:
    case ClassValue::TYPE_IDS2:
        return new ClassValue(text);
    // Types without bounds end here; GetValidateExpression replaces the null with a value made
    // from the type alone.
    default:
        return nullptr;
    }
}

} // namespace Dravnel::Core
