#pragma once

#include "data/ArraySizeT.h"

#include <wx/string.h>

namespace Dravnel::Core
{

class SearchCriteria;
class WebPage;
class WebSite;

/// A node of the search-request tree: a site, a page or a request. Owns nothing.
class CombinationCriteria
{
public:
    enum CombinationType
    {
        COMBINATION_SITE = 0,
        COMBINATION_PAGE = 1,
        COMBINATION_CRITERIA = 2
    };

    explicit CombinationCriteria(WebSite* site);
    explicit CombinationCriteria(WebPage* page);
    explicit CombinationCriteria(SearchCriteria* criteria);

    CombinationType GetType() const { return m_type; }
    bool IsSite() const { return m_type == COMBINATION_SITE; }
    bool IsPage() const { return m_type == COMBINATION_PAGE; }
    bool IsCriteria() const { return m_type == COMBINATION_CRITERIA; }

    /// The site itself, the page's site or the request's page's site.
    WebSite* GetSite() const;
    /// The page itself or the request's page; null for a site node.
    WebPage* GetPage() const;
    /// The request of a request node, else null.
    SearchCriteria* GetCriteria() const;
    /// The site's page ids for a site node, else the node's own page id.
    const ArraySizeT& GetPageIds() const;
    /// "SITE", "SITE/page" or "SITE/page/request": the site name upper-cased.
    wxString GetName() const;

private:
    ArraySizeT m_pageIds;
    CombinationType m_type;
    void* m_object; // not owned; the site, page or request by type
};

} // namespace Dravnel::Core
