#pragma once

#include "data/CounterKey.h"

#include <cstdint>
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

    /// The counters' revision whose changes the row's shown counts include (0: never
    /// counted), and the record they were read from.
    uint64_t GetCountedRevision() const { return m_countedRevision; }
    const Core::CounterKey& GetCountedKey() const { return m_countedKey; }
    void SetCounted(uint64_t revision, const Core::CounterKey& key)
    {
        m_countedRevision = revision;
        m_countedKey = key;
    }
    /// The counts, unchanged, are known to hold up to a newer revision.
    void ConfirmCounted(uint64_t revision) { m_countedRevision = revision; }

private:
    std::unique_ptr<Core::CombinationCriteria> m_combination;
    int m_imageIndex = -1;
    uint64_t m_countedRevision = 0;
    Core::CounterKey m_countedKey;
};

} // namespace Dravnel::UI
