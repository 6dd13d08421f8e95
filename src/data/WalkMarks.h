#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>
#include <wx/string.h>

namespace Dravnel::Core
{

/// For each search request, its mark: the newest stored offer that its last whole catalog
/// walk found stored when it began. A walk goes down the site's list from the newest offer
/// until it meets a known offer (or the list ends, or the request has its offers); every
/// offer the request matches that the site listed below is then stored. So a later walk may
/// end at a known offer only when that offer is not newer than the mark; an offer stored
/// since (by another request whose offers are only some of this one's, or by a walk that
/// failed, was stopped or killed half-way) is passed by, and the walk goes on to the gap
/// below it. Offer ids only grow, so "stored before" is "an id not above".
///
/// A mark says something of the database's offers up to the newest one stored when it was
/// set (its anchor), so it holds only for a database that still has that offer as it was:
/// each mark is kept with its anchor and the anchor's identity (`OfferIdentity`). A mark
/// whose anchor the database lacks or holds otherwise (the marks of another database, of a
/// database restored from before the mark or made anew) is dropped when the marks are read,
/// as are all of them when their file is missing: the request's next walk goes on past
/// known offers down to a gap, as a first walk does, and then marks it again.
///
/// The marks outlive the program in a file of their own beside the database, one line
/// "<request id> <mark> <anchor> <identity>" each, replaced whole at every change.
///
/// Threads: workflow threads read and set marks, the start-up loads them; one lock guards
/// the marks and the file.
class WalkMarks
{
public:
    /// The most marks a file is read with, far more search requests than anyone keeps.
    static constexpr size_t MaxMarks = 10000;
    /// The largest file read: `MaxMarks` lines of the longest form and the heading. A larger
    /// file, or one with more marks, is no file these marks wrote: it is read as no marks,
    /// before its lines cost memory and a database look-up each.
    static constexpr size_t MaxFileBytes = MaxMarks * 192 + 1024;

    /// The identity of a stored offer, from what never changes in its row; empty when the
    /// database holds no such offer. Any thread.
    using OfferIdentity = std::function<std::string(uint64_t offer)>;
    /// One request's mark with its anchor.
    struct Entry
    {
        uint64_t mark = 0;
        uint64_t anchor = 0;
        std::string identity;
    };

    /// Reads the marks from the file, which later changes are written to, keeping those whose
    /// anchor `identify` still knows as it was (dropped ones and bad lines are logged). No
    /// file, or one above `MaxFileBytes` or `MaxMarks`: no marks (the latter logged). False,
    /// logged, when the file cannot be read; the marks then live in memory only, none to
    /// begin with.
    bool Load(const wxString& file, const OfferIdentity& identify);
    /// The request's mark; 0 before its first whole walk.
    uint64_t Get(size_t request) const;
    /// Records a whole walk that began when `mark` was the newest stored offer. `anchor` is
    /// the newest offer stored now (not below the mark or any offer the walk stored) and
    /// `identity` its identity; a mark without an identity holds for this session only.
    void Set(size_t request, uint64_t mark, uint64_t anchor, const std::string& identity);
    /// Reads a marks file's text: each well-formed line into `marks` (by request), each
    /// other line that is neither empty nor a "#" comment into `bad`. A later line of a
    /// request replaces an earlier one. Any bytes may come; nothing is checked against a
    /// database.
    static void Parse(const std::string& text, std::map<size_t, Entry>& marks, std::vector<std::string>& bad);

private:
    /// Writes every anchored mark to the file, under the lock.
    bool Save() const;

    mutable std::mutex m_lock;
    std::map<size_t, Entry> m_marks;
    /// Empty while the marks live in memory only.
    wxString m_file;
};

} // namespace Dravnel::Core
