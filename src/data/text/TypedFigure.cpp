#include "data/text/TypedFigure.h"

#include <string>
#include <vector>
#include <wx/numformatter.h>

namespace Dravnel::Core
{

namespace
{

/// Digits beyond this are no longer exact in a double; no bound a user types needs them.
constexpr size_t MaximumDigits = 15;

bool IsBlank(wxUniChar c) { return c == ' ' || c == '\t' || c == 0x00A0 || c == 0x2007 || c == 0x2009 || c == 0x202F; }

bool IsDigit(wxUniChar c) { return c >= '0' && c <= '9'; }

bool IsPointOrComma(wxUniChar c) { return c == '.' || c == ','; }

/// One mark between two runs of digits, with the length of the run that follows it.
struct Mark
{
    wxUniChar sign;
    size_t following;
};

} // namespace

TypedFigure TypedFigure::Read(const wxString& text)
{
    wxChar group = 0;
    if (!wxNumberFormatter::GetThousandsSeparatorIfUsed(&group))
        group = 0;
    return Read(text, wxNumberFormatter::GetDecimalSeparator(), group);
}

TypedFigure TypedFigure::Read(const wxString& text, wxUniChar decimalMark, wxUniChar groupMark)
{
    TypedFigure figure;
    size_t begin = 0;
    size_t end = text.length();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    figure.m_empty = begin == end;
    if (figure.m_empty)
        return figure;

    bool negative = false;
    if (text[begin] == '-' || text[begin] == 0x2212 || text[begin] == '+')
    {
        negative = text[begin] != '+';
        ++begin;
    }
    const auto canGroup = [&](wxUniChar c)
    { return IsBlank(c) || c == '\'' || c == 0x2019 || IsPointOrComma(c) || (groupMark != 0 && c == groupMark); };
    const auto canDivide = [&](wxUniChar c) { return IsPointOrComma(c) || c == decimalMark; };

    // Runs of digits with one mark between each two of them.
    std::string digits;
    size_t firstRun = 0;
    std::vector<Mark> marks;
    size_t run = 0;
    for (size_t i = begin; i < end; ++i)
    {
        const wxUniChar c = text[i];
        if (IsDigit(c))
        {
            digits += static_cast<char>(c.GetValue());
            ++run;
            continue;
        }
        if (run == 0 || !(canGroup(c) || canDivide(c)))
            return figure;
        if (marks.empty())
            firstRun = run;
        else
            marks.back().following = run;
        marks.push_back({c, 0});
        run = 0;
    }
    if (run == 0)
        return figure;
    if (marks.empty())
        firstRun = run;
    else
        marks.back().following = run;

    // The last mark divides whole and decimals when it can, comes once and either stands
    // before anything but three digits or differs from a point or comma before it.
    size_t groups = marks.size();
    if (!marks.empty())
    {
        const Mark& last = marks.back();
        bool once = true;
        bool otherPointOrComma = false;
        for (size_t i = 0; i + 1 < marks.size(); ++i)
        {
            once = once && marks[i].sign != last.sign;
            otherPointOrComma = otherPointOrComma || IsPointOrComma(marks[i].sign);
        }
        if (canDivide(last.sign) && once &&
            (!canGroup(last.sign) || last.following != 3 || (otherPointOrComma && IsPointOrComma(last.sign))))
            groups = marks.size() - 1;
    }
    if (groups > 0 && firstRun > 3)
        return figure;
    for (size_t i = 0; i < groups; ++i)
        if (!canGroup(marks[i].sign) || marks[i].following != 3)
            return figure;

    const size_t decimals = groups < marks.size() ? marks.back().following : 0;
    std::string whole = digits.substr(0, digits.length() - decimals);
    std::string fraction = digits.substr(digits.length() - decimals);
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.length() - 1));
    fraction.erase(fraction.find_last_not_of('0') + 1);
    if (whole.length() + fraction.length() > MaximumDigits)
        return figure;
    std::string plain = whole + (fraction.empty() ? "" : "." + fraction);
    if (negative && plain != "0")
        plain.insert(0, 1, '-');

    figure.m_figure = wxString::FromAscii(plain.c_str()).ToCDouble(&figure.m_value);
    if (figure.m_figure)
        figure.m_digits = wxString::FromAscii(plain.c_str());
    else
        figure.m_value = 0.0;
    return figure;
}

} // namespace Dravnel::Core
