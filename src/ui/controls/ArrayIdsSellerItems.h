#pragma once

#include "ui/controls/IdSellerItem.h"

#include <cstdint>
#include <wx/dynarray.h>

namespace Dravnel::UI::Controls
{

/// The chooser's order: car dealers before private persons, then the names in plain,
/// case-sensitive character order.
int CompareSeller(IdSellerItem* a, IdSellerItem* b);

WX_DEFINE_SORTED_ARRAY(IdSellerItem*, ArrayIdsSellerItemsBase);

/// The sellers of one seller chooser, car dealers first (positions 0 .. dealer count - 1),
/// then private persons, each group by name. Owns its entries. Renaming an entry in place
/// does not re-sort it. Main thread only.
class ArrayIdsSellerItems : public ArrayIdsSellerItemsBase
{
public:
    ArrayIdsSellerItems() : ArrayIdsSellerItemsBase(CompareSeller) {}
    ~ArrayIdsSellerItems();
    ArrayIdsSellerItems(const ArrayIdsSellerItems&) = delete;
    ArrayIdsSellerItems& operator=(const ArrayIdsSellerItems&) = delete;

    /// Inserts a car dealer at its place.
    void AddDealer(const wxString& name, unsigned long contactId);
    /// Inserts a private person at its place.
    void AddPrivate(const wxString& name, unsigned long contactId);
    /// Removes and frees `count` entries from position `first`; positions past the end are
    /// a caller error.
    void RemoveAt(unsigned long first, unsigned long count = 1);
    /// Position of the first entry whose name equals `name` exactly; -1 when none.
    int GetIndexByName(const wxString& name) const;
    /// Position of the entry with the contact id; -1 when none.
    int GetIndexById(uint64_t contactId) const;
    unsigned long GetDealersCount() const { return m_dealersCount; }

private:
    uint64_t m_dealersCount = 0;
};

} // namespace Dravnel::UI::Controls
