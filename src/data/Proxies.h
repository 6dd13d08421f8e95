#pragma once

#include <cstddef>
#include <vector>

namespace Dravnel::Core
{

class ProxyData;

/// An ordered list of proxy pointers. It never frees its elements: the full list of the
/// process-wide proxy lists owns the proxies, and the white list refers to the same objects.
class Proxies
{
public:
    Proxies() = default;
    virtual ~Proxies() = default;
    Proxies(const Proxies&) = delete;
    Proxies& operator=(const Proxies&) = delete;

    /// Appends the proxy `count` times.
    void Add(ProxyData* proxy, size_t count = 1);
    ProxyData* operator[](size_t index) const { return m_items[index]; }
    size_t GetCount() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    void Clear() { m_items.clear(); }

private:
    std::vector<ProxyData*> m_items; // not owned
};

} // namespace Dravnel::Core
