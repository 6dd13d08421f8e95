/*
 * Answers questions about a parameter's values and about its model type number. ComputeMaxScore
 * and the two searches read the value list filled through GetValues, so the values and the model
 * type must be set before the maximum is computed. The static methods need no object: one GetText
 * turns a number into a translated caption, the other builds on it and wraps words in tags, and
 * the rest sort numbers by fixed ranges. Those ranges and the caption table have to stay in step
 * with CarsModelType.
 */
#include "data/Parameter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <wx/intl.h>

namespace Dravnel::Core
{

namespace
{

// wxTRANSLATE only marks a text for the translation catalogue; GetText translates it at lookup, so
// a caption follows the language in force at that moment although the map is built just once.
const std::map<int, const char*>& Captions()
{
    static const std::map<int, const char*> captions = {
        {1, wxTRANSLATE("Mark")},
        {2, wxTRANSLATE("Model")},
        {3, wxTRANSLATE("Variant")},
        {4, wxTRANSLATE("Category")},
        {5, wxTRANSLATE("First registration")},
        {6, wxTRANSLATE("Mileage")},
        {7, wxTRANSLATE("Power")},
        {8, wxTRANSLATE("Price")},
        {9, wxTRANSLATE("Lifting Capacity")},
        {10, wxTRANSLATE("Lifting Height")},
        {11, wxTRANSLATE("Installation Height")},
        {12, wxTRANSLATE("Currency")},
        {13, wxTRANSLATE("Vat")},
        {14, wxTRANSLATE("Fuel Type")},
        {15, wxTRANSLATE("Gearbox")},
        {16, wxTRANSLATE("Cubic Capacity")},
        {17, wxTRANSLATE("Operating Hours")},
        {18, wxTRANSLATE("Axles")},
        {19, wxTRANSLATE("Wheel Formula")},
        {20, wxTRANSLATE("Licensed Weight")},
        {21, wxTRANSLATE("Vehicle Length")},
        {22, wxTRANSLATE("Damaged Vehicles")},
        {23, wxTRANSLATE("HU/AU")},
        {24, wxTRANSLATE("VIN code")},
        {100, wxTRANSLATE("Seller")},
        {101, wxTRANSLATE("Country")},
        {102, wxTRANSLATE("Zip code")},
        {200, wxTRANSLATE("Climate Control")},
        {201, wxTRANSLATE("Door Count")},
        {202, wxTRANSLATE("Number of Seats")},
        {203, wxTRANSLATE("Secondary Air Conditioning")},
        {204, wxTRANSLATE("Power Assisted Steering")},
        {205, wxTRANSLATE("Centrallocking")},
        {206, wxTRANSLATE("Cruise Control")},
        {207, wxTRANSLATE("Electric windows")},
        {208, wxTRANSLATE("Leather Seats")},
        {209, wxTRANSLATE("Auxiliary Heating")},
        {210, "GPS"},
        {211, wxTRANSLATE("Parktronic")},
        {212, wxTRANSLATE("Sunroof")},
        {213, wxTRANSLATE("Bed")},
        {214, wxTRANSLATE("Bunk Bed")},
        {215, wxTRANSLATE("Disabled Accessible")},
        {216, wxTRANSLATE("Separate Shower")},
        {217, wxTRANSLATE("Cabin")},
        {218, wxTRANSLATE("TV")},
        {219, wxTRANSLATE("Cold Store")},
        {220, wxTRANSLATE("Kitchen")},
        {221, wxTRANSLATE("WC")},
        {222, wxTRANSLATE("Driver's sleeping compartment")},
        {223, wxTRANSLATE("Sleeper Seats")},
        {224, wxTRANSLATE("Hydraulic Installation")},
        {225, wxTRANSLATE("Divider")},
        {226, wxTRANSLATE("Retarder/Intarder")},
        {227, wxTRANSLATE("Central lubricant applic")},
        {228, wxTRANSLATE("Road Licence")},
        {300, wxTRANSLATE("Color")},
        {301, wxTRANSLATE("metallic")},
        {400, wxTRANSLATE("Emission Class")},
        {401, wxTRANSLATE("Emissions Sticker")},
        {402, wxTRANSLATE("Airbags")},
        {403, wxTRANSLATE("ABS")},
        {404, wxTRANSLATE("BSS")},
        {405, wxTRANSLATE("Protection Roof")},
        {406, wxTRANSLATE("Trailer Coupling")},
        {407, wxTRANSLATE("Front Jack")},
        {408, wxTRANSLATE("Front hydraulics")},
        {409, wxTRANSLATE("Compressor")},
        {410, wxTRANSLATE("Quick Change Attachment")},
        {411, wxTRANSLATE("Catalytic Converter")},
        {412, wxTRANSLATE("Electric starter")},
        {413, wxTRANSLATE("Kickstarter")},
        {414, wxTRANSLATE("ESP")},
        {415, wxTRANSLATE("Airsuspension")},
        {416, wxTRANSLATE("Disc Brake")},
        {417, wxTRANSLATE("Tail Lift")},
        {418, wxTRANSLATE("Four wheel drive")},
        {419, wxTRANSLATE("Immobilizer")},
        {420, wxTRANSLATE("Particulate Filter")},
        {421, wxTRANSLATE("Xenon")},
        {500, wxTRANSLATE("Taxi")},
        {501, wxTRANSLATE("Municipal")},
        {502, wxTRANSLATE("Renting Possible")},
    };
    return captions;
}

const wxString kHighlightOpen = "<HIGHLIGHT>";
const wxString kHighlightClose = "</HIGHLIGHT><HIGHLIGHT CLOSE />";

/// First occurrence of the word in the lower-cased text that lies outside the tags already
/// inserted, so a word can never split a tag apart.
size_t FindOutsideTags(const wxString& lower, const wxString& word)
{
    size_t from = 0;
    while (true)
    {
        const size_t found = lower.find(word, from);
        if (found == wxString::npos)
            return found;
        // Looking back from the match's last character also catches a word that itself holds an
        // opening bracket. Example: with an opening tag at 0 and its closing bracket at 10, the
        // word "light" matches at 5; 10 >= 5 puts it inside the tag, and the search resumes at 6.
        const size_t tagOpen = lower.rfind('<', found + word.length() - 1);
        const size_t tagClose = tagOpen == wxString::npos ? wxString::npos : lower.find('>', tagOpen);
        const bool insideTag = tagOpen != wxString::npos && (tagClose == wxString::npos || tagClose >= found);
        if (!insideTag)
            return found;
        from = found + 1;
    }
}

} // namespace

Parameter::Parameter(SendMethodType sendType, int number, const wxString& name, Range* range, RangeSign rangeSign,
                     ParameterUI* ui, ParameterParseInfo* parseInfo)
    : m_sendType(sendType), m_number(number), m_name(name), m_range(range), m_ui(ui), m_parseInfo(parseInfo),
      m_rangeSign(rangeSign)
{
}

Parameter::~Parameter() = default;

// Has to run again after a change to the values or the model type, as the stored maximum is not
// updated by itself.
void Parameter::ComputeMaxScore()
{
    double best = 0.0;
    if (m_modelType != CMT_NONE)
        for (size_t i = 0; i < m_values.GetCount(); ++i)
            if (m_values[i]->GetCompareScore() > best)
                best = m_values[i]->GetCompareScore();
    // Converting a double beyond the int range is undefined, hence the cap before the cast; a best
    // score of 7.9 gives 7.
    m_maxScore = static_cast<int>(std::min(best, 2147483647.0));
}

// The flag is a pointer to a const bool getter of ParameterValue, which lets both public searches
// share one loop.
template <typename Flag>
ParameterValue* Parameter::FindValue(const ArraySortedSizeT* valueIndexes, size_t& index, Flag flag) const
{
    if (!valueIndexes)
        return nullptr;
    for (size_t position : *valueIndexes)
    {
        // Set before the test, so a miss still reports the last position tried; a null or empty
        // list leaves the caller's index untouched. Positions beyond the value list are skipped:
        // with 3 values, position 5 is recorded here but never read.
        index = position;
        if (position < m_values.GetCount() && (m_values[position]->*flag)())
            return m_values[position];
    }
    return nullptr;
}

ParameterValue* Parameter::FindDefaultValue(const ArraySortedSizeT* valueIndexes, size_t& index) const
{
    return FindValue(valueIndexes, index, &ParameterValue::IsDefaultValue);
}

ParameterValue* Parameter::FindAnyValue(const ArraySortedSizeT* valueIndexes, size_t& index) const
{
    return FindValue(valueIndexes, index, &ParameterValue::IsAnyValue);
}

wxString Parameter::GetText(CarsModelType type)
{
    const auto found = Captions().find(type);
    if (found == Captions().end())
        return wxString();
    if (type == CMT_GPS)
        return found->second;
    return wxGetTranslation(found->second);
}

wxString Parameter::GetText(CarsModelType type, const wxArrayString& words)
{
    wxString text = GetText(type);
    for (const wxString& word : words)
    {
        if (word.empty())
            continue;
        // Lowered afresh for each word because tags inserted earlier shift the positions. The word
        // itself is not lowered, so one with capitals finds nothing.
        const size_t found = FindOutsideTags(text.Lower(), word);
        if (found == wxString::npos)
            continue;
        // The opening tag goes in first and moves the word by its 11 characters. For "Fuel Type"
        // and "type" the match is at 5, so the closing part goes to 5 + 4 + 11 = 20, right behind
        // the word.
        text.insert(found, kHighlightOpen);
        text.insert(found + word.length() + kHighlightOpen.length(), kHighlightClose);
    }
    return text;
}

int Parameter::GetBitPositionByModelType(CarsModelType type)
{
    // These types take bits 0 to 25 in number order: 203 gives 0, 210 gives 7 and 228 gives 25.
    if (type >= 203 && type <= 228)
        return type - 203;
    if (type >= 301)
        return 26;
    return 63;
}

// Type 224 is the one exception within its range. The last range is a single span, so a new type
// numbered between 422 and 499 would count as a check box without a change here.
bool Parameter::IsCheckBox(CarsModelType type)
{
    return (type >= 203 && type <= 228 && type != 224) || type == 301 || (type >= 403 && type <= 502);
}

// Wider than the check boxes: 400 to 402 belong here although IsCheckBox rejects them.
bool Parameter::IsSecurityPart(CarsModelType type) { return type >= 400 && type <= 421; }

// Likewise includes 200 to 202 and 224, which are not check boxes.
bool Parameter::IsComfortPart(CarsModelType type) { return type >= 200 && type <= 228; }

} // namespace Dravnel::Core
