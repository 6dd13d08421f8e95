#include "factory/AbstractContext.h"

#include "factory/FilesRoot.h"

namespace Dravnel::Core
{

AbstractContext::AbstractContext(const wxString& filesRootPath, bool usedShortWorkFlows, bool disableDownloadImages,
                                 WebSites* webSites, SharedData* workflowSharedData, Statistic* statistic)
    : m_filesRoot(std::make_shared<FilesRoot>(filesRootPath)), m_usedShortWorkFlows(usedShortWorkFlows),
      m_disableDownloadImages(disableDownloadImages), m_webSites(webSites), m_workflowSharedData(workflowSharedData),
      m_statistic(statistic)
{
}

AbstractContext::AbstractContext(const AbstractContext& other)
    : m_filesRoot(other.m_filesRoot), m_usedShortWorkFlows(other.IsUsedShortWorkFlows()),
      m_disableDownloadImages(other.IsDisableDownloadImages()), m_webSites(other.m_webSites),
      m_workflowSharedData(other.m_workflowSharedData), m_statistic(other.m_statistic),
      m_priceFilter(other.IsPriceFilterUsed()), m_lessPrice(other.GetLessPrice()), m_morePrice(other.GetMorePrice())
{
}

wxString AbstractContext::GetFilesRootPath() const { return m_filesRoot->Get(); }

} // namespace Dravnel::Core
