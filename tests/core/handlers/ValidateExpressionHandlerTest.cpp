/*
 * Feeds validate elements to ValidateExpressionHandler and checks the expression built from them:
 * condition, typed bounds and pattern. Accepted texts are listed in a table and malformed ones
 * come from fixture files, each with the log lines it must cause. The handler hands over a new
 * object that the caller has to delete, so the tests hold results in unique_ptr.
 */
#include "core/handlers/ValidateExpressionHandler.h"

#include "SiteTextFixture.h"
#include "data/ValidateExpression.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace Dravnel::Core;
using Dravnel::Test::LogCapture;
using Dravnel::Test::SiteTextFixture;

// Each row is one accepted text with everything expected from it. Accepted also means silent, so a
// row fails if anything is logged, even when the values are right.
TEST(ValidateExpressionReader, AcceptedExpressions)
{
    const struct
    {
        const char* what;
        const char* text;
        // Without a condition attribute the result is 2; "!" gives 3 and "*" gives 1.
        int condition;
        // Usually the number in the type attribute, but not always: type 11 is read as text and
        // yields TYPE_STRING.
        ClassValue::ValueType type;
        // Variants of different kinds are never equal, so the literals must match the stored kind:
        // TYPE_INT bounds are held as long. Missing text bounds are empty strings, not null.
        // Number bounds use the leading digits, so "12abc" gives 12 and "abc" gives 0.
        wxVariant lower;
        wxVariant upper;
        const char* pattern;
    } cases[] = {
        {"long bounds, empty pattern", "<validate type=\"2\" from=\"1000\" to=\"9999\"></validate>", 2,
         ClassValue::TYPE_LONG, wxVariant(1000L), wxVariant(9999L), ""},
        {"reversed condition", "<validate type=\"2\" condition=\"!\" from=\"1000\" to=\"9999\"></validate>", 3,
         ClassValue::TYPE_LONG, wxVariant(1000L), wxVariant(9999L), ""},
        {"any condition", "<validate type=\"1\" condition=\"*\" from=\"-5\" to=\"5\">x</validate>", 1,
         ClassValue::TYPE_INT, wxVariant(-5L), wxVariant(5L), "x"},
        {"text without bounds", "<validate type=\"4\">^[A-Z]{2}[0-9]+$</validate>", 2, ClassValue::TYPE_STRING,
         wxVariant(""), wxVariant(""), "^[A-Z]{2}[0-9]+$"},
        {"pattern trimmed", "<validate type=\"4\"> \r\n\t^a b$\r\n  </validate>", 2, ClassValue::TYPE_STRING,
         wxVariant(""), wxVariant(""), "^a b$"},
        {"double bounds", "<validate type=\"3\" from=\"0.5\" to=\"2.25\"></validate>", 2, ClassValue::TYPE_DOUBLE,
         wxVariant(0.5), wxVariant(2.25), ""},
        {"flag", "<validate type=\"5\" from=\"1\" to=\"0\">1</validate>", 2, ClassValue::TYPE_BOOL, wxVariant(true),
         wxVariant(false), "1"},
        {"month/year dates", "<validate type=\"8\" from=\"32352\" to=\"32371\"></validate>", 2,
         ClassValue::TYPE_SHORTDATE, wxVariant(32352L), wxVariant(32371L), ""},
        {"ids read as text", "<validate type=\"11\" from=\"1,2\" to=\"3\"></validate>", 2, ClassValue::TYPE_STRING,
         wxVariant("1,2"), wxVariant("3"), ""},
        {"a number bound that is not a number", "<validate type=\"1\" from=\"abc\" to=\"12abc\"></validate>", 2,
         ClassValue::TYPE_INT, wxVariant(0L), wxVariant(12L), ""},
    };
    for (const auto& c : cases)
    {
        // Names the row in a failure message, as all rows share the same checks.
        SCOPED_TRACE(c.what);
        LogCapture log;
        std::unique_ptr<ValidateExpression> expression(
            ValidateExpressionHandler::GetValidateExpression(wxString::FromUTF8(c.text)));
        ASSERT_NE(nullptr, expression);
        EXPECT_TRUE(log.Texts().empty());
        EXPECT_EQ(c.condition, expression->GetCondition());
        EXPECT_EQ(c.pattern, expression->GetText());
        ASSERT_NE(nullptr, expression->GetLower());
        ASSERT_NE(nullptr, expression->GetUpper());
        EXPECT_EQ(c.type, expression->GetLower()->GetType());
        EXPECT_EQ(c.type, expression->GetUpper()->GetType());
        EXPECT_EQ(c.lower, expression->GetLower()->GetVariant());
        EXPECT_EQ(c.upper, expression->GetUpper()->GetVariant());
    }
}

TEST(ValidateExpressionReader, DateBoundsAreSecondsAndTypesWithoutBoundsGetEmptyValues)
{
    std::unique_ptr<ValidateExpression> dates(ValidateExpressionHandler::GetValidateExpression(
        "<validate type=\"7\" from=\"86400\" to=\"1700000000\"></validate>"));
    ASSERT_NE(nullptr, dates);
    // The text holds seconds since 1970 while wxDateTime takes milliseconds from a wxLongLong,
    // hence the factor of 1000.
    EXPECT_EQ(wxDateTime(wxLongLong(86400) * 1000), dates->GetLower()->GetDateTime());
    EXPECT_EQ(wxDateTime(wxLongLong(1700000000) * 1000), dates->GetUpper()->GetDateTime());
    // The checked text is read in seconds as well: 100000 lies between the bounds, and 1800000000
    // is past the upper one.
    EXPECT_TRUE(dates->IsValid("100000"));
    EXPECT_FALSE(dates->IsValid("1800000000"));

    // For these two types the from and to texts are not converted: GetValue returns null for them.
    // The expression must still carry both bound objects with the right type, so that callers can
    // ask for the type without a null check.
    for (const char* type : {"6", "12"})
    {
        SCOPED_TRACE(type);
        std::unique_ptr<ValidateExpression> expression(ValidateExpressionHandler::GetValidateExpression(
            wxString::Format("<validate type=\"%s\" from=\"1\" to=\"2\">p</validate>", type)));
        ASSERT_NE(nullptr, expression);
        EXPECT_EQ(wxAtoi(type), expression->GetLower()->GetType());
        EXPECT_EQ(wxAtoi(type), expression->GetUpper()->GetType());
        EXPECT_EQ(nullptr, ValidateExpressionHandler::GetValue("1", expression->GetLower()->GetType()));
    }
}

// What the criteria editor asks of a read expression.
TEST(ValidateExpressionReader, ReadExpressionsValidate)
{
    std::unique_ptr<ValidateExpression> years(
        ValidateExpressionHandler::GetValidateExpression("<validate type=\"2\" from=\"1900\" to=\"2030\"></validate>"));
    ASSERT_NE(nullptr, years);
    EXPECT_TRUE(years->IsValid("1999"));
    // One below the lower bound, the nearest whole number that has to fail.
    EXPECT_FALSE(years->IsValid("1899"));

    std::unique_ptr<ValidateExpression> plate(
        ValidateExpressionHandler::GetValidateExpression("<validate type=\"4\">\n  ^[a-z]+$\n</validate>"));
    ASSERT_NE(nullptr, plate);
    // The pattern lists only small letters, so accepting the capital G shows that matching ignores
    // case. The line breaks around the pattern must have been trimmed as well. The second text
    // fails on its space and digit, because the pattern is anchored at both ends.
    EXPECT_TRUE(plate->IsValid("Golf"));
    EXPECT_FALSE(plate->IsValid("Golf 7"));
}

// Empty text means there is no expression, which is not an error. It returns null like a malformed
// text but must leave the log empty.
TEST(ValidateExpressionReader, EmptyTextGivesNothingAndLogsNothing)
{
    LogCapture log;
    EXPECT_EQ(nullptr, ValidateExpressionHandler::GetValidateExpression(wxString()));
    EXPECT_TRUE(log.Lines().empty());
}

// Adds nothing to the base class; the parameter is the name of a fixture case.
class RejectedValidateExpression : public testing::TestWithParam<std::string>
{
};

// Each fixture under sitedef/validate/ is a malformed expression and the line it logs.
TEST_P(RejectedValidateExpression, LogsItsMessage)
{
    const wxString text = wxString::FromUTF8(SiteTextFixture::Text("validate", GetParam()));
    LogCapture log;
    std::unique_ptr<ValidateExpression> expression(ValidateExpressionHandler::GetValidateExpression(text));
    // No partly built expression may come back, whatever was read before the error.
    EXPECT_EQ(nullptr, expression);
    EXPECT_EQ(SiteTextFixture::ExpectedLog("validate", GetParam()), log.Texts());
}

// Cases come from the folder, so a new pair of files adds a test without a change here.
INSTANTIATE_TEST_SUITE_P(Fixtures, RejectedValidateExpression, testing::ValuesIn(SiteTextFixture::Cases("validate")),
                         [](const testing::TestParamInfo<std::string>& param) { return param.param; });
