/*
 * Frees what a site definition holds by pointer, finds its pages by id and adds up the priorities
 * of their search requests. Script runs are handed to PageScript, either with the site's collected
 * script text or with the given document alone.
 */
#include "data/WebSite.h"

#include "data/NetworkSettings.h"
#include "data/PageScript.h"
#include "data/SearchCriteria.h"
#include "data/WebPage.h"
#include "data/WorkflowData.h"
#include "data/ocr/SimpleOCRMaskArray.h"

namespace Dravnel::Core
{

WebSite::WebSite(const wxString& name, WebSiteType type, unsigned long number, bool optimisticSearch,
                 Priority* priority, NetworkSettings* networkSettings)
    : m_number(number), m_name(name), m_optimisticSearch(optimisticSearch), m_type(type), m_priority(priority),
      m_networkSettings(networkSettings)
{
}

WebSite::~WebSite()
{
    m_priority.reset();
    m_networkSettings.reset();
    for (WebPage* page : m_pages)
        delete page;
    m_pages.Clear();
    m_parameterValues.clear();
    m_parameters.Clear();
    for (WorkflowData* workflow : m_workflows)
        delete workflow;
    m_workflows.Clear();
    m_parametersIndexs.Clear();
    m_modelTypeIndexs.Clear();
    // The map stores raw pointers, so the mask sets are deleted here before the entries are
    // cleared.
    for (auto& entry : m_masks)
        delete entry.second;
    m_masks.clear();
}

wxString WebSite::ExecuteJavaInWebView(const wxString& body) const
{
    return PageScript::ExecuteJavaInWebView(m_ajax, body);
}

wxString WebSite::ExecuteJavaInWebKit(const wxString& html) { return PageScript::ExecuteJavaInWebKit(html); }

WebPage* WebSite::FindPageByPageId(size_t id) const
{
    for (WebPage* page : m_pages)
        if (page->GetId() == id)
            return page;
    return nullptr;
}

double WebSite::GetSumCriteriasPriority() const
{
    // Enabled requests of power 2 and 3 beside a disabled one of 4 give 5; none enabled gives 0.
    // Each enabled request must have a priority, as it is used without a null check.
    double sum = 0.0;
    for (const WebPage* page : m_pages)
        for (const SearchCriteria* criteria : page->GetCriterias())
            if (criteria->IsEnabled())
                sum += criteria->GetPriority()->GetPower();
    return sum;
}

} // namespace Dravnel::Core
