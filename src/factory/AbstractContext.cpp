#include "factory/AbstractContext.h"

namespace Dravnel::Core
{

AbstractContext::AbstractContext(const wxString& filesRootPath, bool usedShortWorkFlows, bool disableDownloadImages,
                                 WebSites* webSites, SharedData* workflowSharedData, Statistic* statistic)
    : m_filesRootPath(filesRootPath), m_usedShortWorkFlows(usedShortWorkFlows),
      m_disableDownloadImages(disableDownloadImages), m_webSites(webSites), m_workflowSharedData(workflowSharedData),
      m_statistic(statistic)
{
}

AbstractContext::AbstractContext(const AbstractContext& other)
    : m_filesRootPath(other.m_filesRootPath), m_usedShortWorkFlows(other.IsUsedShortWorkFlows()),
      m_disableDownloadImages(other.IsDisableDownloadImages()), m_webSites(other.m_webSites),
      m_workflowSharedData(other.m_workflowSharedData), m_statistic(other.m_statistic),
      m_priceFilter(other.IsPriceFilterUsed()), m_lessPrice(other.GetLessPrice()), m_morePrice(other.GetMorePrice())
{
}

} // namespace Dravnel::Core
