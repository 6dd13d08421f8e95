#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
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
/// The marks outlive the program in a file of their own, one line "<request id> <offer id>"
/// each, replaced whole at every change.
///
/// Threads: workflow threads read and set marks, the start-up loads them; one lock guards
/// the marks and the file.
class WalkMarks
{
public:
    /// Reads the marks from the file, which later changes are written to. Without a file
    /// each listed request is marked `newest` (the walks of a program that kept no marks are
    /// taken as whole) and the file is written. No mark is above `newest`, the newest stored
    /// offer. False, logged, when the file cannot be read or written; the marks then live in
    /// memory only.
    bool Load(const wxString& file, const std::vector<size_t>& requests, uint64_t newest);
    /// The request's mark; 0 before its first whole walk.
    uint64_t Get(size_t request) const;
    /// Records a whole walk that began when `mark` was the newest stored offer.
    void Set(size_t request, uint64_t mark);

private:
    /// Writes every mark to the file, under the lock.
    bool Save() const;

    mutable std::mutex m_lock;
    std::map<size_t, uint64_t> m_marks;
    /// Empty while the marks live in memory only.
    wxString m_file;
};

} // namespace Dravnel::Core
