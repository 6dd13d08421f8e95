#pragma once

#include <cstddef>
#include <vector>

namespace Dravnel::Core
{

class ProxyData;

/// An ordered list of proxies. It never frees its elements: the owner of a list says who does.
class Proxies
{
public:
    Proxies() = default;
    virtual ~Proxies() = default;
    Proxies(const Proxies&) = delete;
    Proxies& operator=(const Proxies&) = delete;

    /// Appends the proxy `count` times.
    void Add(ProxyData* proxy, size_t count = 1) { m_items.insert(m_items.end(), count, proxy); }
    ProxyData* operator[](size_t position) const { return m_items[position]; }
    size_t GetCount() const { return m_items.size(); }

private:
    std::vector<ProxyData*> m_items; // not owned
};

} // namespace Dravnel::Core
