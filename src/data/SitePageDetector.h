#pragma once

#include <cstddef>
#include <unordered_map>

namespace Dravnel::Core
{

/// Page id to site id.
class SiteByPageHash : public std::unordered_map<size_t, size_t>
{
public:
    SiteByPageHash() : std::unordered_map<size_t, size_t>(100) {}
};

/// The process-wide page-to-site table. Filled on the main thread while the sites load,
/// then only read, without a lock.
class SitePageDetector
{
public:
    /// Created empty on first use.
    static SitePageDetector* GetInstance();
    /// Empties the table and forgets the instance.
    ~SitePageDetector();
    SitePageDetector(const SitePageDetector&) = delete;
    SitePageDetector& operator=(const SitePageDetector&) = delete;

    SiteByPageHash& GetHash() { return m_hash; }
    const SiteByPageHash& GetHash() const { return m_hash; }
    /// The site id of the page, or 0 when the table does not know it; adds nothing.
    size_t operator[](size_t pageId) const;

private:
    SitePageDetector() = default;

    static SitePageDetector* m_instance;
    SiteByPageHash m_hash;
};

} // namespace Dravnel::Core
