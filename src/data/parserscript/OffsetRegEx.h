#pragma once

#include <cstddef>
#include <wx/string.h>

struct pcre2_real_code_32;
struct pcre2_real_match_context_32;
struct pcre2_real_match_data_32;

namespace Dravnel::Core
{

class SearchBudget;

/// A parser-command pattern compiled directly with PCRE2, the engine wxRegEx runs on, so
/// that a search can begin inside a text without copying the rest of it.
///
/// wxRegEx can only search a whole wxString: walking the matches of a page through it
/// means copying the rest of the page for every match. This class applies the same
/// rewriting of the pattern and the same compile options as wxRegEx with wxRE_ADVANCED |
/// wxRE_ICASE, so a search finds exactly what wxRegEx finds in the same text.
///
/// Every search is bounded: PCRE2's match limit (steps from one start position) and heap
/// limit (memory of its backtracking) hold for each start, and the start positions are
/// tried a window at a time, so that between two windows the time taken is counted against
/// the thread's `SearchBudget` and its stop is asked. A search that hits a limit or runs out
/// of the budget finds nothing; the budget then tells its owner why.
///
/// Compile is called once, before any search; afterwards the compiled code is only read
/// and any number of threads may search at once, each with its own Search.
class OffsetRegEx
{
public:
    /// The matches of one text, searched from left to right by one thread.
    class Search
    {
    public:
        /// Borrows the expression and the text: both must outlive the search.
        Search(const OffsetRegEx& regex, const wxString& text);
        ~Search();
        Search(const Search&) = delete;
        Search& operator=(const Search&) = delete;

        /// The first match in the text from offset on, the rest being searched as a text of
        /// its own: "^" matches at offset and nothing before it is seen. start is counted
        /// from offset. False when nothing matches; a failure of the engine (an invalid
        /// character) is logged and also gives false; a limit of the search ends the
        /// thread's `SearchBudget` (a search without one logs it) and gives false, as does
        /// every search while the budget is over. With notAtLineStart, "^" does not match
        /// at offset (as wxRE_NOTBOL).
        bool Find(size_t offset, size_t* start, size_t* length, bool notAtLineStart = false);
        /// Group index (0: the whole match) of the last match found, counted from that
        /// search's offset; false when the pattern has no such group or it took no part.
        bool GetGroup(size_t index, size_t* start, size_t* length) const;

    private:
        /// `Find` within the budget.
        bool FindWithin(SearchBudget& budget, size_t offset, size_t* start, size_t* length, bool notAtLineStart);

        const OffsetRegEx& m_regex;
        const wxString& m_text;
        pcre2_real_match_data_32* m_data = nullptr;       // owned
        pcre2_real_match_context_32* m_context = nullptr; // not owned: the thread's
        /// Start positions tried in one call of the engine; grows while calls are quick and
        /// shrinks when one is slow, so the budget is asked every few milliseconds.
        size_t m_window;
        /// The text's characters were validated by a search from its start; what follows
        /// any offset of a valid text is valid too.
        bool m_checked = false;
        /// The last Find matched: its groups can be read.
        bool m_found = false;
    };

    OffsetRegEx() = default;
    ~OffsetRegEx();
    OffsetRegEx(const OffsetRegEx&) = delete;
    OffsetRegEx& operator=(const OffsetRegEx&) = delete;

    /// Compiles the pattern, case ignored; a failure is logged with the pattern. Not to be
    /// called while other threads search.
    bool Compile(const wxString& pattern);
    bool IsValid() const { return m_code != nullptr; }
    /// The pattern as given to Compile; empty when it did not compile.
    const wxString& GetPattern() const { return m_pattern; }

    /// The pattern in the syntax PCRE2 reads, as wxRegEx hands it over: the Tcl escapes
    /// \m, \M, \y and \Y become word boundaries, "***=" makes the rest literal, "***:" is
    /// dropped.
    static wxString ToPcrePattern(const wxString& pattern);

private:
    void Clear();

    pcre2_real_code_32* m_code = nullptr; // owned
    wxString m_pattern;
    /// The pattern's matches depend on where the engine's call begins (\G, or a verb such as
    /// (*COMMIT) that ends the search for every later start): searched in one call.
    bool m_wholeCalls = false;
};

} // namespace Dravnel::Core
