#pragma once

// The refill of a multiple-selection list that keeps its selected entries, done the plain
// way: the row count set again, one map from entry to row, the saved entries' rows sorted
// and selected through the toolkit's range selection (its selection store inserts row by row
// in a sorted array: selecting thousands of rows one at a time costs seconds), and the
// entries of the selected rows saved again. It is the work the program's own list refill must
// do, without its groups, stripes and top row: the baseline of the refill benchmarks.

#include "data/ItemsInGroupsBase.h"

#include <algorithm>
#include <unordered_map>
#include <vector>
#include <wx/vlbox.h>

namespace Dravnel::Bench
{

/// Refills `list` with the rows of `model` and selects the rows of the `saved` entries, which
/// then hold the entries selected; returns their count.
inline size_t PlainRefill(wxVListBox& list, const Core::ItemsInGroupsBase& model,
                          std::vector<const Core::ItemOrGroupData*>& saved)
{
    list.wxVListBox::SetItemCount(model.GetCount());
    list.DeselectAll();
    std::unordered_map<const Core::ItemOrGroupData*, size_t> rows;
    rows.reserve(model.GetCount());
    for (size_t row = 0; row < model.GetCount(); ++row)
        rows.emplace(model.Item(row), row);
    std::vector<size_t> selected;
    selected.reserve(saved.size());
    for (const Core::ItemOrGroupData* entry : saved)
    {
        const auto found = rows.find(entry);
        if (found != rows.end())
            selected.push_back(found->second);
    }
    std::sort(selected.begin(), selected.end());
    for (size_t from = 0; from < selected.size();)
    {
        size_t to = from;
        while (to + 1 < selected.size() && selected[to + 1] <= selected[to] + 1)
            ++to;
        list.SelectRange(selected[from], selected[to]);
        from = to + 1;
    }
    saved.clear();
    unsigned long cookie = 0;
    for (int row = list.GetFirstSelected(cookie); row != wxNOT_FOUND; row = list.GetNextSelected(cookie))
        saved.push_back(model.Item(static_cast<size_t>(row)));
    return saved.size();
}

/// Every entry of `model`: a selection of all its rows.
inline std::vector<const Core::ItemOrGroupData*> AllEntries(const Core::ItemsInGroupsBase& model)
{
    std::vector<const Core::ItemOrGroupData*> entries;
    for (size_t row = 0; row < model.GetCount(); ++row)
        entries.push_back(model.Item(row));
    return entries;
}

} // namespace Dravnel::Bench
