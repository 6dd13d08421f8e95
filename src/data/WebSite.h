#pragma once

#include "data/ArrayIdsIndexs.h"
#include "data/ArraySizeT.h"
#include "data/ParameterValueHashMap.h"
#include "data/Parameters.h"
#include "data/Priority.h"
#include "data/WebPages.h"
#include "data/WorkflowsData.h"
#include "data/ocr/MainMasksHash.h"

#include <cstdint>
#include <memory>
#include <wx/arrstr.h>
#include <wx/string.h>

namespace Dravnel::Core
{

class NetworkSettings;
class WebPage;

/// One site definition: pages, parameters, workflows, settings and priority. Owns its
/// pages, parameters, site-level workflows, priority and network settings. Built by the
/// site reader at start-up, then read by every thread without a lock.
class WebSite
{
public:
    enum WebSiteType : int32_t
    {
        /// The pages are search categories shared by all sites.
        WEB_SITE_GLOBAL = 0,
        WEB_SITE_CLASSIFIEDS = 1
    };

    /// Enabled, source language 3, every list empty. Takes ownership of the priority and
    /// the network settings (either may be null).
    WebSite(const wxString& name, WebSiteType type, unsigned long number, bool optimisticSearch, Priority* priority,
            NetworkSettings* networkSettings);
    ~WebSite();
    WebSite(const WebSite&) = delete;
    WebSite& operator=(const WebSite&) = delete;

    /// The user's choice to monitor the site.
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    ParameterValueHashMap& GetParameterValues() { return m_parameterValues; }
    const ParameterValueHashMap& GetParameterValues() const { return m_parameterValues; }
    int GetTimeZone() const { return m_timeZone; }
    void SetTimeZone(int timeZone) { m_timeZone = timeZone; }
    /// 800, 801 or 802.
    int GetCurrencyId() const { return m_currencyId; }
    void SetCurrencyId(int currencyId) { m_currencyId = currencyId; }
    size_t GetId() const { return m_id; }
    void SetId(size_t id) { m_id = id; }
    int GetLangId() const { return m_langId; }
    void SetLangId(int langId) { m_langId = langId; }
    /// The language the site's own pages are written in.
    int GetSourceLandId() const { return m_sourceLangId; }
    void SetSourceLangId(int langId) { m_sourceLangId = langId; }
    /// A number of the site definition that nothing reads.
    unsigned long GetNumber() const { return m_number; }
    const wxString& GetName() const { return m_name; }
    bool IsOptimisticSearch() const { return m_optimisticSearch; }
    /// A flag of the site definition that nothing reads.
    bool GetSecondFlag() const { return m_secondFlag; }
    void SetSecondFlag(bool flag) { m_secondFlag = flag; }
    WebSiteType GetType() const { return m_type; }
    /// Only the power matters: the site's share of monitoring time.
    Priority* GetPriority() const { return m_priority.get(); }
    NetworkSettings* GetNetworkSettings() const { return m_networkSettings.get(); }
    /// The site's pages; the site deletes them.
    WebPages& GetWebPages() { return m_pages; }
    const WebPages& GetWebPages() const { return m_pages; }
    Parameters& GetParameters() { return m_parameters; }
    const Parameters& GetParameters() const { return m_parameters; }
    /// Site-level workflows; the site deletes them.
    WorkflowsData& GetWorkflows() { return m_workflows; }
    const WorkflowsData& GetWorkflows() const { return m_workflows; }
    /// Parameter id to position in the parameter list.
    ArrayIdsIndexs& GetParametersIndexs() { return m_parametersIndexs; }
    const ArrayIdsIndexs& GetParametersIndexs() const { return m_parametersIndexs; }
    /// Model type to parameter id, for parameters with a model type.
    ArrayIdsIndexs& GetModelTypeIndexs() { return m_modelTypeIndexs; }
    const ArrayIdsIndexs& GetModelTypeIndexs() const { return m_modelTypeIndexs; }
    /// The page ids in page order.
    ArraySizeT& GetWebPageIds() { return m_pageIds; }
    const ArraySizeT& GetWebPageIds() const { return m_pageIds; }
    int GetSumMaxScore() const { return m_sumMaxScore; }
    void SetSumMaxScore(int sum) { m_sumMaxScore = sum; }
    /// The concatenated script resources of the site.
    const wxString& GetAjax() const { return m_ajax; }
    void SetAjax(const wxString& text) { m_ajax = text; }
    void AddAjax(const wxString& text) { m_ajax += text; }
    wxArrayString& GetAjaxUrls() { return m_ajaxUrls; }
    const wxArrayString& GetAjaxUrls() const { return m_ajaxUrls; }
    /// Empty when the site needs no proxies.
    const wxString& GetProxyCountryIDs() const { return m_proxyCountryIds; }
    void SetProxyCountryIDs(const wxString& ids) { m_proxyCountryIds = ids; }
    /// Seconds.
    int GetMinimumRefreshTime() const { return m_minimumRefreshTime; }
    void SetMinimumRefreshTime(int seconds) { m_minimumRefreshTime = seconds; }

    /// OCR mask sets by name; the site deletes every set when it is destroyed.
    MainMasksHash& GetMainMasksHash() { return m_masks; }
    const MainMasksHash& GetMainMasksHash() const { return m_masks; }

    /// The page body's outer HTML after the site's page script ran over it in the
    /// registered browser engine; blocks the calling worker thread.
    wxString ExecuteJavaInWebView(const wxString& body) const;
    /// The body's outer HTML after the engine ran the given document.
    static wxString ExecuteJavaInWebKit(const wxString& html);

    /// The first page of the site with the id, or null.
    WebPage* FindPageByPageId(size_t id) const;
    /// Sum of the priority powers of the enabled top-level search requests of all pages.
    double GetSumCriteriasPriority() const;

private:
    bool m_enabled = true;
    ParameterValueHashMap m_parameterValues;
    int m_timeZone = 0;
    int m_currencyId = 0;
    size_t m_id = 0;
    int m_langId = 0;
    int m_sourceLangId = 3;
    unsigned long m_number;
    wxString m_name;
    bool m_optimisticSearch;
    bool m_secondFlag = false;
    WebSiteType m_type;
    std::unique_ptr<Priority> m_priority;
    std::unique_ptr<NetworkSettings> m_networkSettings;
    WebPages m_pages;
    Parameters m_parameters;
    WorkflowsData m_workflows;
    ArrayIdsIndexs m_parametersIndexs;
    ArrayIdsIndexs m_modelTypeIndexs;
    ArraySizeT m_pageIds;
    int m_sumMaxScore = 0;
    wxString m_ajax;
    wxArrayString m_ajaxUrls;
    wxString m_proxyCountryIds;
    int m_minimumRefreshTime = 0;
    MainMasksHash m_masks;
};

} // namespace Dravnel::Core
