/*
 * Creates the page-to-site table on first use without a lock, so the first GetInstance call must
 * be over before other threads make theirs.
 */
#include "data/SitePageDetector.h"

namespace Dravnel::Core
{

SitePageDetector* SitePageDetector::m_instance = nullptr;

SitePageDetector* SitePageDetector::GetInstance()
{
    if (!m_instance)
        m_instance = new SitePageDetector();
    return m_instance;
}

SitePageDetector::~SitePageDetector()
{
    m_hash.clear();
    if (m_instance == this)
        m_instance = nullptr;
}

size_t SitePageDetector::operator[](size_t pageId) const
{
    // The map's own operator[] would insert unknown pages, turning a lookup into a write.
    const auto found = m_hash.find(pageId);
    return found == m_hash.end() ? 0 : found->second;
}

} // namespace Dravnel::Core
