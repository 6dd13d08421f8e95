/*
 * Turns a search-tree node into the ids of its counter record. Site, page and request are tried in
 * that order, and a node without the matching object keeps the default key of kind NONE.
 */
#include "data/CounterKey.h"

#include "data/CombinationCriteria.h"
#include "data/SearchCriteria.h"
#include "data/WebPage.h"
#include "data/WebSite.h"

namespace Dravnel::Core
{

namespace
{
CounterKey PageKey(const WebPage* page)
{
    CounterKey key;
    key.kind = CounterKey::PAGE;
    key.siteId = page->GetWebSite() ? page->GetWebSite()->GetId() : 0;
    key.pageId = page->GetId();
    return key;
}
} // namespace

CounterKey CounterKey::Of(const CombinationCriteria* node)
{
    CounterKey key;
    if (!node)
        return key;
    if (node->IsSite() && node->GetSite())
    {
        key.kind = SITE;
        key.siteId = node->GetSite()->GetId();
    }
    else if (node->IsPage() && node->GetPage())
        key = PageKey(node->GetPage());
    else if (node->IsCriteria() && node->GetCriteria() && node->GetCriteria()->GetPage())
    {
        const SearchCriteria* criteria = node->GetCriteria();
        // PageKey sets the kind to PAGE, so the request's kind must be written after this call.
        key = PageKey(criteria->GetPage());
        key.kind = CRITERIA;
        key.criteriaId = criteria->GetId();
    }
    return key;
}

} // namespace Dravnel::Core
