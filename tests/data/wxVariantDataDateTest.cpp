/*
 * Checks how a date held as wxVariant data is written as text, read back, compared and cloned.
 * Apart from the fixed word for an invalid date, the cases take the text from Write itself, so
 * they need not know the date format.
 */
#include "data/wxVariantDataDate.h"

#include <gtest/gtest.h>
#include <sstream>

TEST(wxVariantDataDate, InvalidWritesAndReadsInvalid)
{
    wxVariantDataDate date;
    wxString text;
    ASSERT_TRUE(date.Write(text));
    EXPECT_EQ("Invalid", text);

    // Starts from a valid date, so the last check shows that Read replaced the value.
    wxVariantDataDate read(wxDateTime(1, wxDateTime::Jan, 2020));
    wxString invalid = "Invalid";
    EXPECT_TRUE(read.Read(invalid));
    EXPECT_FALSE(read.GetValue().IsValid());
}

TEST(wxVariantDataDate, TimeOfDayIsNotWrittenButCompared)
{
    const wxDateTime afternoon(16, wxDateTime::Dec, 2026, 15, 30);
    wxVariantDataDate withTime(afternoon);
    wxVariantDataDate midnight(wxDateTime(16, wxDateTime::Dec, 2026));

    wxString timeText, midnightText;
    withTime.Write(timeText);
    midnight.Write(midnightText);
    EXPECT_EQ(midnightText, timeText);
    EXPECT_FALSE(withTime.Eq(midnight));

    // The text has lost the 15:30, so reading it gives the midnight value.
    wxVariantDataDate read;
    ASSERT_TRUE(read.Read(timeText));
    EXPECT_TRUE(read.Eq(midnight)) << read.GetValue().FormatISOCombined();
}

TEST(wxVariantDataDate, TextAfterTheDateIsRejected)
{
    wxString text;
    wxVariantDataDate(wxDateTime(3, wxDateTime::Mar, 2021)).Write(text);
    text += " tail";
    wxVariantDataDate read;
    EXPECT_FALSE(read.Read(text));
}

TEST(wxVariantDataDate, CloneTypeAndStreams)
{
    wxVariantDataDate date(wxDateTime(5, wxDateTime::May, 2022));
    // wxVariant takes ownership of the data it is given and date lives on the stack, so it gets a
    // clone.
    wxVariant copy(date.Clone());
    EXPECT_NE(&date, copy.GetData());
    EXPECT_EQ("date", copy.GetType());
    EXPECT_TRUE(copy.GetData()->Eq(date));

    // Reading from a standard stream is refused and must leave the held date untouched.
    std::istringstream in("05/05/22");
    EXPECT_FALSE(date.Read(in));
    EXPECT_EQ(wxDateTime(5, wxDateTime::May, 2022), date.GetValue());

    std::ostringstream out;
    EXPECT_TRUE(date.Write(out));
    wxString text;
    date.Write(text);
    EXPECT_EQ(text.utf8_string(), out.str());
}

TEST(wxVariantDataDate, VariantsCompareThroughTheData)
{
    // a and b hold different data objects, so they are equal only if the dates are compared.
    wxVariant a(new wxVariantDataDate(wxDateTime(1, wxDateTime::Feb, 2023)));
    wxVariant b(new wxVariantDataDate(wxDateTime(1, wxDateTime::Feb, 2023)));
    wxVariant c(new wxVariantDataDate(wxDateTime(2, wxDateTime::Feb, 2023)));
    EXPECT_EQ("date", a.GetType());
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
}
