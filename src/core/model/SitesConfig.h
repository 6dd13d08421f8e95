#pragma once

#include <cstddef>

namespace Dravnel::Configuration
{
class FieldInfo;
}

namespace Dravnel::Core
{

class WebSite;
class WebSites;

/// Keeps each site's priority power and enabled flag across runs in the setting
/// "SitesConfig" of class "Core": a list of (site id, power, enabled) triples. Made on the
/// stack for one Restore or one Store. Main thread.
class SitesConfig
{
public:
    /// The sites are borrowed.
    explicit SitesConfig(WebSites* sites);

    /// Applies the stored triples to the loaded sites; triples of sites not loaded are
    /// skipped. False, changing nothing, when the setting is missing or not a list.
    bool Restore();
    /// Rebuilds the setting from the loaded sites, in list order. Triples of sites that are
    /// not loaded now (an off-line start, a failed load) are kept after them.
    void Store();
    /// The first loaded site with the id, or null.
    WebSite* FindSiteById(unsigned long id) const;

private:
    Configuration::FieldInfo* m_field; // not owned; null when the setting is missing
    WebSites* m_sites;                 // not owned
};

} // namespace Dravnel::Core
