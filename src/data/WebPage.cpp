/*
 * Deletes the workflows and top-level search requests a page holds by pointer, leaving its site,
 * global page and children alone.
 */
#include "data/WebPage.h"

#include "data/SearchCriteria.h"
#include "data/WorkflowData.h"

namespace Dravnel::Core
{

WebPage::WebPage(const wxString& name, WebSite* site) : m_name(name), m_webSite(site) {}

WebPage::~WebPage()
{
    for (WorkflowData* workflow : m_workflows)
        delete workflow;
    m_workflows.Clear();
    m_parameterIndexes.Clear();
    for (SearchCriteria* criteria : m_criterias)
        delete criteria;
    m_criterias.Clear();
}

} // namespace Dravnel::Core
