/*
 * Wraps a site, page or request in one untyped pointer whose real class is recorded by the type
 * tag; the constructors set both together, which keeps the casts valid. The getters climb from the
 * wrapped object to its parents: a request leads to its page and a page to its site, with null
 * where a step is missing. The wrapped objects must outlive the node.
 */
#include "data/CombinationCriteria.h"

#include "data/SearchCriteria.h"
#include "data/WebPage.h"
#include "data/WebSite.h"

namespace Dravnel::Core
{

CombinationCriteria::CombinationCriteria(WebSite* site) : m_type(COMBINATION_SITE), m_object(site) {}

CombinationCriteria::CombinationCriteria(WebPage* page) : m_type(COMBINATION_PAGE), m_object(page)
{
    // The id is read once, here; a later change of it would not show in GetPageIds.
    if (page)
        m_pageIds.Add(page->GetId());
}

CombinationCriteria::CombinationCriteria(SearchCriteria* criteria) : m_type(COMBINATION_CRITERIA), m_object(criteria)
{
    if (criteria && criteria->GetPage())
        m_pageIds.Add(criteria->GetPage()->GetId());
}

WebSite* CombinationCriteria::GetSite() const
{
    if (IsSite())
        return static_cast<WebSite*>(m_object);
    const WebPage* page = GetPage();
    return page ? page->GetWebSite() : nullptr;
}

WebPage* CombinationCriteria::GetPage() const
{
    if (IsPage())
        return static_cast<WebPage*>(m_object);
    const SearchCriteria* criteria = GetCriteria();
    return criteria ? criteria->GetPage() : nullptr;
}

SearchCriteria* CombinationCriteria::GetCriteria() const
{
    return IsCriteria() ? static_cast<SearchCriteria*>(m_object) : nullptr;
}

const ArraySizeT& CombinationCriteria::GetPageIds() const
{
    // A null site falls through to m_pageIds, which the site constructor leaves empty.
    if (IsSite() && m_object)
        return static_cast<const WebSite*>(m_object)->GetWebPageIds();
    return m_pageIds;
}

wxString CombinationCriteria::GetName() const
{
    const WebSite* site = GetSite();
    const WebPage* page = GetPage();
    if (!site)
        return wxString();
    wxString name = site->GetName().Upper();
    if (IsSite())
        return name;
    if (!page)
        return wxString();
    name << "/" << page->GetName();
    if (IsCriteria())
        name << "/" << GetCriteria()->GetName();
    return name;
}

} // namespace Dravnel::Core
