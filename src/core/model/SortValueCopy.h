#pragma once

// A header click's sort of the shown offer list in memory: the values of its rows copied on
// the thread that shows the list, a slice at a time, so that the window answers between
// slices; the new rows are built from the copy on a worker, while the offers stay with the
// window.

#include "data/CatalogItems.h"

#include <future>
#include <vector>

namespace Dravnel::Core
{

class SortValueCopy
{
public:
    /// The rows copied at once: the window waits for one slice at a time.
    static constexpr size_t RowsPerSlice = 1 << 16;

    /// A copy of the values in the column, for the direction, of a list of `rows` rows.
    SortValueCopy(CatalogItems::SORT_BY sortBy, bool ascending, size_t rows);

    /// Copies the values of the list's next slice of rows; a column of numbers has each
    /// slice's values sorted on a thread of their own while the next slice is copied. True
    /// once every row is copied. The thread that shows the list, whose rows must not change
    /// between the slices.
    bool CopySlice(const CatalogItems& list);

    /// The copied values, for AppendSorted: the slices' sorted runs once their threads are
    /// done. Once, after the last slice; any one thread.
    CatalogItems::SortKeys TakeKeys();

private:
    CatalogItems::SortKeys m_keys;
    bool m_inRuns = false;
    /// Each slice's values, sorted on a thread of their own.
    std::vector<std::future<CatalogItems::SortKeys>> m_runs;
    size_t m_next = 0;
};

} // namespace Dravnel::Core
