#pragma once

#include <memory>
#include <vector>

namespace Dravnel::Core
{

class SiteDownloadingInfo;

/// Entries of the user's choice of site definitions, owned by the list.
using ArraySitesToDownloading = std::vector<std::unique_ptr<SiteDownloadingInfo>>;

} // namespace Dravnel::Core
