#pragma once

#include "data/PointerArray.h"

namespace Dravnel::Core
{

class WebSite;

using WebSitesBase = PointerArray<WebSite>;

/// The loaded site definitions in the order loaded; a site's position is the site index of
/// its commands. Owns nothing: the model's loaded data deletes the sites at exit.
class WebSites : public WebSitesBase
{
public:
    /// The site of a page by the process-wide page-to-site table; null when the table does
    /// not know the page or no loaded site has its site id.
    WebSite* FindSiteByPageId(size_t pageId) const;
};

} // namespace Dravnel::Core
