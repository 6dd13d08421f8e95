/*
 * Queues batches of found offers and two message texts for a notifier. A batch enters through
 * AddCatalogInformation, gets a serial and joins the running totals, and leaves once it is both
 * shown and mailed, when it is folded into another, or when its offers are removed or cleared.
 * When too many offer copies pile up, BoundKeptOffers frees the oldest and Fold merges the batches
 * left without copies by search request and state. Release only frees a batch and leaves a null in
 * its slot, so the operation that caused it ends with Compact before the lock is let go.
 */
#include "data/Inform.h"

#include "data/ArrayCatalogs.h"
#include "data/ArraySizeT.h"
#include "data/CatalogItem.h"
#include "data/IInformer.h"
#include "data/IToolTipSink.h"
#include "data/SearchCriteria.h"

#include <algorithm>
#include <wx/intl.h>

namespace Dravnel::Core
{

namespace
{
Inform* s_instance = nullptr;
}

Inform* Inform::GetInstance()
{
    if (s_instance == nullptr)
    {
        // The base informer binds to the instance while it is made, so the instance must be
        // known first.
        s_instance = new Inform();
        s_instance->SetInformer(new IInformer());
    }
    return s_instance;
}

void Inform::SetInstance(Inform* inform)
{
    if (s_instance == nullptr)
        s_instance = inform;
}

Inform::~Inform()
{
    {
        wxCriticalSectionLocker locker(m_lock);
        ClearCatalogInformation(CLEAR_ALL, nullptr);
        m_errorMessage.clear();
        m_informationMessage.clear();
        m_informer.reset();
    }
    if (s_instance == this)
        s_instance = nullptr;
}

void Inform::SetInformer(IInformer* informer)
{
    wxCriticalSectionLocker locker(m_lock);
    m_informer.reset(informer);
}

void Inform::SetToolTipSink(IToolTipSink* sink)
{
    wxCriticalSectionLocker locker(m_lock);
    m_toolTipSink = sink;
}

void Inform::ForgetToolTipSink(IToolTipSink* sink)
{
    if (s_instance == nullptr)
        return;
    wxCriticalSectionLocker locker(s_instance->m_lock);
    if (s_instance->m_toolTipSink == sink)
        s_instance->m_toolTipSink = nullptr;
}

void Inform::AddCatalogInformation(CatalogItemsInformation* batch)
{
    if (batch == nullptr)
        return;
    wxCriticalSectionLocker locker(m_lock);
    if (!m_informer)
    {
        // During shut-down nobody will show or mail the batch; the sink owns it, so free it.
        FreeBatch(batch);
        return;
    }
    // Serials start at 1 and rise along the queue, because batches are only appended;
    // MarkMailedUpTo relies on that order.
    batch->serial = ++m_lastSerial;
    Add(batch);
    m_keptOffers += batch->GetKeptCount();
    m_foundOffers += batch->GetCount();
    // A batch that came without copies only counts: it folds at once.
    if (Fold(GetCount() - 1))
        Compact();
    BoundKeptOffers();
    m_lastActive = ACTIVE_CATALOG;
    m_informer->ShowInformer();
    BuildToolTipInfo();
}

void Inform::AddErrorMessage(const wxString& text)
{
    wxCriticalSectionLocker locker(m_lock);
    if (!m_informer)
        return;
    m_errorMessage = text;
    SetToolTipText(text);
    m_lastActive = ACTIVE_ERROR;
    m_informer->ShowInformer();
}

void Inform::AddInformationMessage(const wxString& text)
{
    wxCriticalSectionLocker locker(m_lock);
    if (!m_informer)
        return;
    m_informationMessage = text;
    SetToolTipText(text);
    m_lastActive = ACTIVE_INFORMATION;
    m_informer->ShowInformer();
}

void Inform::ClearErrorMessage()
{
    wxCriticalSectionLocker locker(m_lock);
    m_errorMessage.clear();
}

void Inform::ClearInformationMessage()
{
    wxCriticalSectionLocker locker(m_lock);
    m_informationMessage.clear();
}

wxString Inform::GetErrorMessage() const
{
    wxCriticalSectionLocker locker(m_lock);
    return m_errorMessage;
}

wxString Inform::GetInformationMessage() const
{
    wxCriticalSectionLocker locker(m_lock);
    return m_informationMessage;
}

int Inform::GetLastActive() const
{
    wxCriticalSectionLocker locker(m_lock);
    return m_lastActive;
}

void Inform::SetModalIsActive(bool active)
{
    wxCriticalSectionLocker locker(m_lock);
    m_isModalActive = active;
}

bool Inform::IsModalActive() const
{
    wxCriticalSectionLocker locker(m_lock);
    return m_isModalActive;
}

bool Inform::ClearCatalogInformation(ClearType type, const CatalogItem* item)
{
    wxCriticalSectionLocker locker(m_lock);
    // Signed on purpose: an empty queue gives -1, and the backward loops below then do nothing.
    const int newest = static_cast<int>(GetCount()) - 1;
    bool result = false;
    switch (type)
    {
    case CLEAR_ALL:
        // Release leaves a null and does not shrink the queue, so the index stays valid;
        // ReleaseShownAndMailed skips the nulls and compacts them away.
        for (size_t i = 0; i < GetCount(); ++i)
            Release(i);
        break;
    case MARK_SHOWN:
        MarkBack(newest, &CatalogItemsInformation::shown);
        break;
    case MARK_MAILED:
        if (item == nullptr)
        {
            MarkBack(newest, &CatalogItemsInformation::mailed);
            break;
        }
        {
            int found = newest;
            // Batches whose copies were freed have no first offer to compare, so the count is
            // tested before the list is read. Without a match, found ends at -1 and MarkBack marks
            // nothing.
            while (found >= 0 && !(m_items[found]->GetKeptCount() > 0 && (*m_items[found]->items)[0] == item))
                --found;
            // Batches newer than the one just mailed still wait for their mail.
            result = newest >= 0 && found != newest;
            MarkBack(found, &CatalogItemsInformation::mailed);
        }
        break;
    }
    ReleaseShownAndMailed();
    return result;
}

void Inform::MarkMailedUpTo(uint64_t serial)
{
    wxCriticalSectionLocker locker(m_lock);
    int newest = static_cast<int>(GetCount()) - 1;
    // The serial itself may be gone from the queue: with 4, 5 and 7 queued and 6 asked for, the
    // walk stops at 5 and marks 5 and 4.
    while (newest >= 0 && m_items[newest]->serial > serial)
        --newest;
    MarkBack(newest, &CatalogItemsInformation::mailed);
    ReleaseShownAndMailed();
}

void Inform::ReleaseShownAndMailed()
{
    for (size_t i = 0; i < GetCount(); ++i)
        if (m_items[i] && m_items[i]->shown && m_items[i]->mailed)
            Release(i);
    Compact();
}

void Inform::RemoveDataFromCatalogInformation(const ArraySizeT& ids)
{
    wxCriticalSectionLocker locker(m_lock);
    for (size_t i = 0; i < GetCount();)
    {
        ArrayCatalogs* items = m_items[i]->items;
        for (size_t k = 0; items && k < items->GetCount();)
        {
            CatalogItem* offer = (*items)[k];
            if (ids.Index(offer->GetId()) >= 0)
            {
                delete offer;
                items->RemoveAt(k);
                --m_keptOffers;
                --m_foundOffers;
            }
            else
                ++k;
        }
        // An emptied batch takes nothing more off the totals, as its offers were already counted
        // out one by one. One that still counts freed offers may have lost its last copy and is
        // then folded.
        if (m_items[i]->GetCount() == 0)
            Release(i);
        else
            Fold(i);
        ++i;
    }
    Compact();
    BuildToolTipInfo();
}

void Inform::BuildToolTipInfo()
{
    wxCriticalSectionLocker locker(m_lock);
    SetToolTipText(wxString::Format(_("%d cars were found"), static_cast<int>(m_foundOffers)));
}

void Inform::SetKeptOffersLimit(size_t limit)
{
    wxCriticalSectionLocker locker(m_lock);
    m_keptOffersLimit = limit;
    // A lower limit takes effect at once; a higher one does not bring back copies already freed.
    BoundKeptOffers();
}

size_t Inform::GetKeptOffers() const
{
    wxCriticalSectionLocker locker(m_lock);
    return m_keptOffers;
}

Inform::FoldKey Inform::KeyOf(const CatalogItemsInformation& batch)
{
    // Batches without criteria share id 0 and so fold together.
    return FoldKey{batch.criteria ? batch.criteria->GetId() : 0, batch.shown, batch.mailed};
}

void Inform::BoundKeptOffers()
{
    // The oldest copies go first; batches before the prefix have none left to free.
    while (m_keptOffers > m_keptOffersLimit && m_copylessPrefix < GetCount())
    {
        // Whole batches are emptied, so the total can end below the limit. With a limit of 5000
        // and 5200 copies, oldest batches of 150 and 100 both lose theirs, leaving 4950. A newest
        // batch larger than the limit by itself is emptied too.
        CatalogItemsInformation* batch = m_items[m_copylessPrefix];
        const size_t kept = batch->GetKeptCount();
        m_keptOffers -= std::min(m_keptOffers, kept);
        batch->freed += kept;
        batch->DeleteOffers();
        Fold(m_copylessPrefix);
        // Fold may have left a null at this position; stepping past it lets Compact subtract it
        // from the prefix again.
        ++m_copylessPrefix;
    }
    Compact();
}

bool Inform::Fold(size_t position)
{
    // Batches without copies only count. One per search request and state is enough for
    // the pop-up, the digest and the link click, so the queue stops growing. Removing any
    // batch keeps the shown and the mailed batches prefixes of the queue.
    CatalogItemsInformation* batch = m_items[position];
    if (batch->GetKeptCount() > 0)
        return false;
    const FoldKey key = KeyOf(*batch);
    const auto filed = m_foldKeys.find(batch);
    if (filed != m_foldKeys.end())
    {
        // A batch already filed under its current key is itself the target for that key. Returning
        // here keeps it from being folded into itself and then freed.
        if (filed->second == key)
            return false;
        ForgetFoldTarget(batch);
    }
    const auto target = m_foldTargets.find(key);
    if (target != m_foldTargets.end())
    {
        CatalogItemsInformation* into = target->second;
        if (into->GetKeptCount() == 0 && KeyOf(*into) == key)
        {
            // A target counting 40 that takes in a batch of 10 counts 50. Zeroing the batch's own
            // count makes Release take nothing off m_foundOffers.
            into->freed += batch->freed;
            // The count moved, it did not leave.
            batch->freed = 0;
            Release(position);
            return true;
        }
        // Its flags changed without passing through here: it is filed again when met.
        ForgetFoldTarget(into);
    }
    m_foldTargets[key] = batch;
    m_foldKeys[batch] = key;
    return false;
}

void Inform::ForgetFoldTarget(const CatalogItemsInformation* batch)
{
    // Both maps hold raw batch pointers, so a batch has to pass through here before it is deleted;
    // a leftover entry would point at freed memory or match a new batch at the same address.
    const auto filed = m_foldKeys.find(batch);
    if (filed == m_foldKeys.end())
        return;
    const auto target = m_foldTargets.find(filed->second);
    if (target != m_foldTargets.end() && target->second == batch)
        m_foldTargets.erase(target);
    m_foldKeys.erase(filed);
}

void Inform::MarkBack(int newest, bool CatalogItemsInformation::*flag)
{
    // The flagged batches form the oldest part of the queue, so the first one met already flagged
    // ends the walk: everything before it is flagged too.
    for (int i = newest; i >= 0 && !(m_items[i]->*flag); --i)
    {
        m_items[i]->*flag = true;
        // A batch without copies now has another state to fold by.
        Fold(static_cast<size_t>(i));
    }
}

void Inform::Release(size_t position)
{
    CatalogItemsInformation* batch = m_items[position];
    ForgetFoldTarget(batch);
    // std::min keeps the unsigned totals from wrapping below zero.
    m_keptOffers -= std::min(m_keptOffers, batch->GetKeptCount());
    m_foundOffers -= std::min(m_foundOffers, batch->GetCount());
    FreeBatch(batch);
    m_items[position] = nullptr;
}

void Inform::Compact()
{
    // One pass, however many batches went: removing them one by one would move the rest of
    // a queue of thousands each time.
    size_t kept = 0;
    // With six slots, nulls at 1 and 4 and a prefix of 3, four batches remain and the prefix
    // becomes 2; the null at 4 lies behind the prefix and does not change it.
    size_t prefix = m_copylessPrefix;
    for (size_t i = 0; i < m_items.size(); ++i)
    {
        if (m_items[i] != nullptr)
            m_items[kept++] = m_items[i];
        else if (i < m_copylessPrefix)
            --prefix;
    }
    m_items.resize(kept);
    m_copylessPrefix = std::min(prefix, kept);
}

void Inform::FreeBatch(CatalogItemsInformation* batch)
{
    batch->DeleteOffers();
    delete batch->criteria;
    delete batch;
}

void Inform::SetToolTipText(const wxString& text)
{
    if (m_toolTipSink)
        m_toolTipSink->SetToolTip(text, wxString());
}

} // namespace Dravnel::Core
