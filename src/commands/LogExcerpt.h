#pragma once

#include <cstddef>
#include <wx/string.h>

namespace Dravnel::Core
{

/// Characters of a page's text that a log line carries at most.
constexpr size_t LogExcerptCharacters = 200;

/// What a log line says of a text cut from a page: its length and its first
/// `LogExcerptCharacters` characters, line breaks and other control characters as blanks so
/// that the line stays one line ("1234 characters: <div>…"). A page may be megabytes long,
/// and a site whose layout changed makes every offer of every pass log it.
wxString TextExcerpt(const wxString& text);

/// `TextExcerpt` after the page's address: "'<address>', 1234 characters: <div>…".
wxString PageExcerpt(const wxString& address, const wxString& text);

} // namespace Dravnel::Core
