#pragma once

#include <wx/treebase.h>

namespace Dravnel::UI::Controls
{

/// Attached to each site item of the site chooser's trees: the entry's position in the
/// chooser's list of sites. Groups and roots carry none.
class DownloadingSiteTreeItemData : public wxTreeItemData
{
public:
    explicit DownloadingSiteTreeItemData(size_t siteIndex) : m_siteIndex(siteIndex) {}

    size_t GetSiteIndex() const { return m_siteIndex; }

private:
    size_t m_siteIndex;
};

} // namespace Dravnel::UI::Controls
