#pragma once

#include <memory>
#include <wx/clntdata.h>

namespace Dravnel::Core
{
class CombinationCriteria;
} // namespace Dravnel::Core

namespace Dravnel::UI
{

/// The client data of every node of the search-request tree: the site, page or request the
/// node stands for and, on page nodes, the page's row icon so that it can be restored.
class FilterTreeItemInfoData : public wxClientData
{
public:
    /// Takes the combination; what it points to stays the loaded data's.
    explicit FilterTreeItemInfoData(Core::CombinationCriteria* combination);
    ~FilterTreeItemInfoData() override;

    Core::CombinationCriteria* GetCombination() const { return m_combination.get(); }
    /// -1 except on page nodes.
    int GetImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int index) { m_imageIndex = index; }

private:
    std::unique_ptr<Core::CombinationCriteria> m_combination;
    int m_imageIndex = -1;
};

} // namespace Dravnel::UI
