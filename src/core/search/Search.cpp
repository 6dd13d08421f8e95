/*
 * Turns typed search text into a LIKE condition. FillSearchStrings scans the lower-cased text for
 * runs of double quotes, collects closed phrases and cuts everything else into words.
 * GetRequestString drops the stop words and joins the rest into one pattern, with LikePattern
 * escaping each part. The result is a template: it still has to pass through a fill step that
 * inserts the column and turns each doubled percent sign into one.
 */
#include "core/search/Search.h"

#include <wx/tokenzr.h>

namespace Dravnel::Core
{

namespace
{

// Entries must be lower case: IsStopWord compares case-sensitively, and the words it gets from
// GetRequestString are already lower-cased.
const wchar_t* STOP_WORDS_GERMAN[] = {
    L"aber",   L"als",    L"am",      L"an",      L"auch",    L"auf",    L"aus",     L"bei",     L"bin",     L"bis",
    L"bist",   L"da",     L"dadurch", L"daher",   L"darum",   L"das",    L"daß",     L"dein",    L"deine",   L"dem",
    L"den",    L"der",    L"des",     L"dessen",  L"deshalb", L"die",    L"dies",    L"dieser",  L"dieses",  L"doch",
    L"dort",   L"du",     L"durch",   L"ein",     L"eine",    L"einem",  L"einen",   L"einer",   L"eines",   L"er",
    L"es",     L"euer",   L"eure",    L"für",     L"hatte",   L"hatten", L"hattest", L"hattet",  L"hier",    L"hinter",
    L"ich",    L"ihr",    L"ihre",    L"im",      L"in",      L"ist",    L"ja",      L"jede",    L"jedem",   L"jeden",
    L"jeder",  L"jedes",  L"jener",   L"jenes",   L"jetzt",   L"kann",   L"kannst",  L"können",  L"könnt",   L"machen",
    L"mein",   L"meine",  L"mit",     L"muß",     L"mußt",    L"müssen", L"müßt",    L"nach",    L"nachdem", L"nein",
    L"nicht",  L"nun",    L"oder",    L"seid",    L"sein",    L"seine",  L"sich",    L"sie",     L"sind",    L"soll",
    L"sollen", L"sollst", L"sollt",   L"sonst",   L"soweit",  L"sowie",  L"und",     L"unser",   L"unsere",  L"unter",
    L"vom",    L"von",    L"vor",     L"wann",    L"warum",   L"was",    L"weiter",  L"weitere", L"wenn",    L"wer",
    L"werde",  L"werden", L"werdet",  L"weshalb", L"wie",     L"wieder", L"wieso",   L"wir",     L"wird",    L"wirst",
    L"wo",     L"woher",  L"wohin",   L"zu",      L"zum",     L"zur"};

const wxUniChar QUOTE('"');
/// Marks the next character of a LIKE pattern as literal; named by the ESCAPE clause.
const wxUniChar LIKE_ESCAPE('\\');

/// The position after the run of quote characters that starts at `from`.
size_t EndOfQuoteRun(const wxString& text, size_t from)
{
    size_t end = from;
    while (end < text.length() && text[end] == QUOTE)
        ++end;
    return end;
}

wxString Unquoted(wxString text)
{
    text.Replace("\"\"", "\"");
    return text;
}

wxString Trimmed(wxString text)
{
    text.Trim(true).Trim(false);
    return text;
}

/// One word or phrase as a LIKE pattern inside a quoted SQL text of a template: the user's
/// wildcards and escape characters made literal (`escaped` is set when there were any),
/// single quotes doubled for SQL and percent signs doubled for the template's fill step.
wxString LikePattern(const wxString& text, bool& escaped)
{
    // Escaping runs in a single pass, so an added backslash is not escaped again. The percent
    // signs are doubled last to cover the user's own: 50% becomes 50\% and then 50\%%, which the
    // fill step turns back into 50\%.
    wxString pattern;
    for (const wxUniChar c : text)
    {
        if (c == '%' || c == '_' || c == LIKE_ESCAPE)
        {
            pattern << LIKE_ESCAPE;
            escaped = true;
        }
        pattern << c;
    }
    pattern.Replace("'", "''");
    pattern.Replace("%", "%%");
    return pattern;
}

} // namespace

const wxArrayString Search::m_stopWordsGerman(WXSIZEOF(STOP_WORDS_GERMAN), STOP_WORDS_GERMAN);

bool Search::IsStopWord(const wxString& word) { return m_stopWordsGerman.Index(word) != wxNOT_FOUND; }

void Search::FillSearchStrings(const wxString& input, wxArrayString& phrases, wxArrayString& words)
{
    const wxString text = input.Lower();
    wxArrayString segments;
    size_t start = 0;
    size_t quote = text.find(QUOTE);
    while (quote != wxString::npos)
    {
        size_t end = EndOfQuoteRun(text, quote);
        // An odd run opens a phrase, an even one does not. Here start stays put, so the quotes
        // remain in the segment and Unquoted later halves them: 3"" rohr gives the words 3" and
        // rohr.
        if ((end - quote) % 2 == 0)
        {
            // Doubled quotes outside a phrase are literal text.
            quote = text.find(QUOTE, end);
            continue;
        }
        if (start != quote)
            segments.Add(Unquoted(Trimmed(text.substr(start, quote - start))));
        // Only the first quote of the run opens the phrase. In a run of three the other two belong
        // to its text and become one literal quote.
        start = quote + 1;

        bool closed = false;
        for (size_t close = text.find(QUOTE, end); close != wxString::npos; close = text.find(QUOTE, end))
        {
            end = EndOfQuoteRun(text, close);
            // The last quote of an odd run closes the phrase; an even run is literal text inside
            // it. For "a""b" the run at 2 is even and the one at 5 is odd, so end is 6 and the
            // phrase is the 4 characters from 1, a""b, stored as a"b.
            if ((end - close) % 2 == 1)
            {
                closed = true;
                break;
            }
        }
        // Since start is already past the opening quote, that quote is dropped and the rest goes
        // into the last segment: "abc def without a closing quote gives the words abc and def.
        if (!closed)
            break; // An unclosed phrase is read as ordinary text.
        phrases.Add(Unquoted(text.substr(start, end - 1 - start)));
        start = end;
        quote = text.find(QUOTE, end);
    }
    segments.Add(Unquoted(Trimmed(text.substr(start))));

    for (const wxString& segment : segments)
    {
        // The STRTOK mode returns no empty tokens, so repeated blanks or an empty segment add no
        // words.
        for (const wxString& token : wxStringTokenize(segment, " \t\r\n", wxTOKEN_STRTOK))
            words.Add(token);
    }
}

void Search::FillSearchStrings(const wxString& text, wxArrayString& out)
{
    wxArrayString phrases, words;
    FillSearchStrings(text, phrases, words);
    for (const wxString& phrase : phrases)
        out.Add(phrase);
    for (const wxString& word : words)
        out.Add(word);
}

wxString Search::GetRequestString(const wxString& text)
{
    wxArrayString phrases, words;
    FillSearchStrings(text, phrases, words);
    bool escaped = false;
    wxString middle;
    // Stop words are left out only as single words; inside a phrase they stay. The input haus und
    // "am see" gives the pattern %%haus%%am see%%.
    for (const wxString& word : words)
        if (!IsStopWord(word))
            middle << "%%" << LikePattern(word, escaped);
    for (const wxString& phrase : phrases)
        if (!phrase.empty())
            middle << "%%" << LikePattern(phrase, escaped);

    // When nothing is left to search for, the filled condition is LIKE '%', which matches any text
    // but not NULL.
    wxString request = "%s LIKE '" + middle + "%%' ";
    if (escaped)
        request << "ESCAPE '" << LIKE_ESCAPE << "' ";
    return request;
}

} // namespace Dravnel::Core
