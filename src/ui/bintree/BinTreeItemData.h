#pragma once

#include <wx/clntdata.h>

namespace Dravnel::Core
{
class WebSite;
}

namespace Dravnel::UI
{

/// The client data of a recycle-bin node: the classifieds site whose binned offers the node
/// shows, or none for "All cars", the whole bin. The node owns it; the site is the model's.
class BinTreeItemData : public wxClientData
{
public:
    explicit BinTreeItemData(const Core::WebSite* site) : m_site(site) {}

    /// Null for the whole bin.
    const Core::WebSite* GetSite() const { return m_site; }

private:
    const Core::WebSite* m_site; // not owned
};

} // namespace Dravnel::UI
