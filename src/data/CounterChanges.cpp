/*
 * Decides whether a counter key may show outdated counts, using the site set for sites and the
 * page map for pages and requests.
 */
#include "data/CounterChanges.h"

namespace Dravnel::Core
{

bool CounterChanges::Touches(const CounterKey& key) const
{
    if (m_everything)
        return true;
    switch (key.kind)
    {
    case CounterKey::NONE:
        return false;
    case CounterKey::SITE:
        return m_sites.count(key.siteId) > 0;
    case CounterKey::PAGE:
    case CounterKey::CRITERIA:
        break;
    }
    // A page missing from the map had no change, neither its own nor a request's.
    const auto page = m_pages.find(PageIds{key.siteId, key.pageId});
    if (page == m_pages.end())
        return false;
    if (key.kind == CounterKey::PAGE)
        return page->second.own;
    return page->second.everyCriteria || page->second.criterias.count(key.criteriaId) > 0;
}

} // namespace Dravnel::Core
