/*
 * Appends the same pointer repeatedly; a count of zero changes nothing.
 */
#include "data/Proxies.h"

namespace Dravnel::Core
{

void Proxies::Add(ProxyData* proxy, size_t count) { m_items.insert(m_items.end(), count, proxy); }

} // namespace Dravnel::Core
