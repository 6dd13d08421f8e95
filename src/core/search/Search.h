#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

namespace Dravnel::Core
{

/// The free-text search of the offer and contact lists: splits what the user typed into
/// phrases (text between double quotes) and words, and turns them into an SQL condition
/// template for the list model. Static operations only; any thread.
class Search
{
public:
    /// Splits the lower-cased text and appends its phrases and its words (cut at blanks,
    /// tabs and line breaks) to the two lists. Two double quotes in a row stand for one
    /// literal quote; a phrase that is never closed is read as words.
    static void FillSearchStrings(const wxString& text, wxArrayString& phrases, wxArrayString& words);
    /// Appends all phrases of the text, then all its words, to the list.
    static void FillSearchStrings(const wxString& text, wxArrayString& out);
    /// A condition template for the list model: one "%s" for the column to search, literal
    /// percent signs doubled. The column must contain every word that is not a stop word and
    /// then every phrase, in this order. The user's "%", "_" and "\" match only themselves:
    /// when the text has any of them they are escaped and the template ends with an ESCAPE
    /// clause.
    static wxString GetRequestString(const wxString& text);

    /// True when the lower-case word is one of the German stop words left out of the
    /// condition.
    static bool IsStopWord(const wxString& word);

private:
    /// Filled before main and freed at exit; the same whatever the interface language.
    static const wxArrayString m_stopWordsGerman;
};

} // namespace Dravnel::Core
