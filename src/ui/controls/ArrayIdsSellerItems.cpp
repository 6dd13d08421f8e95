/*
 * Keeps sellers in order by leaving the place of each new entry to the sorted base array, which
 * asks CompareSeller, while the dealer count is kept in step as entries come and go. The entries
 * are heap objects, freed on removal or with the array.
 */
#include "ui/controls/ArrayIdsSellerItems.h"

namespace Dravnel::UI::Controls
{

int CompareSeller(IdSellerItem* a, IdSellerItem* b)
{
    const bool aPrivate = a->type != Core::Contact::CONTACT_DEALER;
    const bool bPrivate = b->type != Core::Contact::CONTACT_DEALER;
    // Any type but CONTACT_DEALER ranks as private, and names decide only within a group.
    if (aPrivate != bPrivate)
        return aPrivate ? 1 : -1;
    return a->name.Cmp(b->name);
}

ArrayIdsSellerItems::~ArrayIdsSellerItems()
{
    for (IdSellerItem* item : *this)
        delete item;
}

void ArrayIdsSellerItems::AddDealer(const wxString& name, unsigned long contactId)
{
    Add(new IdSellerItem(contactId, Core::Contact::CONTACT_DEALER, name));
    ++m_dealersCount;
}

void ArrayIdsSellerItems::AddPrivate(const wxString& name, unsigned long contactId)
{
    Add(new IdSellerItem(contactId, Core::Contact::CONTACT_PRIVATE, name));
}

void ArrayIdsSellerItems::RemoveAt(unsigned long first, unsigned long count)
{
    // Entries are freed before the base closes the gap, so positions hold: first 2, count 3 frees
    // 2, 3 and 4.
    for (unsigned long i = first; i < first + count; ++i)
    {
        if (Item(i)->type == Core::Contact::CONTACT_DEALER)
            --m_dealersCount;
        delete Item(i);
    }
    ArrayIdsSellerItemsBase::RemoveAt(first, count);
}

int ArrayIdsSellerItems::GetIndexByName(const wxString& name) const
{
    for (size_t i = 0; i < size(); ++i)
        if (Item(i)->name == name)
            return static_cast<int>(i);
    return wxNOT_FOUND;
}

int ArrayIdsSellerItems::GetIndexById(uint64_t contactId) const
{
    // The order says nothing about ids, hence the linear scan.
    for (size_t i = 0; i < size(); ++i)
        if (Item(i)->contactId == contactId)
            return static_cast<int>(i);
    return wxNOT_FOUND;
}

} // namespace Dravnel::UI::Controls
