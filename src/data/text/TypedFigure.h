#pragma once

#include <wx/string.h>

namespace Dravnel::Core
{

/// A figure the user typed into a box of the request editor (a price, a mileage), read as
/// the user meant it rather than in C notation.
///
/// Digits may be grouped by blanks (space, no-break space U+00A0, figure space U+2007, thin
/// spaces U+2009 and U+202F), apostrophes (' and U+2019), "." and ",", and by the grouping
/// mark of the program's locale; the decimal mark is "." or "," or the locale's own. Groups
/// after the first hold exactly three digits. "." and "," are told apart by place: a mark
/// that comes once, last, and is not followed by exactly three digits is the decimal mark;
/// so is the last of two different marks ("1.234,5", "1,234.5"). A lone mark before exactly
/// three digits groups them in every locale ("30.000" and "30,000" are thirty thousand): a
/// grouped whole number is never read as a smaller one, and a bound with three decimals is
/// not something a user types. Anything else (a letter, a unit, two marks in a row, a group
/// of another length) is no figure. No state; any thread.
class TypedFigure
{
public:
    /// Reads with the marks of the locale the program set (wxNumberFormatter).
    static TypedFigure Read(const wxString& text);
    /// Reads with the given marks; `groupMark` 0 when the locale groups no digits.
    static TypedFigure Read(const wxString& text, wxUniChar decimalMark, wxUniChar groupMark);

    /// True when the text, blanks around it aside, is one figure.
    bool IsFigure() const { return m_figure; }
    /// True when the text holds nothing but blanks.
    bool IsEmpty() const { return m_empty; }
    /// The figure; 0 when there is none.
    double GetValue() const { return m_value; }
    /// The figure in plain digits, as a site and the database read it: an optional "-", the
    /// whole digits without leading zeros, then "." and the decimals without trailing zeros
    /// when there are any ("30000", "1234.5"); empty when there is no figure.
    const wxString& GetDigits() const { return m_digits; }

private:
    bool m_figure = false;
    bool m_empty = true;
    double m_value = 0.0;
    wxString m_digits;
};

} // namespace Dravnel::Core
