/*
 * Exercises ValidateExpression with number, string and bool rules. IsValid is called either with
 * typed text, which has to be interpreted first, or with a ClassValue, which is compared directly;
 * the two ways treat a zero bound differently. The helpers build a rule from a condition number: 2
 * asks for a range or a match, 3 reverses it, and 1 accepts nothing.
 */
#include "data/ValidateExpression.h"

#include "data/ClassValue.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>

using namespace Dravnel::Core;

namespace
{

std::unique_ptr<ValidateExpression> IntRule(int condition, int lower, int upper)
{
    auto rule = std::make_unique<ValidateExpression>();
    rule->SetCondition(condition);
    rule->SetLower(new ClassValue(lower));
    rule->SetUpper(new ClassValue(upper));
    return rule;
}

// The pattern goes into the rule's text, while the bounds are string values without content that
// give the rule its type.
std::unique_ptr<ValidateExpression> StringRule(int condition, const wxString& pattern)
{
    auto rule = std::make_unique<ValidateExpression>();
    rule->SetCondition(condition);
    rule->SetText(pattern);
    rule->SetLower(new ClassValue(ClassValue::TYPE_STRING));
    rule->SetUpper(new ClassValue(ClassValue::TYPE_STRING));
    return rule;
}

} // namespace

TEST(ValidateExpression, NumberRangesOfTypedText)
{
    const struct
    {
        int condition, lower, upper;
        const char* text;
        // Text must be a number as a whole, so "15a", an empty text and a number too large for an
        // int are all refused. Both ends of the range belong to it.
        bool valid;
    } cases[] = {
        {2, 10, 20, "15", true},   {2, 10, 20, "10", true}, {2, 10, 20, "21", false},
        {2, 10, 20, "15a", false}, {2, 10, 20, "", false},  {2, 10, 20, "99999999999999999999999", false},
        {3, 10, 20, "15", false}, // reversed rule: upper <= n <= lower cannot hold
        {3, 20, 10, "10", true},   {3, 20, 10, "20", true}, {3, 20, 10, "21", false},
        {1, 10, 20, "15", false}, // no constraint accepts nothing
        {2, 0, 20, "5", false},   // a zero bound makes the range empty
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.valid, IntRule(c.condition, c.lower, c.upper)->IsValid(wxString(c.text)))
            << c.condition << " [" << c.lower << "," << c.upper << "] " << c.text;
}

TEST(ValidateExpression, TypedValuesAreComparedEvenWithAZeroBound)
{
    auto rule = IntRule(2, 0, 20);
    // The rule counts as empty because of its zero bound, yet a typed 5 passes below, while the
    // text "5" fails against the same rule in the table above.
    EXPECT_TRUE(rule->IsEmpty());
    ClassValue five(5), thirty(30);
    EXPECT_TRUE(rule->IsValid(&five));
    EXPECT_FALSE(rule->IsValid(&thirty));

    Dravnel::Test::LogCapture log;
    ClassValue text(wxString("5"));
    EXPECT_FALSE(rule->IsValid(&text));
    EXPECT_FALSE(rule->IsValid(static_cast<const ClassValue*>(nullptr)));
    // One message for the string value, which is not converted to a number, and one for the null
    // pointer.
    EXPECT_EQ(2u, log.Texts().size());
    EXPECT_TRUE(log.Contains("Type is different in validate expression or value is null."));
}

TEST(ValidateExpression, PatternsAreCaseInsensitiveAndBadOnesRejectAll)
{
    const struct
    {
        int condition;
        const char* pattern;
        const char* text;
        // Condition 3 turns the match around, so "12a" passes because the pattern does not fit. A
        // pattern may match anywhere, as "abc" does in "xxABCxx"; a malformed or empty one rejects
        // the text.
        bool valid;
    } cases[] = {
        {2, "^[0-9]+$", "123", true}, {2, "^[0-9]+$", "12a", false}, {3, "^[0-9]+$", "123", false},
        {3, "^[0-9]+$", "12a", true}, {2, "abc", "xxABCxx", true},   {2, "([0-9", "123", false},
        {2, "", "123", false},        {1, "^[0-9]+$", "123", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.valid, StringRule(c.condition, c.pattern)->IsValid(wxString(c.text)))
            << c.condition << " " << c.pattern << " " << c.text;
}

TEST(ValidateExpression, BoolRulesAndRulesWithoutType)
{
    auto rule = std::make_unique<ValidateExpression>();
    rule->SetCondition(2);
    // The bounds are both false, so the rule's text decides, and its trailing blank does not stop
    // "1" from matching.
    rule->SetText("1 ");
    rule->SetLower(new ClassValue(false));
    rule->SetUpper(new ClassValue(false));
    EXPECT_TRUE(rule->IsValid(wxString("1")));
    EXPECT_FALSE(rule->IsValid(wxString("0")));

    // Without bounds the rule has no type to interpret text with: it is empty and rejects the
    // input.
    ValidateExpression empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_FALSE(empty.IsValid(wxString("1")));
}
