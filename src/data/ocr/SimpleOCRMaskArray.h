#pragma once

#include "data/ocr/SimpleOCRMask.h"

#include <vector>
#include <wx/string.h>

namespace Dravnel::Core
{

using SimpleOCRMaskArrayBase = std::vector<SimpleOCRMask*>;

/// A list of mask pointers. A list that still holds masks when it is destroyed deletes
/// them: a site's mask sets own their masks, while the lists of script blocks and
/// readers only point into a set and are emptied with `Clear` before they go.
class SimpleOCRMaskArray
{
public:
    SimpleOCRMaskArray() = default;
    ~SimpleOCRMaskArray();
    SimpleOCRMaskArray(const SimpleOCRMaskArray&) = delete;
    SimpleOCRMaskArray& operator=(const SimpleOCRMaskArray&) = delete;

    void Add(SimpleOCRMask* mask) { m_items.push_back(mask); }
    size_t GetCount() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    SimpleOCRMask* Item(size_t position) const { return m_items[position]; }
    SimpleOCRMask* operator[](size_t position) const { return m_items[position]; }
    /// Empties the list without deleting the masks.
    void Clear() { m_items.clear(); }
    /// Deletes every mask and empties the list.
    void DeleteAll();

    SimpleOCRMaskArrayBase::const_iterator begin() const { return m_items.begin(); }
    SimpleOCRMaskArrayBase::const_iterator end() const { return m_items.end(); }

    /// Appends the masks of a masks part (no set header); CR characters are ignored.
    void Parse(const wxString& text);
    /// The masks in the written form of a masks part; empty for an empty list.
    wxString ToString() const;

private:
    SimpleOCRMaskArrayBase m_items;
};

} // namespace Dravnel::Core
