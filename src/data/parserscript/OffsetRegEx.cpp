#include "data/parserscript/OffsetRegEx.h"

#include "data/parserscript/SearchBudget.h"

#define PCRE2_CODE_UNIT_WIDTH 32
#include <algorithm>
#include <chrono>
#include <pcre2.h>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

// The text's characters are handed to PCRE2 in place: a wxString holds UTF-32 here.
static_assert(sizeof(wxChar) == sizeof(PCRE2_UCHAR32), "wxString must hold 32-bit characters");

// What wxRegEx passes for wxRE_ADVANCED | wxRE_ICASE without wxRE_NEWLINE: "." matches line
// breaks, and \uXXXX is a character as in Tcl. The offset limit lets a search try a window of
// start positions at a time; it changes no match.
constexpr uint32_t kCompileOptions =
    PCRE2_UTF | PCRE2_DOTALL | PCRE2_CASELESS | PCRE2_ALT_BSUX | PCRE2_USE_OFFSET_LIMIT;

// PCRE2's default match limit: steps of the engine from one start position.
constexpr uint32_t kMatchLimit = 10000000;
// The memory of the backtracking of one start position, in KiB; PCRE2's default is 20 GB.
constexpr uint32_t kHeapLimit = 256 * 1024;

// Start positions of the first call of a search, the fewest and the most of one call, and
// how long one call may take before the next tries fewer, or take at most to try more.
constexpr size_t kFirstWindow = 64;
constexpr size_t kLeastWindow = 1;
constexpr size_t kMostWindow = size_t(1) << 26;
constexpr std::chrono::nanoseconds kSlowCall = std::chrono::milliseconds(20);
constexpr std::chrono::nanoseconds kQuickCall = std::chrono::milliseconds(1);

wxString ErrorText(int code)
{
    PCRE2_UCHAR32 buffer[256];
    if (pcre2_get_error_message(code, buffer, sizeof buffer / sizeof buffer[0]) < 0)
        return wxString::Format("error %d", code);
    return wxString(reinterpret_cast<const wxChar*>(buffer));
}

/// The limits of every search of this thread, with the offset limit each call sets; made
/// once a thread, as a search of a short text costs little more than making it.
pcre2_match_context* ThreadContext()
{
    struct Context
    {
        Context() : context(pcre2_match_context_create(nullptr))
        {
            if (!context)
                return;
            pcre2_set_match_limit(context, kMatchLimit);
            pcre2_set_heap_limit(context, kHeapLimit);
        }
        ~Context() { pcre2_match_context_free(context); }
        Context(const Context&) = delete;
        Context& operator=(const Context&) = delete;
        pcre2_match_context* context;
    };
    thread_local Context own;
    return own.context;
}

/// The characters a match of a pattern may begin with, as PCRE2 looks for them before it tries
/// a start position.
struct StartCharacters
{
    enum Kind
    {
        Anything, ///< no start character known: every position is tried
        Unit,     ///< `unit`, or its other case
        Bitmap    ///< the characters of PCRE2's start bitmap (every one above 255 as 255)
    };
    Kind kind = Anything;
    uint32_t unit = 0;
    uint32_t otherCase = 0;
    const uint8_t* bitmap = nullptr; // not owned: the compiled pattern's
};

StartCharacters StartOf(const pcre2_code* code)
{
    StartCharacters start;
    uint32_t options = 0;
    uint32_t type = 0;
    if (pcre2_pattern_info(code, PCRE2_INFO_ALLOPTIONS, &options) != 0 || (options & PCRE2_ANCHORED) != 0 ||
        pcre2_pattern_info(code, PCRE2_INFO_FIRSTCODETYPE, &type) != 0)
        return start;
    if (type == 1 && pcre2_pattern_info(code, PCRE2_INFO_FIRSTCODEUNIT, &start.unit) == 0)
    {
        // Every pattern is compiled ignoring case, and PCRE2 does not say whether its first
        // character is matched so: its other case may begin a match too, and so may any
        // character outside ASCII (some are another case of an ASCII letter, as the Kelvin
        // sign is of "k").
        start.kind = StartCharacters::Unit;
        start.otherCase = start.unit;
        if (start.unit >= 'a' && start.unit <= 'z')
            start.otherCase = start.unit - 'a' + 'A';
        else if (start.unit >= 'A' && start.unit <= 'Z')
            start.otherCase = start.unit - 'A' + 'a';
    }
    else if (type == 0 && pcre2_pattern_info(code, PCRE2_INFO_FIRSTBITMAP, &start.bitmap) == 0 && start.bitmap)
        start.kind = StartCharacters::Bitmap;
    return start;
}

/// The first position from `from` on where a match may begin; `size` when there is none.
size_t NextStart(const StartCharacters& start, PCRE2_SPTR32 text, size_t from, size_t size)
{
    switch (start.kind)
    {
    case StartCharacters::Anything:
        return from;
    case StartCharacters::Unit:
        for (; from < size; ++from)
            if (text[from] == start.unit || text[from] == start.otherCase || (text[from] > 127 && start.unit < 128) ||
                (start.unit > 127 && text[from] > 127))
                return from;
        return size;
    case StartCharacters::Bitmap:
        for (; from < size; ++from)
        {
            const uint32_t character = std::min<uint32_t>(text[from], 255);
            if ((start.bitmap[character / 8] & (1u << (character % 8))) != 0)
                return from;
        }
        return size;
    }
    return from;
}

} // namespace

OffsetRegEx::Search::Search(const OffsetRegEx& regex, const wxString& text)
    : m_regex(regex), m_text(text),
      m_data(regex.m_code ? pcre2_match_data_create_from_pattern(regex.m_code, nullptr) : nullptr),
      m_context(ThreadContext()), m_window(kFirstWindow)
{
}

OffsetRegEx::Search::~Search() { pcre2_match_data_free(m_data); }

bool OffsetRegEx::Search::Find(size_t offset, size_t* start, size_t* length, bool notAtLineStart)
{
    m_found = false;
    if (!m_data || !m_context || offset > m_text.length())
        return false;
    if (SearchBudget* budget = SearchBudget::Current())
        return FindWithin(*budget, offset, start, length, notAtLineStart);
    // A search outside any page's work still has its limits, and says when it hits one.
    SearchBudget own;
    const bool found = FindWithin(own, offset, start, length, notAtLineStart);
    if (own.IsOver())
        wxLogError("A pattern search found nothing: %s", own.GetReason());
    return found;
}

bool OffsetRegEx::Search::FindWithin(SearchBudget& budget, size_t offset, size_t* start, size_t* length,
                                     bool notAtLineStart)
{
    if (budget.IsOver())
        return false;
    const auto subject = reinterpret_cast<PCRE2_SPTR32>(m_text.wc_str()) + offset;
    const size_t size = m_text.length() - offset;
    uint32_t options = (m_checked ? PCRE2_NO_UTF_CHECK : 0) | (notAtLineStart ? PCRE2_NOTBOL : 0);
    // The start positions are tried a window at a time: the engine's call for one window
    // finds the leftmost match starting in it, as one call over the whole rest would, and
    // between two calls the time is counted and a stop is seen.
    //
    // Before it tries a start, the engine looks for the next character a match may begin
    // with, on to the end of the text, whatever the window: on a long text without that
    // character (a page that is one long attribute) each window cost a scan of the rest, the
    // square of the text's length in all, and a call made slow by a busy machine shrank the
    // windows further. Each window after the first therefore begins where such a character
    // stands, found here: the engine's scan past one window's end goes no further than this
    // one does for the next, and the search looks at each character about twice.
    const StartCharacters starts = StartOf(m_regex.m_code);
    for (size_t from = 0;;)
    {
        if (from > 0 && !m_regex.m_wholeCalls)
        {
            from = NextStart(starts, subject, from, size);
            if (from == size)
                return false;
        }
        const bool last = m_regex.m_wholeCalls || size - from <= m_window;
        pcre2_set_offset_limit(m_context, last ? PCRE2_UNSET : from + m_window - 1);
        const auto before = std::chrono::steady_clock::now();
        const int result = pcre2_match(m_regex.m_code, subject, size, from, options, m_data, m_context);
        const auto took = std::chrono::steady_clock::now() - before;
        if (result == PCRE2_ERROR_MATCHLIMIT || result == PCRE2_ERROR_DEPTHLIMIT || result == PCRE2_ERROR_HEAPLIMIT)
        {
            budget.Exhaust(wxString::Format("the search for '%s' in a text of %zu characters hit the limit: %s",
                                            m_regex.m_pattern, m_text.length(), ErrorText(result)));
            return false;
        }
        if (result < 0 && result != PCRE2_ERROR_NOMATCH)
        {
            wxLogError("Failed to find match for regular expression: %s", ErrorText(result));
            return false;
        }
        // The engine checked the characters from offset on in its first call.
        options |= PCRE2_NO_UTF_CHECK;
        m_checked = m_checked || offset == 0;
        if (!budget.Spend(std::chrono::duration_cast<std::chrono::nanoseconds>(took).count(), m_regex.m_pattern,
                          m_text.length()))
            return false;
        if (result >= 0)
        {
            const PCRE2_SIZE* vector = pcre2_get_ovector_pointer(m_data);
            *start = vector[0];
            *length = vector[1] - vector[0];
            m_found = true;
            return true;
        }
        if (last)
            return false;
        from += m_window;
        if (took > kSlowCall)
            m_window = std::max(kLeastWindow, m_window / 8);
        else if (took < kQuickCall)
            m_window = std::min(kMostWindow, m_window * 2);
    }
}

bool OffsetRegEx::Search::GetGroup(size_t index, size_t* start, size_t* length) const
{
    if (!m_found || index >= pcre2_get_ovector_count(m_data))
        return false;
    const PCRE2_SIZE* vector = pcre2_get_ovector_pointer(m_data);
    if (vector[2 * index] == PCRE2_UNSET || vector[2 * index + 1] == PCRE2_UNSET)
        return false;
    *start = vector[2 * index];
    *length = vector[2 * index + 1] - vector[2 * index];
    return true;
}

OffsetRegEx::~OffsetRegEx() { Clear(); }

bool OffsetRegEx::Compile(const wxString& pattern)
{
    Clear();
    const wxString translated = ToPcrePattern(pattern);
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    m_code = pcre2_compile(reinterpret_cast<PCRE2_SPTR32>(translated.wc_str()), translated.length(), kCompileOptions,
                           &error, &errorOffset, nullptr);
    if (!m_code)
    {
        wxLogError("Invalid regular expression '%s': %s", pattern, ErrorText(error));
        return false;
    }
    m_pattern = pattern;
    m_wholeCalls = translated.Contains("\\G") || translated.Contains("(*");
    return true;
}

wxString OffsetRegEx::ToPcrePattern(const wxString& pattern)
{
    wxString rest;
    if (pattern.StartsWith("***=", &rest))
        return "\\Q" + rest;
    const wxString& source = pattern.StartsWith("***:", &rest) ? rest : pattern;
    wxString translated;
    translated.reserve(source.length());
    for (size_t i = 0; i < source.length(); ++i)
    {
        const wxUniChar character = source[i];
        if (character != '\\' || i + 1 == source.length())
        {
            translated += character;
            continue;
        }
        const wxUniChar escaped = source[++i];
        if (escaped == 'm')
            translated += "[[:<:]]";
        else if (escaped == 'M')
            translated += "[[:>:]]";
        else if (escaped == 'y')
            translated += "\\b";
        else if (escaped == 'Y')
            translated += "\\B";
        else
        {
            translated += character;
            translated += escaped;
        }
    }
    return translated;
}

void OffsetRegEx::Clear()
{
    pcre2_code_free(m_code);
    m_code = nullptr;
    m_pattern.clear();
    m_wholeCalls = false;
}

} // namespace Dravnel::Core
