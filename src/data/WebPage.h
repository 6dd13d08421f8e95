#pragma once

#include "data/ArrayValueOfParamItems.h"
#include "data/SearchCriterias.h"
#include "data/WebPages.h"
#include "data/WorkflowsData.h"

#include <wx/string.h>

namespace Dravnel::Core
{

class WebSite;

/// One searchable page of a site. Owns its workflows, its top-level search requests and its
/// allowed-value entries; its global page and children are only referred to.
class WebPage
{
public:
    /// No global page, every list empty; the site is not owned.
    WebPage(const wxString& name, WebSite* site);
    ~WebPage();
    WebPage(const WebPage&) = delete;
    WebPage& operator=(const WebPage&) = delete;

    /// Unique across all sites.
    size_t GetId() const { return m_id; }
    void SetId(size_t id) { m_id = id; }
    const wxString& GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }
    WorkflowsData& GetWorkflows() { return m_workflows; }
    const WorkflowsData& GetWorkflows() const { return m_workflows; }
    int GetArea() const { return m_area; }
    void SetArea(int area) { m_area = area; }
    int GetIconType() const { return m_iconType; }
    void SetIconType(int iconType) { m_iconType = iconType; }
    int GetGroupType() const { return m_groupType; }
    void SetGroupType(int groupType) { m_groupType = groupType; }
    /// Id of the global site's page this page belongs to; 0 on the global site.
    size_t GetGlobalPageId() const { return m_globalPageId; }
    void SetGlobalPageId(size_t id) { m_globalPageId = id; }
    WebPage* GetGlobalPage() const { return m_globalPage; }
    void SetGlobalPage(WebPage* page) { m_globalPage = page; }
    /// For a global page, the classifieds pages that belong to it, in reading order.
    WebPages& GetChildren() { return m_children; }
    const WebPages& GetChildren() const { return m_children; }
    /// The page's top-level search requests, owned by the page.
    SearchCriterias& GetCriterias() { return m_criterias; }
    const SearchCriterias& GetCriterias() const { return m_criterias; }
    /// For each parameter the page supports (by its position in the site's list), the
    /// positions of the values the page allows.
    ArrayValueOfParamItems& GetParameterIndexes() { return m_parameterIndexes; }
    const ArrayValueOfParamItems& GetParameterIndexes() const { return m_parameterIndexes; }
    WebSite* GetWebSite() const { return m_webSite; }

private:
    size_t m_id = 0;
    wxString m_name;
    WorkflowsData m_workflows;
    int m_area = 0;
    int m_iconType = 0;
    int m_groupType = 0;
    size_t m_globalPageId = 0;
    WebPage* m_globalPage = nullptr; // not owned
    WebPages m_children;             // not owned
    SearchCriterias m_criterias;
    ArrayValueOfParamItems m_parameterIndexes;
    WebSite* m_webSite; // not owned
};

} // namespace Dravnel::Core
