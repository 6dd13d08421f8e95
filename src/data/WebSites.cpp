/*
 * Finds a page's site in two steps: the shared table gives the site id, then a scan of this list
 * gives the site.
 */
#include "data/WebSites.h"

#include "data/SitePageDetector.h"
#include "data/WebSite.h"

namespace Dravnel::Core
{

WebSite* WebSites::FindSiteByPageId(size_t pageId) const
{
    const SiteByPageHash& table = SitePageDetector::GetInstance()->GetHash();
    const auto found = table.find(pageId);
    if (found == table.end())
        return nullptr;
    for (WebSite* site : m_items)
        if (site->GetId() == found->second)
            return site;
    return nullptr;
}

} // namespace Dravnel::Core
