/*
 * Builds the comparison page of two offers by filling numbered placeholders in a template.
 * FillCompare copies the comparable items of both offers into two working lists and runs one
 * GroupPass per group over them: main, then comfort, then security. A pass takes the items it
 * places out of the lists and adds their scores to two running sums, so the passes share state and
 * later groups see what earlier ones left. Rows that got no item are cut before SetLineBackGround
 * shades the rest. Once the last group is done, the sums decide the scores, the stars and which
 * offer gets the winner's frame.
 */
#include "data/ArraySortedInt.h"
#include "data/CatalogItem.h"
#include "data/CatalogItemImages.h"
#include "data/ClassValue.h"
#include "data/DetailInfo.h"
#include "data/FavoriteHash.h"
#include "data/ParameterValue.h"
#include "ui/htmldetaiupdater/HtmlDetaiUpdater.h"
#include "ui/htmldetaiupdater/HtmlPageText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <wx/intl.h>

namespace Dravnel::UI
{

namespace
{

const char* const kRowColour = "#F2F2F2";

/// The leading number of a text (after blanks), read without the locale; 0 when the text
/// does not start with one. Trailing text is ignored.
template <typename Number> Number LeadingNumber(const wxString& text)
{
    const std::string bytes(text.utf8_str());
    const char* begin = bytes.data();
    const char* end = begin + bytes.size();
    // std::from_chars accepts neither leading blanks nor a plus sign, so both are stepped over
    // first; a minus sign is left for it to read.
    while (begin < end && (*begin == ' ' || *begin == '\t'))
        ++begin;
    if (begin < end && *begin == '+')
        ++begin;
    Number value = 0;
    // A number outside the range of the type ends here as 0 too. "12.5 km" gives 12 with int32_t
    // and 12.5 with double.
    if (std::from_chars(begin, end, value).ec != std::errc())
        return 0;
    return value;
}

// A missing value and a type that is not a number both give 0, so callers cannot tell them from a
// real 0.
double ValueNumber(const Core::ParameterValue* value)
{
    const Core::ClassValue* number = value ? value->GetValue() : nullptr;
    if (!number)
        return 0.0;
    switch (number->GetType())
    {
    case Core::ClassValue::TYPE_INT:
    case Core::ClassValue::TYPE_SHORTDATE:
        return number->GetInt();
    case Core::ClassValue::TYPE_LONG:
        return static_cast<double>(number->GetLong());
    case Core::ClassValue::TYPE_DOUBLE:
        return number->GetDouble();
    default:
        return 0.0;
    }
}

bool ValueIsTrue(const Core::DetailInfoItem* item)
{
    const Core::ParameterValue* value = item->GetParameterValue();
    const Core::ClassValue* flag = value ? value->GetValue() : nullptr;
    if (!flag)
        return false;
    if (flag->GetType() == Core::ClassValue::TYPE_BOOL)
        return flag->GetBool();
    return ValueNumber(value) != 0.0;
}

// A missing parameter or missing UI data gives 0. GetScore gives 0 and 1 a flat score without
// ranking; 2 ranks the larger number higher, and in GetScores the other types rank the smaller one
// higher.
int CompareType(const Core::Parameter* parameter)
{
    const Core::ParameterUI* ui = parameter ? parameter->GetParameterUI() : nullptr;
    return ui ? ui->GetCompareType() : 0;
}

/// An item the comparison can place: its parameter is resolved, and so is its listed value
/// or check box value. Others carry nothing to group, score or test and are left out.
bool IsComparable(const Core::DetailInfoItem* item)
{
    if (!item->GetParameter())
        return false;
    if (item->GetValueId() != 0 || item->GetUIType() == Core::ParameterUI::UI_CHECKBOX)
        return item->GetParameterValue() != nullptr;
    return true;
}

wxString Placeholder(int side, int type) { return wxString::Format("{%d_%d}", side, type); }

wxString StarPlaceholder(int side, int type) { return wxString::Format("{STAR_%d_%d}", side, type); }

wxString Picture(const wxString& relative) { return "<img src=\"" + HtmlPageText::PictureUrl(relative) + "\">"; }

/// One comparison group: its model types, its membership test and its section marker.
struct CompareGroup
{
    void (*init)(Core::ArraySortedInt&);
    bool (*contains)(const Core::Parameter*);
    const char* section;
    // True fills a placeholder wherever it stands in the page, false just its first occurrence.
    bool everyOccurrence;
};

/// The working state of one group's passes over the two offers' items.
class GroupPass
{
public:
    // The pending list starts with the model types of the whole group. Page, group, lists and sums
    // are held by reference or pointer and must outlive the pass.
    GroupPass(wxString& page, const CompareGroup& group, Core::DetailInfoItemsBase& first,
              Core::DetailInfoItemsBase& second, double& firstSum, double& secondSum)
        : m_page(page), m_group(group), m_lists{&first, &second}, m_sums{&firstSum, &secondSum},
          m_pending(UI::HtmlDetaiUpdater::CompareInt)
    {
        group.init(m_pending);
    }

    /// Runs the pairing and the two one-sided passes; true when an item was placed.
    bool Run()
    {
        // Pairing has to come first: a one-sided pass would take items that have a partner and
        // write "-" for the offer that does have a value.
        Pair();
        OneSided(0);
        OneSided(1);
        return m_placed;
    }

    /// Cuts the rows of the types that received none, in ascending order. A type without
    /// a row of its own (a variant, a currency) has no marker to cut by and leaves its
    /// placeholders behind in other rows and blocks: they are blanked, so that no "{0_13}"
    /// shows on the page.
    void CutPending()
    {
        // Call this after Run, which takes placed types off the pending list; called earlier it
        // would cut rows that are about to be filled.
        for (const int type : m_pending)
        {
            const wxString marker = wxString::Format("<!--%d-->", type);
            // Looked up first because RemoveTextFromItemHtml logs a missing marker, and a type
            // without a row of its own is an ordinary case here.
            if (m_page.find(marker) != wxString::npos)
                HtmlDetaiUpdater::RemoveTextFromItemHtml(m_page, marker);
            for (const int side : {0, 1})
            {
                Replace(Placeholder(side, type), wxString(), true);
                Replace(StarPlaceholder(side, type), wxString(), true);
            }
        }
    }

private:
    void Replace(const wxString& marker, const wxString& text, bool every) { m_page.Replace(marker, text, every); }

    void Pair()
    {
        Core::DetailInfoItemsBase& a = *m_lists[0];
        Core::DetailInfoItemsBase& b = *m_lists[1];
        size_t i = 0;
        while (i < a.GetCount())
        {
            bool advance = true;
            size_t j = 0;
            while (j < b.GetCount() && i < a.GetCount())
            {
                if (a[i]->GetModelType() != b[j]->GetModelType())
                {
                    ++j;
                    continue;
                }
                // An item of another group stays in both lists for the pass of that group.
                if (!m_group.contains(a[i]->GetParameter()))
                    break;
                const Core::DetailInfoItem* first = a[i];
                const Core::DetailInfoItem* second = b[j];
                double scoreA = 0, scoreB = 0;
                HtmlDetaiUpdater::GetScores(first, second, scoreA, scoreB);
                *m_sums[0] += scoreA;
                *m_sums[1] += scoreB;
                // Both items are read again after the removal, so the working lists must hold them
                // without owning or deleting them.
                a.RemoveAt(i);
                b.RemoveAt(j);
                const int type = first->GetModelType();
                m_pending.Remove(type);
                m_placed = true;
                Replace(Placeholder(0, type), HtmlDetaiUpdater::GetValue(first, wxString()), m_group.everyOccurrence);
                Replace(Placeholder(1, type), HtmlDetaiUpdater::GetValue(second, wxString()), m_group.everyOccurrence);
                const wxString star = Picture("rc/img/compare/star.png");
                Replace(StarPlaceholder(0, type), scoreA > scoreB ? star : wxString(), m_group.everyOccurrence);
                Replace(StarPlaceholder(1, type), scoreB > scoreA ? star : wxString(), m_group.everyOccurrence);
                // The removal moved the next item to index i while j stands somewhere inside b, so
                // the outer loop must scan b again from its start. With types 5, 6 in a and 6, 5
                // in b, type 5 matches at j = 1 and type 6 is found in the second scan, at j = 0.
                advance = false;
            }
            if (advance)
                ++i;
        }
    }

    void OneSided(int side)
    {
        Core::DetailInfoItemsBase& items = *m_lists[side];
        for (size_t i = 0; i < items.GetCount();)
        {
            const Core::DetailInfoItem* item = items[i];
            if (!m_group.contains(item->GetParameter()))
            {
                ++i;
                continue;
            }
            bool noScore = false;
            const double score = HtmlDetaiUpdater::GetScore(item, noScore);
            if (!noScore)
                *m_sums[side] += score;
            items.RemoveAt(i);
            const int type = item->GetModelType();
            m_pending.Remove(type);
            m_placed = true;
            Replace(Placeholder(side, type), HtmlDetaiUpdater::GetValue(item, wxString()), m_group.everyOccurrence);
            // The other offer has no such item, so its cell is built from this one with "-" in
            // place of the value. An ordinary row reads "caption: -", type 12 stays empty and an
            // unticked check box shows its grey caption on both sides.
            Replace(Placeholder(1 - side, type), HtmlDetaiUpdater::GetValue(item, "-"), m_group.everyOccurrence);
            Replace(StarPlaceholder(0, type), wxString(), false);
            Replace(StarPlaceholder(1, type), wxString(), false);
        }
    }

    wxString& m_page;
    const CompareGroup& m_group;
    Core::DetailInfoItemsBase* m_lists[2];
    double* m_sums[2];
    Core::ArraySortedInt m_pending;
    bool m_placed = false;
};

wxString ButtonStrip(const Core::CatalogItem* offer, int index)
{
    const bool favourite = Core::FavoriteHash::GetInstance()->IsFavotite(offer->GetId());
    return wxString::Format("<CALL SMALL INDEX=%d />&nbsp;<FAVORITE %sSMALL INDEX=%d />&nbsp;<PRINT SMALL INDEX=%d />",
                            index, favourite ? "HOVER " : "", index, index);
}

wxString ScoreText(long score, const char* colour)
{
    return wxString::Format("<b><font size=3 face=\"Arial, Lucida Sans, Helvetica\" color=%s>", colour) + _("Score: ") +
           wxString::Format("%ld/100</font></b>&nbsp;", score) + HtmlDetaiUpdater::GetStarRow(score);
}

wxString PhotoOf(Core::CatalogItem* offer)
{
    Core::CatalogItemImages* images = offer->GetImageList();
    const wxString photo = images ? images->GetDefaultImage(Core::CatalogItemImages::IMAGE_MEDIUM, false) : wxString();
    const wxString url =
        photo.empty() ? HtmlPageText::PictureUrl("rc/img/noPhoto_256x182.png") : HtmlPageText::FileUrl(photo);
    return "<img src=\"" + url + "\">";
}

wxString WinnerFrame(Core::CatalogItem* offer, int index, long score)
{
    const wxString green = "<td bgcolor=#60945d></td>";
    wxString frame = "<table border=0 cellpadding=0 cellspacing=0>";
    frame << "<tr><td>" << Picture("rc/img/compare/lt_rect.png") << "</td>" << green << "<td>"
          << Picture("rc/img/compare/rt_rect.png") << "</td></tr>"
          << "<tr>" << green << "<td align=center>" << PhotoOf(offer) << "</td>" << green << "</tr>"
          << "<tr><td>" << Picture("rc/img/compare/lb_rect.png") << "</td>" << green << green << "</tr>"
          << "<tr><td></td><td align=right><table width=100% border=0 cellpadding=0 cellspacing=0><tr>"
          << "<td nowrap width=20%>" << ButtonStrip(offer, index) << "</td>"
          << "<td align=right>" << Picture("rc/img/compare/lfooter_rect.png") << "</td>"
          << "<td bgcolor=#60945d nowrap align=right>" << ScoreText(score, "#ffffff") << "</td>"
          << "</tr></table></td>" << green << "</tr></table>";
    return frame;
}

wxString OtherFrame(Core::CatalogItem* offer, int index, long score)
{
    const wxString grey = "<td bgcolor=#a7a0a0></td>";
    const wxString corner = "<td>" + Picture("rc/img/compare/corner.png") + "</td>";
    wxString frame = "<table border=0 cellpadding=0 cellspacing=0>";
    frame << "<tr>" << corner << grey << corner << "</tr>"
          << "<tr>" << grey << "<td align=center>" << PhotoOf(offer) << "</td>" << grey << "</tr>"
          << "<tr>" << corner << grey << corner << "</tr>"
          << "<tr><td></td>" << corner << "</tr>"
          << "<tr><td></td><td align=right><table width=100% border=0 cellpadding=0 cellspacing=0><tr>"
          << "<td nowrap width=25%>" << ButtonStrip(offer, index) << "</td>"
          << "<td nowrap align=right>" << ScoreText(score, "#4e4e4e") << "</td>"
          << "</tr></table></td><td></td></tr></table>";
    return frame;
}

/// A sum as a score out of the total, truncated; 0 for a total of 0 or less.
long ScoreOf(double sum, int total)
{
    if (sum < 0 || total <= 0)
        return 0;
    const double score = sum / total * 100.0;
    // Converting a double that does not fit into a long is undefined, so huge and non-finite
    // results are capped first. The score may pass 100: a sum of 45 out of 60 gives 75, and 90 out
    // of 60 gives 150.
    if (!std::isfinite(score) || score > 1e9)
        return 1000000000L;
    return static_cast<long>(score);
}

wxString DescriptionOf(const Core::CatalogItem* offer)
{
    const Core::ExtendedData* description = offer->GetDetailInfo()->GetExtendedItem("Description");
    return description ? description->GetText() : wxString();
}

} // namespace

void HtmlDetaiUpdater::FillCompare(wxString& page, Core::CatalogItem* first, Core::CatalogItem* second, int total)
{
    Core::DetailInfoItemsBase a, b;
    for (auto [offer, list] : {std::pair{first, &a}, std::pair{second, &b}})
    {
        const Core::DetailInfoItems& items = offer->GetDetailInfo()->GetItems();
        for (size_t i = 0; i < items.GetCount(); ++i)
            if (IsComparable(items[i]))
                list->Add(items[i]);
    }
    double firstSum = 0, secondSum = 0;

    static const CompareGroup main{InitMainPartModelType, IsMainPartModelType, "<!--Main-->", true};
    GroupPass mainPass(page, main, a, b, firstSum, secondSum);
    mainPass.Run();
    mainPass.CutPending();
    // Shading comes after the cuts, so that the bands alternate over the rows that are really
    // left.
    SetLineBackGround(page, main.section, 2, kRowColour);

    static const CompareGroup others[] = {
        {InitComfortPartModelType, IsComfortPartModelType, "<!--Confort-->", false},
        {InitSecurityPartModelType, IsSecurityPartModelType, "<!--Security-->", false}};
    for (const CompareGroup& group : others)
    {
        GroupPass pass(page, group, a, b, firstSum, secondSum);
        if (pass.Run())
        {
            pass.CutPending();
            SetLineBackGround(page, group.section, 2, kRowColour);
        }
        else
            RemoveTextFromItemHtml(page, group.section);
    }

    const wxString firstText = DescriptionOf(first);
    const wxString secondText = DescriptionOf(second);
    if (firstText.empty() && secondText.empty())
        RemoveTextFromItemHtml(page, "<!--Description-->");
    else
    {
        page.Replace("{0_Description}", HtmlPageText::EscapeLines(firstText), false);
        page.Replace("{1_Description}", HtmlPageText::EscapeLines(secondText), false);
    }

    // Row scores can be negative, for instance below the first value of a scale that starts at
    // score 0. Two negative sums therefore meet at 0, and the first offer wins that tie like any
    // other.
    firstSum = std::max(firstSum, 0.0);
    secondSum = std::max(secondSum, 0.0);
    const long firstScore = ScoreOf(firstSum, total);
    const long secondScore = ScoreOf(secondSum, total);
    const bool firstWins = firstSum >= secondSum;
    page.Replace("{0_IMG}", firstWins ? WinnerFrame(first, 0, firstScore) : OtherFrame(first, 0, firstScore));
    page.Replace("{1_IMG}", firstWins ? OtherFrame(second, 1, secondScore) : WinnerFrame(second, 1, secondScore));
}

// The given text is written without escaping, so it must be valid HTML. Types 1, 2, 3, 12 and 13
// come without a caption; other types carry or are their caption.
wxString HtmlDetaiUpdater::GetValue(const Core::DetailInfoItem* item, const wxString& given)
{
    const int type = item->GetModelType();
    const wxString caption = Core::Parameter::GetText(static_cast<Core::Parameter::CarsModelType>(type));
    if (type == 1 || type == 2 || type == 3)
        return given.empty() ? HtmlPageText::Escape(item->GetValueText()) : given;
    // The currency follows the price in its cell, as the price shows: the sign of the
    // currency it is shown in (its label), not the site's code. The side without one
    // shows the price's "-" alone.
    if (type == 12)
        return given.empty() ? HtmlPageText::Escape(item->GetValueLabel()) : wxString();
    if (type == 13)
        return given.empty() ? HtmlPageText::Escape(item->GetValueLabel()) : given;
    if (type == 22)
    {
        if (!given.empty())
            return caption + ": " + given;
        return caption + ": " + (item->GetValueText() == "1" ? _("Vehicle accident") : _("No dammage"));
    }
    if (item->GetUIType() == Core::ParameterUI::UI_CHECKBOX)
    {
        // Tested before the given text, so an unticked box shows its grey caption even when "-"
        // was passed.
        if (!ValueIsTrue(item))
            return "<font color=#b9b9b9>" + caption + "</font>";
        return given.empty() ? caption : given;
    }
    return caption + ": " + (given.empty() ? HtmlPageText::Escape(item->GetValueLabel()) : given);
}

double HtmlDetaiUpdater::GetScore(const Core::DetailInfoItem* item, bool& noScore)
{
    noScore = false;
    const Core::Parameter* parameter = item->GetParameter();
    const int compare = CompareType(parameter);
    // A compare type other than these can come only from an existing parameter, so the parameter
    // is not null further down.
    if (compare == 0 || compare == 1)
        return 1;
    if (item->GetValueId() != 0)
    {
        const Core::ParameterValue* value = item->GetParameterValue();
        if (value)
            return value->GetCompareScore();
        noScore = true;
        return 1;
    }
    const Core::ParameterValues& values = parameter->GetValues();
    if (values.GetCount() == 0)
    {
        noScore = true;
        return 1;
    }
    // Values that are not ranges give no scale to place a free number on; GetScores then compares
    // the two numbers directly.
    if (!parameter->GetRange() && !values[0]->GetRange())
    {
        noScore = true;
        return 1;
    }
    const Core::ClassValue* firstNumber = values[0]->GetValue();
    double x = 0;
    switch (firstNumber ? firstNumber->GetType() : Core::ClassValue::TYPE_UNKNOWN)
    {
    case Core::ClassValue::TYPE_INT:
    case Core::ClassValue::TYPE_SHORTDATE:
        x = LeadingNumber<int32_t>(item->GetValueText());
        break;
    case Core::ClassValue::TYPE_LONG:
        x = static_cast<double>(LeadingNumber<int64_t>(item->GetValueText()));
        break;
    case Core::ClassValue::TYPE_DOUBLE:
        x = LeadingNumber<double>(item->GetValueText());
        break;
    // Such a scale cannot be read as numbers. The flat 1 still counts in the sum, because noScore
    // stays false.
    default:
        return 1;
    }

    const size_t n = values.GetCount();
    size_t k = 0;
    // Finds the first value greater than x, which relies on the values being in ascending order.
    // An x equal to a value falls into the band that starts there. With compare type 2, values 100
    // (score 1) and 200 (score 3) and x = 150, k is 1, t is 0.5 and the score is 2.
    while (k < n && !(ValueNumber(values[k]) > x))
        ++k;
    const bool higherBetter = compare == 2;
    double lowerBound, upperBound, lowerScore, upperScore;
    if (k == 0)
    {
        // Below the first value the band runs from 0 up to it and spans one score point. With
        // compare type 2, a first value of 100 scored 4 and x = 50, the result is 3.5.
        lowerBound = 0;
        upperBound = ValueNumber(values[0]);
        upperScore = values[0]->GetCompareScore();
        lowerScore = higherBetter ? upperScore - 1 : upperScore + 1;
    }
    else if (k == n)
    {
        // Above the last value one more score point is spread up to 100 times that value. With
        // compare type 2, a last value of 200 scored 5 and x = 10100, the result is 5.5.
        lowerBound = ValueNumber(values[n - 1]);
        upperBound = 100 * lowerBound;
        lowerScore = values[n - 1]->GetCompareScore();
        upperScore = higherBetter ? lowerScore + 1 : lowerScore - 1;
    }
    else
    {
        lowerBound = ValueNumber(values[k - 1]);
        upperBound = ValueNumber(values[k]);
        lowerScore = values[k - 1]->GetCompareScore();
        upperScore = values[k]->GetCompareScore();
    }
    // A band of zero width (a first value of 0, or a last one of 0) has no position
    // inside it: the value sits at its start.
    const double width = upperBound - lowerBound;
    const double t = width != 0 ? (x - lowerBound) / width : 0.0;
    const double score =
        higherBetter ? lowerScore + t * (upperScore - lowerScore) : upperScore + t * (upperScore - lowerScore);
    return std::isfinite(score) ? score : 1;
}

void HtmlDetaiUpdater::GetScores(const Core::DetailInfoItem* a, const Core::DetailInfoItem* b, double& scoreA,
                                 double& scoreB)
{
    bool noScore = false;
    scoreA = GetScore(a, noScore);
    if (!noScore)
    {
        scoreB = GetScore(b, noScore);
        return;
    }
    // Without a scale the two numbers are compared with each other: the better one gets 2, the
    // other 0, and equal numbers give 0 to both. With compare type 2, 90 against 120 gives 0 and
    // 2. The provisional score from GetScore is overwritten.
    const double xa = LeadingNumber<double>(a->GetValueText());
    const double xb = LeadingNumber<double>(b->GetValueText());
    if (CompareType(a->GetParameter()) == 2)
    {
        scoreA = xa > xb ? 2 : 0;
        scoreB = xb > xa ? 2 : 0;
    }
    else
    {
        scoreA = xa < xb ? 2 : 0;
        scoreB = xb < xa ? 2 : 0;
    }
}

void HtmlDetaiUpdater::SetLineBackGround(wxString& page, const wxString& marker, size_t cellsPerBand,
                                         const wxString& colour)
{
    const size_t start = page.find(marker);
    if (start == wxString::npos || cellsPerBand == 0)
        return;
    // Without a second marker this is npos, and the section then reaches to the end of the page.
    const size_t end = page.find(marker, start + 1);
    size_t cell = page.find(colour, start);
    size_t tableEnd = cell == wxString::npos ? wxString::npos : page.find("</table>", cell);
    size_t count = 0;
    while (cell != wxString::npos && cell < end)
    {
        // The count restarts at the first coloured cell behind the first table. This happens once;
        // later tables go on counting from there.
        if (tableEnd != wxString::npos && cell > tableEnd)
        {
            count = 0;
            tableEnd = wxString::npos;
        }
        // With two cells per band, cells 0 and 1 keep their colour, 2 and 3 are shaded, and 4
        // starts over. Old and new colour are both 7 characters, so the positions found earlier
        // stay valid.
        if (count % (2 * cellsPerBand) >= cellsPerBand)
            page.replace(cell, 7, "#E3E3E3");
        ++count;
        cell = page.find(colour, cell + 1);
    }
}

wxString HtmlDetaiUpdater::GetStarRow(long score)
{
    const long full = std::min(std::max(score, 0L) / 20, 5L);
    wxString row;
    for (long i = 0; i < full; ++i)
        row += Picture("rc/img/compare/star_on.png");
    if (full < 5)
    {
        // What is left over after the full stars picks the next picture, and empty stars fill the
        // row up to five. A score of 75 gives three full stars, a remainder of 15 and so star_75,
        // then one empty star.
        const long rest = std::max(score, 0L) - 20 * (std::max(score, 0L) / 20);
        const char* partial = rest < 4    ? "rc/img/compare/star_off.png"
                              : rest < 8  ? "rc/img/compare/star_25.png"
                              : rest < 12 ? "rc/img/compare/star_50.png"
                                          : "rc/img/compare/star_75.png";
        row += Picture(partial);
        for (long i = full + 1; i < 5; ++i)
            row += Picture("rc/img/compare/star_off.png");
    }
    return row;
}

} // namespace Dravnel::UI
