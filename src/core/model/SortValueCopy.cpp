/*
 * Gathers a list's sort keys slice by slice and hands them over as one SortKeys. The constructor
 * picks one of two paths: the values collect unsorted in m_keys, or each slice becomes a run that
 * an async task sorts and TakeKeys joins. CopySlice moves m_next forward until it has passed the
 * last row.
 */
#include "core/model/SortValueCopy.h"

namespace Dravnel::Core
{

SortValueCopy::SortValueCopy(CatalogItems::SORT_BY sortBy, bool ascending, size_t rows)
{
    m_keys.sortBy = sortBy;
    m_keys.ascending = ascending;
    // Asked only now because the answer is taken from the column and direction just set.
    m_inRuns = CatalogItems::SortsInRuns(m_keys);
    if (m_inRuns)
        return;
    m_keys.rows.reserve(rows);
    if (sortBy == CatalogItems::SORT_CATEGORY || sortBy == CatalogItems::SORT_MARK ||
        sortBy == CatalogItems::SORT_MODEL || sortBy == CatalogItems::SORT_ZIP_CODE)
        m_keys.textEnds.reserve(rows);
}

bool SortValueCopy::CopySlice(const CatalogItems& list)
{
    const size_t from = m_next;
    // The end may lie past the last row: with 100000 rows the slices are [0, 65536) and [65536,
    // 131072), and the second call returns true.
    m_next += RowsPerSlice;
    if (m_inRuns)
        m_keys.rows.reserve(RowsPerSlice);
    list.AddSortKeys(m_keys, from, m_next);
    if (m_inRuns)
    {
        // The run takes the slice's values; the keys keep the rates met so far, so that
        // every run counts a currency alike.
        CatalogItems::SortKeys run;
        run.sortBy = m_keys.sortBy;
        run.ascending = m_keys.ascending;
        run.rows.swap(m_keys.rows);
        // A future from std::async waits in its destructor, so dropping this object early still
        // blocks until the running sorts end.
        m_runs.push_back(std::async(std::launch::async,
                                    [run = std::move(run)]() mutable
                                    {
                                        CatalogItems::SortRows(run);
                                        return std::move(run);
                                    }));
    }
    if (m_next < list.GetCount())
        return false;
    m_keys.factors.clear();
    return true;
}

CatalogItems::SortKeys SortValueCopy::TakeKeys()
{
    if (!m_inRuns)
        return std::move(m_keys);
    std::vector<CatalogItems::SortKeys> sorted;
    sorted.reserve(m_runs.size());
    // Waits for the runs in slice order; an exception thrown by a sort comes out here.
    for (std::future<CatalogItems::SortKeys>& run : m_runs)
        sorted.push_back(run.get());
    m_runs.clear();
    CatalogItems::SortKeys keys = CatalogItems::JoinRuns(std::move(sorted));
    // A list without rows still has its column and direction.
    keys.sortBy = m_keys.sortBy;
    keys.ascending = m_keys.ascending;
    return keys;
}

} // namespace Dravnel::Core
