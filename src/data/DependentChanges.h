#pragma once

#include "data/DependentChangesItems.h"

#include <memory>
#include <unordered_map>

namespace Dravnel::Core
{

/// A parameter's dependent changes per page id. Built once by the site reader, then only
/// read (lookups never add entries).
class DependentChanges
{
public:
    /// Sets the page's items, taking ownership; items given before for the page are deleted.
    void SetItems(size_t pageId, DependentChangesItems* items) { m_pages[pageId].reset(items); }
    /// The page's items, or null when the page has none.
    DependentChangesItems* GetItems(size_t pageId) const
    {
        const auto found = m_pages.find(pageId);
        return found == m_pages.end() ? nullptr : found->second.get();
    }
    size_t GetPageCount() const { return m_pages.size(); }

private:
    std::unordered_map<size_t, std::unique_ptr<DependentChangesItems>> m_pages;
};

} // namespace Dravnel::Core
