#include "data/ThousandsText.h"

#include <clocale>
#include <cstdio>
#include <string>
#include <wx/numformatter.h>

namespace Dravnel::Core
{

namespace
{

/// The separators of the locale named `name`, as the toolkit's formatter reads them.
struct Separators
{
    std::string locale;
    bool known = false;
    wxChar decimal = '.';
    wxChar thousands = ',';
    bool grouped = false;
};

const Separators& CurrentSeparators()
{
    // Per thread, so that no lock is taken; the C library's name of the locale tells when
    // the program switched languages (the toolkit's locale objects set it).
    thread_local Separators separators;
    const char* name = std::setlocale(LC_ALL, nullptr);
    if (!name)
        name = "";
    if (!separators.known || separators.locale != name)
    {
        separators.locale = name;
        separators.decimal = wxNumberFormatter::GetDecimalSeparator();
        separators.grouped = wxNumberFormatter::GetThousandsSeparatorIfUsed(&separators.thousands);
        separators.known = true;
    }
    return separators;
}

} // namespace

wxString WithThousandsSeparators(double value, int precision)
{
    if (precision < 0)
        return wxNumberFormatter::ToString(value, precision, wxNumberFormatter::Style_WithThousandsSep);
    // printf, like the toolkit, writes the C library locale's decimal point.
    char buffer[512];
    const int length = std::snprintf(buffer, sizeof buffer, "%.*f", precision, value);
    if (length < 0 || static_cast<size_t>(length) >= sizeof buffer)
        return wxNumberFormatter::ToString(value, precision, wxNumberFormatter::Style_WithThousandsSep);
    wxString text(buffer, wxConvLibc, static_cast<size_t>(length));

    // The toolkit's grouping, step for step: groups of three digits to the left of the
    // decimal separator (or of the end), stopping at the first digit; nothing for an
    // exponent form.
    const Separators& separators = CurrentSeparators();
    if (!separators.grouped || text.find_first_of("eE") != wxString::npos)
        return text;
    size_t position = text.find(separators.decimal);
    if (position == wxString::npos)
        position = text.length();
    const size_t start = text.find_first_of("0123456789");
    const size_t groupLength = 3;
    while (position > start + groupLength)
    {
        position -= groupLength;
        text.insert(position, 1, separators.thousands);
    }
    return text;
}

} // namespace Dravnel::Core
