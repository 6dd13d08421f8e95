/*
 * Keeps the marks in a table in memory and mirrors them to a text file. Load fills the table: it
 * reads the file in one piece, lets Parse split it into entries and bad lines, and keeps an entry
 * only when its anchor's identity still matches. Set changes the table and has Save write it out
 * again in full, while Get answers from memory alone. Save takes no lock itself, so its caller
 * must hold it, as Set does.
 */
#include "data/WalkMarks.h"

#include "data/ReplaceFile.h"

#include <algorithm>
#include <charconv>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

/// The longest identity a line may carry (a SHA-256 digest in hex has 64 characters).
constexpr size_t MaxIdentityLength = 128;
/// Bad lines are quoted in the log, so many of them and each up to so many bytes.
constexpr size_t QuotedBadLines = 3;
constexpr size_t QuotedLineBytes = 80;

/// The fields of a line separated by blanks or tabs.
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    size_t position = 0;
    while (position < line.size())
    {
        // Carriage return counts as a separator, so lines ending in "\r\n" give the same fields as
        // lines ending in "\n".
        const size_t start = line.find_first_not_of(" \t\r", position);
        if (start == std::string::npos)
            break;
        const size_t end = line.find_first_of(" \t\r", start);
        fields.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        position = end == std::string::npos ? line.size() : end;
    }
    return fields;
}

/// A decimal number of digits only that fits its type.
template <typename Number> bool ReadNumber(const std::string& text, Number& number)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // A number too large for its type is an error, not wrapped: 18446744073709551616 is refused
    // for a 64-bit field.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size();
}

/// A line of the earlier form "<request id> <mark>", written before marks carried their
/// anchor: the previous build's normal content, not damage.
bool IsEarlierForm(const std::string& line)
{
    const std::vector<std::string> fields = Fields(line);
    size_t request = 0;
    uint64_t mark = 0;
    return fields.size() == 2 && ReadNumber(fields[0], request) && ReadNumber(fields[1], mark);
}

// Parse and Save share this test, so an identity holding a blank or line break, which would split
// into extra fields, is never written.
bool IsIdentity(const std::string& text)
{
    if (text.empty() || text.size() > MaxIdentityLength)
        return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

} // namespace

void WalkMarks::Parse(const std::string& text, std::map<size_t, Entry>& marks, std::vector<std::string>& bad)
{
    size_t position = 0;
    while (position < text.size())
    {
        size_t end = text.find('\n', position);
        // A last line without a newline is still read; the position then passes the end of the
        // text and stops the loop.
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(position, end - position);
        position = end + 1;
        const std::vector<std::string> fields = Fields(line);
        // Fields yields no empty strings, so the first character can be read once there is a
        // field.
        if (fields.empty() || fields[0][0] == '#')
            continue;
        // For example "7 90 95 ab12" gives request 7 the mark 90 with anchor 95, while "7 96 95
        // ab12" goes to the bad lines.
        size_t request = 0;
        Entry entry;
        // A mark above its anchor cannot have been written: the anchor is the newest offer
        // stored when the mark was set.
        if (fields.size() == 4 && ReadNumber(fields[0], request) && ReadNumber(fields[1], entry.mark) &&
            ReadNumber(fields[2], entry.anchor) && entry.mark <= entry.anchor && IsIdentity(fields[3]))
        {
            entry.identity = fields[3];
            marks[request] = entry;
        }
        else
            bad.push_back(line);
    }
}

bool WalkMarks::Load(const wxString& file, const OfferIdentity& identify)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Clearing the table before any check means that each early return below leaves no marks
    // behind.
    m_marks.clear();
    m_file = file;
    if (!wxFileName::FileExists(file))
    {
        wxLogMessage("No walk marks in \"%s\": every search request's next walk goes on past known offers.", file);
        return true;
    }
    wxFFile in(file, "rb");
    std::string bytes;
    // A file that did not open gets the invalid offset, which is negative and so ends in the read
    // failure below. An empty file has length 0 and passes as one without marks.
    const wxFileOffset length = in.IsOpened() ? in.Length() : wxInvalidOffset;
    if (length > static_cast<wxFileOffset>(MaxFileBytes))
    {
        // The next mark set replaces the file.
        wxLogWarning(
            "The walk marks \"%s\" are read as none: the file has %lld bytes, more than the %zu bytes that "
            "the marks of %zu search requests take. Every search request's next walk goes on past known offers.",
            file, static_cast<long long>(length), MaxFileBytes, MaxMarks);
        return true;
    }
    if (length >= 0)
        bytes.resize(static_cast<size_t>(length));
    if (length < 0 || in.Read(bytes.data(), bytes.size()) != bytes.size())
    {
        wxLogError("The walk marks \"%s\" cannot be read: every search request's next walk goes on past known "
                   "offers.",
                   file);
        // Without a file name Save writes nothing, so later marks do not overwrite the file that
        // could not be read.
        m_file.clear();
        return false;
    }

    // Entries go to a local map first, since none may count before its anchor has been checked.
    std::map<size_t, Entry> read;
    std::vector<std::string> unread;
    Parse(bytes, read, unread);
    // The marks an earlier build wrote name no anchor, so nothing tells which database they
    // hold for: they count as no mark, which is what the program makes of them anyway.
    std::vector<std::string> bad;
    // This counts requests, not lines: repeated lines of one request have already merged into one
    // entry.
    if (read.size() > MaxMarks)
    {
        wxLogWarning("The walk marks \"%s\" are read as none: they hold marks of %zu search requests, more than the "
                     "%zu this program keeps. Every search request's next walk goes on past known offers.",
                     file, read.size(), MaxMarks);
        return true;
    }
    size_t earlier = 0;
    for (const std::string& line : unread)
        if (IsEarlierForm(line))
            ++earlier;
        else
            bad.push_back(line);
    if (earlier > 0)
        wxLogMessage("The walk marks \"%s\" hold %zu lines of an earlier version, without the offer they were set "
                     "against: those search requests have no mark, and their next walks go on past known offers.",
                     file, earlier);
    // Latin-1 has a character for every byte, so a line that is not valid UTF-8 can still be
    // quoted.
    for (size_t i = 0; i < bad.size() && i < QuotedBadLines; ++i)
        wxLogError("The walk marks \"%s\" hold the bad line '%s'.", file,
                   wxString(bad[i].data(), wxConvISO8859_1, std::min(bad[i].size(), QuotedLineBytes)));
    // Five bad lines give three quotes and then a count of 2 more.
    if (bad.size() > QuotedBadLines)
        wxLogError("The walk marks \"%s\" hold %zu more bad lines.", file, bad.size() - QuotedBadLines);
    size_t foreign = 0;
    for (const auto& [request, entry] : read)
    {
        // Get answers 0 for an absent request as well, so skipping a zero mark loses nothing and
        // keeps it out of the foreign count.
        if (entry.mark == 0)
            continue;
        // Parse refuses an empty identity, so the empty answer for an offer the database lacks can
        // never match. Without an identify function every mark is dropped.
        if (identify && identify(entry.anchor) == entry.identity)
            m_marks[request] = entry;
        else
            ++foreign;
    }
    if (foreign > 0)
        wxLogWarning("%zu walk marks of \"%s\" name offers this database does not hold as they were (the file of "
                     "another database, or of this one before it was restored or made anew): those search requests' "
                     "next walks go on past known offers.",
                     foreign, file);
    // Dropped entries remain in the file until the next Set, when Save writes just what the table
    // holds.
    return true;
}

uint64_t WalkMarks::Get(size_t request) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto found = m_marks.find(request);
    return found == m_marks.end() ? 0 : found->second.mark;
}

void WalkMarks::Set(size_t request, uint64_t mark, uint64_t anchor, const std::string& identity)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // The anchor is raised to at least the mark, because Parse refuses a line whose mark is above
    // its anchor: mark 90 with anchor 80 is kept as 90 and 90.
    m_marks[request] = Entry{mark, std::max(mark, anchor), identity};
    // A failed write is logged by Save and leaves the new mark in force in memory.
    Save();
}

bool WalkMarks::Save() const
{
    if (m_file.empty())
        return true;
    std::string text = "# search request, the newest offer stored before its last whole catalog walk, the newest "
                       "offer stored when that was recorded and that offer's identity\n";
    // A zero mark or one without a usable identity is left out, as Load would not take it back.
    for (const auto& [request, entry] : m_marks)
        if (entry.mark > 0 && IsIdentity(entry.identity))
            text += std::to_string(request) + " " + std::to_string(entry.mark) + " " + std::to_string(entry.anchor) +
                    " " + entry.identity + "\n";
    if (ReplaceFile(m_file, text.data(), text.size()))
        return true;
    wxLogError("The walk marks cannot be written to \"%s\".", m_file);
    return false;
}

} // namespace Dravnel::Core
