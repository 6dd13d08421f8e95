/*
 * Checks how parameters are classified by model type, how captions are highlighted, how values are
 * looked up by position, and how the interface and parsing records treat optional data. The type
 * checks are tables of plain numbers cast to the enumeration, so they also cover numbers next to
 * the edges of a range. The other tests build small objects and read the results back.
 */
#include "data/Parameter.h"

#include "data/ParameterValue.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace Dravnel::Core;

TEST(Parameter, BitPositionsOfModelTypes)
{
    // From 203 to 228 the bit is the type minus 203, so 224 gives 21 and 228 gives 25. The listed
    // check box types from 301 upwards share bit 26, and the remaining rows give 63.
    const std::pair<int, int> cases[] = {{203, 0},  {224, 21}, {228, 25}, {229, 63}, {300, 63}, {301, 26}, {403, 26},
                                         {421, 26}, {502, 26}, {600, 26}, {0, 63},   {8, 63},   {202, 63}};
    for (const auto& [type, bit] : cases)
        EXPECT_EQ(bit, Parameter::GetBitPositionByModelType(static_cast<Parameter::CarsModelType>(type))) << type;
}

TEST(Parameter, ModelTypeClasses)
{
    // The three answers are independent: 403 is both a check box and a security part, while 224 is
    // a comfort part without being a check box.
    const struct
    {
        int type;
        bool checkBox, security, comfort;
    } cases[] = {
        {203, true, false, true},  {224, false, false, true},  {228, true, false, true},   {200, false, false, true},
        {301, true, false, false}, {300, false, false, false}, {402, false, true, false},  {403, true, true, false},
        {450, true, false, false}, {502, true, false, false},  {503, false, false, false},
    };
    for (const auto& c : cases)
    {
        const auto type = static_cast<Parameter::CarsModelType>(c.type);
        EXPECT_EQ(c.checkBox, Parameter::IsCheckBox(type)) << c.type;
        EXPECT_EQ(c.security, Parameter::IsSecurityPart(type)) << c.type;
        EXPECT_EQ(c.comfort, Parameter::IsComfortPart(type)) << c.type;
    }
}

TEST(Parameter, CaptionsAndHighlights)
{
    EXPECT_EQ("", Parameter::GetText(Parameter::CMT_NONE));
    EXPECT_EQ("", Parameter::GetText(static_cast<Parameter::CarsModelType>(25)));
    EXPECT_EQ("GPS", Parameter::GetText(Parameter::CMT_GPS));
    EXPECT_EQ("Price", Parameter::GetText(Parameter::CMT_PRICE));

    // Matching ignores case but keeps the caption's own letters, so "pri" marks "Pri". The order
    // of the words does not affect where the tags go, and an empty word marks nothing.
    const struct
    {
        std::vector<const char*> words;
        const char* expected;
    } cases[] = {
        {{"pri"}, "<HIGHLIGHT>Pri</HIGHLIGHT><HIGHLIGHT CLOSE />ce"},
        {{"xyz"}, "Price"},
        {{"ce", "pr"}, "<HIGHLIGHT>Pr</HIGHLIGHT><HIGHLIGHT CLOSE />i<HIGHLIGHT>ce</HIGHLIGHT><HIGHLIGHT CLOSE />"},
        // A later word never lands inside a tag inserted for an earlier one.
        {{"pri", "high"}, "<HIGHLIGHT>Pri</HIGHLIGHT><HIGHLIGHT CLOSE />ce"},
        {{""}, "Price"},
    };
    for (const auto& c : cases)
    {
        wxArrayString words;
        for (const char* word : c.words)
            words.Add(word);
        EXPECT_EQ(wxString(c.expected), Parameter::GetText(Parameter::CMT_PRICE, words));
    }
}

TEST(Parameter, DefaultAndAnyValuesAmongPositions)
{
    Parameter parameter(Parameter::SEND_PARAMETER, 1, "color", nullptr, Parameter::GE_LE, nullptr, nullptr);
    // Value 2 is the default and value 3 the "any" value; the other two are neither.
    for (int i = 0; i < 4; ++i)
        parameter.GetValues().Add(
            new ParameterValue(10 + i, 0, 1.0 + i, i, nullptr, "v", "v", new ClassValue(i), i == 2, i == 3));
    // The array keeps itself sorted, so adding 3 before 2 below still gives 0, 1, 2, 3.
    ArraySortedSizeT positions(CompareSizeT);
    positions.Add(0);
    positions.Add(1);
    size_t index = 99;
    EXPECT_EQ(nullptr, parameter.FindDefaultValue(&positions, index));
    // After a failed search the index holds the last position tried, here 1, and not its old value
    // of 99.
    EXPECT_EQ(1u, index);
    positions.Add(3);
    positions.Add(2);
    EXPECT_EQ(parameter.GetValues()[2], parameter.FindDefaultValue(&positions, index));
    EXPECT_EQ(2u, index);
    EXPECT_EQ(parameter.GetValues()[3], parameter.FindAnyValue(&positions, index));
    EXPECT_EQ(3u, index);
    ArraySortedSizeT beyond(CompareSizeT);
    beyond.Add(17); // a position past the values is skipped, not read
    EXPECT_EQ(nullptr, parameter.FindAnyValue(&beyond, index));
    EXPECT_EQ(17u, index);

    parameter.SetModelType(Parameter::CMT_PRICE);
    // The values were built with 1.0 to 4.0, and 4 is the largest.
    parameter.ComputeMaxScore();
    EXPECT_EQ(4, parameter.GetMaxScore());
}

TEST(Parameter, CaptionMarkedWhenValidatedAndScriptsParsedOnlyWhenGiven)
{
    ParameterUI plain(ParameterUI::UI_TEXT, ParameterUI::MAP_NONE, ParameterUI::AREA_NONE, ParameterUI::COMPARE_NONE,
                      "Price", nullptr, nullptr);
    EXPECT_EQ("Price", plain.GetText());
    // A validation expression adds the asterisk to the caption. The field number 40 is not kept
    // but becomes MAP_NONE.
    ParameterUI validated(ParameterUI::UI_TEXT, static_cast<ParameterUI::MapTableFieldType>(40), ParameterUI::AREA_NONE,
                          ParameterUI::COMPARE_NONE, "Price", new ValidateExpression(), nullptr);
    EXPECT_EQ("Price*", validated.GetText());
    EXPECT_EQ(ParameterUI::MAP_NONE, validated.GetMapName());

    // The capture starts before the record is built, so a message logged while constructing it
    // would be seen.
    Dravnel::Test::LogCapture log;
    ParameterParseInfo none(false, ParameterParseInfo::FIND_EXACT, "<PS>", 0, "");
    EXPECT_EQ(nullptr, none.GetExtractScript());
    EXPECT_TRUE(log.Texts().empty());
    // The length of 4 takes only "<PS>" from "<PS>tail"; the length of 0 above leaves no script at
    // all.
    ParameterParseInfo slice(true, ParameterParseInfo::FIND_CONTAINED, "<PS>tail", 4, "");
    EXPECT_EQ("<PS>", slice.GetScriptText());
    EXPECT_TRUE(slice.IsCritical());
}
