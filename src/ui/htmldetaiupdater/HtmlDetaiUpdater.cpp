/*
 * Edits the HTML and the offer texts of the detail and comparison pages. Template text has
 * unwanted parts cut at paired markers and buttons hidden, and label and value lists become table
 * rows. Search words are marked in one of two ways, both through MarkWord: inside the offer's own
 * texts with marks that StripMarks can take out again, or directly in finished HTML with highlight
 * tags. The last functions sort model types into page sections by number range. Nothing is kept
 * between calls, but the offer, HTML, sets and lists passed in are changed in place.
 */
#include "ui/htmldetaiupdater/HtmlDetaiUpdater.h"

#include "data/ArraySortedInt.h"
#include "data/ArraySortedSizeT.h"
#include "data/CatalogItem.h"
#include "data/Contact.h"
#include "data/DetailInfo.h"
#include "data/Parameter.h"
#include "ui/htmldetaiupdater/HtmlPageText.h"

#include <Poco/Unicode.h>
#include <wx/log.h>
#include <wx/regex.h>

namespace Dravnel::UI
{

namespace
{

const char* const kShade = "#E3E3E3";
// TranslateAndHideButtons finds the strip by this exact text, so the page template must spell it
// the same, down to quotes and spaces.
const char* const kButtonStrip = "<CALL/>&nbsp;<FAVORITE %s />&nbsp;<INTERNET href='%s'/>&nbsp;<PRINT/>";

// A run of text between two tags: letters, digits, underscores and white space. PCRE2
// reads "\w" as ASCII letters only, which would leave every Cyrillic or accented word
// unmarked; the class is therefore "anything but ASCII punctuation", written in the
// syntax Tcl and PCRE share.
const wxString kRunCharacters = "[^!-/:-@\\[-^`{-~]*";

// Counts occurrences that do not overlap and that start before the end position; one starting
// exactly there is not counted.
size_t CountBefore(const wxString& text, const wxString& what, size_t end)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != wxString::npos && at < end; at = text.find(what, at + what.length()))
        ++count;
    return count;
}

/// True when the position lies between an opening mark and its closing one.
bool InsideMark(const wxString& text, size_t position, const wxString& open, const wxString& close)
{
    // Comparing two counts is enough because marks never nest. A position on the first character
    // of an opening mark is still outside, since that mark does not start before it.
    return CountBefore(text, open, position) > CountBefore(text, close, position);
}

/// The text in lower case, one code point for one, whatever the process locale (the C
/// locale would leave Cyrillic capitals as they are).
wxString LowerCopy(const wxString& text)
{
    wxString lower;
    lower.reserve(text.length());
    for (const wxUniChar c : text)
        lower += wxUniChar(static_cast<wxUint32>(Poco::Unicode::toLower(static_cast<int>(c.GetValue()))));
    return lower;
}

/// Wraps occurrences of the lower-case word in the text (sought in a lower-cased copy taken
/// before this word's first mark) in the two marks; occurrences inside a mark already there
/// are passed over, so marks never nest.
void MarkWord(wxString& text, const wxString& word, const wxString& open, const wxString& close, bool firstOnly)
{
    if (word.empty())
        return;
    // The search runs on lower-cased copies, so the marks must be lowered as well or InsideMark
    // would miss any that contain capitals. Positions found in the copy fit the original because
    // LowerCopy maps one code point to one.
    const wxString sought = LowerCopy(word);
    const wxString lower = LowerCopy(text);
    const wxString lowerOpen = LowerCopy(open);
    const wxString lowerClose = LowerCopy(close);
    // The lowered copy stays unchanged while the text grows, so each position found is moved by
    // the length of the marks inserted so far. With marks of 3 and 4 characters and the word "ab"
    // in "abcab", the first hit at 0 gets its marks at 0 and 5; the second, at 3 in the copy, is
    // then at 10 in the text.
    size_t shift = 0;
    for (size_t found = lower.find(sought); found != wxString::npos;
         found = lower.find(sought, found + sought.length()))
    {
        // Skipping does not use up the first hit: with firstOnly set, the next occurrence outside
        // a mark is taken instead.
        if (InsideMark(lower, found, lowerOpen, lowerClose))
            continue;
        text.insert(found + shift, open);
        text.insert(found + shift + open.length() + sought.length(), close);
        shift += open.length() + close.length();
        if (firstOnly)
            return;
    }
}

void MarkFirst(wxString& text, const wxString& word)
{
    MarkWord(text, word, wxString(HtmlPageText::MARK_OPEN), wxString(HtmlPageText::MARK_CLOSE), true);
}

/// A regular-expression pattern matching the text literally.
wxString QuoteRegex(const wxString& text)
{
    // Without the backslashes a word such as "3.2" would also match "3x2", and one such as "(a"
    // would not compile.
    static const wxString special("\\^$.|?*+()[]{}");
    wxString out;
    for (const wxUniChar c : text)
    {
        if (special.find(c) != wxString::npos)
            out += '\\';
        out += c;
    }
    return out;
}

// Both ends are included.
void AddRange(Core::ArraySortedInt& set, int from, int to)
{
    for (int type = from; type <= to; ++type)
        set.Add(type);
}

// Both ends of each range are included, and a null parameter belongs to no range.
bool InRange(const Core::Parameter* parameter, std::initializer_list<std::pair<int, int>> ranges)
{
    if (!parameter)
        return false;
    const int type = parameter->GetModelType();
    for (const auto& range : ranges)
        if (type >= range.first && type <= range.second)
            return true;
    return false;
}

// Opens the table row too when the cell is the first; the closing row tag comes from the spacer in
// GetTablesRow.
wxString OpenCell(bool first, bool shaded)
{
    wxString cell = first ? "<TR><TD WIDTH=25%" : "<TD WIDTH=25%";
    if (shaded)
        cell << " BGCOLOR=" << kShade;
    return cell + ">";
}

/// The two cells of a pair: label then value, or value then an empty cell.
wxString PairCells(const wxString& label, const wxString& value, bool first, bool shaded)
{
    if (label.empty())
        return OpenCell(first, shaded) + value + "</TD>" + OpenCell(false, shaded) + "</TD>";
    return OpenCell(first, shaded) + label + "</TD>" + OpenCell(false, shaded) + value + "</TD>";
}

} // namespace

// Leaves the HTML as it was, with a logged error, unless the marker occurs twice.
void HtmlDetaiUpdater::RemoveTextFromItemHtml(wxString& html, const wxString& marker)
{
    const size_t start = html.find(marker);
    if (start == wxString::npos)
    {
        wxLogError("Did not find start '%s' in html template.", marker);
        return;
    }
    const size_t end = html.find(marker, start + 1);
    if (end == wxString::npos)
    {
        wxLogError("Did not find end '%s' in html template.", marker);
        return;
    }
    // The second copy of the marker stays: "a<!--4-->x<!--4-->b" becomes "a<!--4-->b". A second
    // call for the same pair therefore finds no end and only logs.
    html.erase(start, end - start);
}

// Fills the table down the left half first, then down the right. Labels must have at least as many
// entries as values; no values give an empty string.
wxString HtmlDetaiUpdater::GetTablesRow(const wxArrayString& labels, const wxArrayString& values)
{
    const size_t n = values.GetCount();
    const size_t half = n / 2;
    const wxString spacer = wxString("<TD WIDTH=25><IMG SRC=\"") + HtmlPageText::PictureUrl("rc/img/point.gif") +
                            "\" HEIGHT=18 WIDTH=1></IMG></TD></TR>";
    wxString rows;
    for (size_t row = 0; row < half; ++row)
    {
        const bool shaded = row % 2 == 0;
        // With an odd count the left half is one longer. For 5 values the rows pair 0 with 3 and 1
        // with 4, and index 2 is left for the last row; for 4 values they pair 0 with 2 and 1 with
        // 3.
        const size_t right = (n % 2 == 0 ? half : half + 1) + row;
        rows << PairCells(labels[row], values[row], true, shaded) << "<TD WIDTH=25></TD>"
             << PairCells(labels[right], values[right], false, shaded) << spacer;
    }
    if (n % 2 == 1)
        rows << PairCells(labels[half], values[half], true, half % 2 == 0) << "<TD WIDTH=25></TD><TD COLSPAN=2></TD>"
             << spacer;
    return rows;
}

// Each comment put in place of buttons keeps as many "%s" as the text it replaces, so a later
// format call still matches its arguments. The offer must not be null.
void HtmlDetaiUpdater::TranslateAndHideButtons(wxString& html, const Core::CatalogItem* offer,
                                               Core::ItemsInGroupsBase::CatalogType kind)
{
    if (kind == Core::ItemsInGroupsBase::CATALOG_FAVORITE)
        html.Replace("<FAVORITE %s />&nbsp;", "<!-- %s -->", false);
    else if (kind == Core::ItemsInGroupsBase::CATALOG_BIN)
        html.Replace(kButtonStrip, "<!-- %s %s -->", false);
    // Has to come after the strip is replaced: with the call button already gone, the strip's
    // exact text would no longer be found.
    if (offer->GetPhone().empty())
        html.Replace("<CALL/>", wxString(), false);
}

// Writes the marks into the offer's own detail, where they stay after the call. Names, values,
// labels and contact fields get at most one mark per word, extended texts one at every occurrence.
// Because old marks are stripped first, a repeated call replaces them instead of adding more.
void HtmlDetaiUpdater::MarkSearchText(Core::CatalogItem* offer, const wxArrayString& words)
{
    Core::DetailInfo* detail = offer->GetDetailInfo();
    if (!detail)
        return;
    Core::Contact* contact = detail->GetContact();

    // Mark characters that came with the page would pass for marks: they go first.
    Core::DetailInfoItems& items = detail->GetItems();
    for (size_t i = 0; i < items.GetCount(); ++i)
    {
        items[i]->SetValueText(HtmlPageText::StripMarks(items[i]->GetValueText()));
        items[i]->SetName(HtmlPageText::StripMarks(items[i]->GetName()));
        items[i]->SetValueLabel(HtmlPageText::StripMarks(items[i]->GetValueLabel()));
    }
    using Getter = const wxString& (Core::Contact::*)() const;
    using Setter = void (Core::Contact::*)(const wxString&);
    // Both the stripping and the marking loop run over this table, so a contact field added here
    // gets both.
    static const std::pair<Getter, Setter> contactTexts[] = {
        {&Core::Contact::GetCity, &Core::Contact::SetCity},
        {&Core::Contact::GetCountryName, &Core::Contact::SetCountryName},
        {&Core::Contact::GetZipCode, &Core::Contact::SetZipCode},
        {&Core::Contact::GetFax1, &Core::Contact::SetFax1},
        {&Core::Contact::GetMobile1, &Core::Contact::SetMobile1},
        {&Core::Contact::GetPhone1, &Core::Contact::SetPhone1}};
    if (contact)
        for (const auto& field : contactTexts)
            (contact->*field.second)(HtmlPageText::StripMarks((contact->*field.first)()));
    for (const auto& entry : detail->GetExtendedItems())
        entry.second->SetText(HtmlPageText::StripMarks(entry.second->GetText()));

    for (const wxString& given : words)
    {
        // A word that consists of mark characters alone becomes empty here and is skipped.
        const wxString word = HtmlPageText::StripMarks(given);
        if (word.empty())
            continue;
        for (size_t i = 0; i < items.GetCount(); ++i)
        {
            Core::DetailInfoItem* item = items[i];
            wxString text = item->GetValueText();
            MarkFirst(text, word);
            item->SetValueText(text);
            text = item->GetName();
            MarkFirst(text, word);
            item->SetName(text);
            text = item->GetValueLabel();
            MarkFirst(text, word);
            item->SetValueLabel(text);
        }
        if (contact)
            for (const auto& field : contactTexts)
            {
                wxString text = (contact->*field.first)();
                MarkFirst(text, word);
                (contact->*field.second)(text);
            }
        for (const auto& entry : detail->GetExtendedItems())
        {
            wxString text = entry.second->GetText();
            MarkWord(text, word, wxString(HtmlPageText::MARK_OPEN), wxString(HtmlPageText::MARK_CLOSE), false);
            entry.second->SetText(text);
        }
    }
}

// Returns an empty string, not the input, if the marker pattern does not compile.
wxString HtmlDetaiUpdater::MarkSearchText2(const wxString& html, const wxArrayString& words)
{
    wxRegEx rowMarker("<!--\\d+-->", wxRE_ADVANCED | wxRE_ICASE);
    if (!rowMarker.IsValid())
        return wxString();
    wxString text = html;
    // Numbered markers such as "<!--4-->" go, named ones such as "<!--Main-->" stay.
    // RemoveTextFromItemHtml can no longer cut numbered rows afterwards, so it has to run before
    // this.
    rowMarker.ReplaceAll(&text, wxString());

    for (const wxString& word : words)
    {
        // A word with a tag bracket could only match across markup.
        if (word.empty() || word.find_first_of("<>") != wxString::npos)
            continue;
        // The word must stand in a stretch between two tags that otherwise has no ASCII
        // punctuation: "audi" matches in ">red Audi<" but not in ">Audi, red<". As the stretch
        // cannot contain a bracket, tag names and attributes are not matched.
        wxRegEx run(">" + kRunCharacters + QuoteRegex(word) + kRunCharacters + "<", wxRE_ADVANCED | wxRE_ICASE);
        if (!run.IsValid())
            continue;
        // The first run outside a mark placed for an earlier word.
        size_t offset = 0;
        while (offset < text.length())
        {
            const wxString rest = text.Mid(offset);
            size_t start = 0, length = 0;
            if (!run.Matches(rest) || !run.GetMatch(&start, &length))
                break;
            // The match position is relative to the cut-off rest, so the offset is added back.
            const size_t at = offset + start;
            if (InsideMark(text, at, HtmlPageText::HIGHLIGHT_OPEN, HtmlPageText::HIGHLIGHT_CLOSE))
            {
                // One step past the opening bracket keeps the same run from matching again, so the
                // loop moves forward.
                offset = at + 1;
                continue;
            }
            wxString marked = text.Mid(at, length);
            // Every occurrence within this run is marked, but the break below leaves later runs
            // alone.
            MarkWord(marked, word, HtmlPageText::HIGHLIGHT_OPEN, HtmlPageText::HIGHLIGHT_CLOSE, false);
            text.replace(at, length, marked);
            break;
        }
    }
    return text;
}

// The same ranges stand in IsMainPartModelType; a new type has to be added in both, as with the
// comfort and security pairs.
void HtmlDetaiUpdater::InitMainPartModelType(Core::ArraySortedInt& set)
{
    AddRange(set, 1, 24);
    AddRange(set, 300, 301);
    AddRange(set, 500, 502);
}

void HtmlDetaiUpdater::InitComfortPartModelType(Core::ArraySortedInt& set) { AddRange(set, 200, 228); }

void HtmlDetaiUpdater::InitSecurityPartModelType(Core::ArraySortedInt& set) { AddRange(set, 400, 421); }

void HtmlDetaiUpdater::InitAddressPartModelType(Core::ArraySortedInt& set) { AddRange(set, 100, 102); }

// Appends in page order without clearing the list first. Each type from 200 to 228 occurs once, in
// the same order as the comfort rows of ComparePageTemplate.
void HtmlDetaiUpdater::InitTemplateComfortPartModelType(wxArrayInt& list)
{
    for (int type : {200, 224, 201, 202, 203, 204, 205, 209, 206, 207, 208, 212, 220, 225, 226,
                     227, 210, 211, 218, 219, 215, 217, 213, 214, 222, 223, 216, 221, 228})
        list.Add(type);
}

// Holds each type from 400 to 421 once, but in a different order from the security rows of
// ComparePageTemplate: here 411 follows 401, there 403 does.
void HtmlDetaiUpdater::InitTemplateSecurityPartModelType(wxArrayInt& list)
{
    for (int type :
         {402, 400, 401, 411, 418, 416, 419, 421, 420, 415, 403, 414, 404, 406, 407, 408, 417, 410, 409, 412, 413, 405})
        list.Add(type);
}

bool HtmlDetaiUpdater::IsMainPartModelType(const Core::Parameter* parameter)
{
    return InRange(parameter, {{1, 24}, {300, 301}, {500, 502}});
}

bool HtmlDetaiUpdater::IsComfortPartModelType(const Core::Parameter* parameter)
{
    return InRange(parameter, {{200, 228}});
}

bool HtmlDetaiUpdater::IsSecurityPartModelType(const Core::Parameter* parameter)
{
    return InRange(parameter, {{400, 421}});
}

int HtmlDetaiUpdater::CompareInt(int a, int b) { return a - b; }

int HtmlDetaiUpdater::CompareSizeT(size_t a, size_t b) { return Core::CompareSizeT(a, b); }

} // namespace Dravnel::UI
