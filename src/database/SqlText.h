#pragma once

#include <cstddef>
#include <string>
#include <wx/string.h>

namespace Dravnel::Core
{

/// Writes the parts of SQL statement texts straight into a UTF-8 buffer the caller owns:
/// numbers in the forms the stored format uses, texts as quoted literals. Used where many
/// rows are written at once, so that no wide temporaries are built and the whole text is not
/// converted again before it runs.
class SqlText
{
public:
    /// out is not owned and must outlive the writer.
    explicit SqlText(std::string& out) : m_out(out) {}

    /// A piece of statement text, already in UTF-8.
    SqlText& operator<<(const char* text)
    {
        m_out += text;
        return *this;
    }
    /// Signed decimal, as "%lld".
    SqlText& Whole(long long value);
    /// Unsigned decimal, as "%llu".
    SqlText& Unsigned(unsigned long long value);
    /// Unsigned decimal of the id's low 32 bits.
    SqlText& Id32(size_t id);
    /// At most two decimals, no trailing zeros (modp_dtoa2 with precision 2); a number that
    /// is not finite is written as 0.
    SqlText& Real(double value);
    /// The text as `DataBase::QuoteText` writes it: between single quotes, quotes doubled,
    /// NUL characters and search marks dropped, code points with no UTF-8 form as U+FFFD.
    SqlText& Quoted(const wxString& text);

private:
    std::string& m_out;
};

/// True for U+E000 and U+E001, the private-use characters with which the offer pages mark
/// search hits in memory. Nothing the program stores carries them: text taken from a web
/// page could otherwise forge a highlight on every page that shows it.
inline bool IsSearchMark(wxUniChar c) { return c == wxUniChar(0xE000) || c == wxUniChar(0xE001); }

/// Unsigned decimal of the id's low 32 bits, for statement texts built as wide text.
wxString IdText(size_t id);

} // namespace Dravnel::Core
