#include "data/Inform.h"

#include "data/ArrayCatalogs.h"
#include "data/ArraySizeT.h"
#include "data/CatalogItem.h"
#include "data/IInformer.h"
#include "data/IToolTipSink.h"
#include "data/SearchCriteria.h"

#include <algorithm>
#include <utility>
#include <vector>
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
    Add(batch);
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
    const int newest = static_cast<int>(GetCount()) - 1;
    bool result = false;
    switch (type)
    {
    case CLEAR_ALL:
        while (!IsEmpty())
            FreeAt(GetCount() - 1);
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
            while (found >= 0 && !(m_items[found]->GetKeptCount() > 0 && (*m_items[found]->items)[0] == item))
                --found;
            // Batches newer than the one just mailed still wait for their mail.
            result = newest >= 0 && found != newest;
            MarkBack(found, &CatalogItemsInformation::mailed);
        }
        break;
    }
    for (size_t i = GetCount(); i > 0; --i)
        if (m_items[i - 1]->shown && m_items[i - 1]->mailed)
            FreeAt(i - 1);
    return result;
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
            }
            else
                ++k;
        }
        if (m_items[i]->GetCount() == 0)
            FreeAt(i);
        else
            ++i;
    }
    BuildToolTipInfo();
}

void Inform::BuildToolTipInfo()
{
    wxCriticalSectionLocker locker(m_lock);
    int total = 0;
    for (const CatalogItemsInformation* batch : *this)
        total += static_cast<int>(batch->GetCount());
    SetToolTipText(wxString::Format(_("%d cars were found"), total));
}

void Inform::SetKeptOffersLimit(size_t limit)
{
    wxCriticalSectionLocker locker(m_lock);
    m_keptOffersLimit = limit;
    BoundKeptOffers();
}

size_t Inform::GetKeptOffers() const
{
    wxCriticalSectionLocker locker(m_lock);
    size_t kept = 0;
    for (const CatalogItemsInformation* batch : *this)
        kept += batch->GetKeptCount();
    return kept;
}

void Inform::BoundKeptOffers()
{
    size_t kept = GetKeptOffers();
    for (size_t i = 0; i < GetCount() && kept > m_keptOffersLimit; ++i)
    {
        CatalogItemsInformation* batch = m_items[i];
        kept -= batch->GetKeptCount();
        batch->freed += batch->GetKeptCount();
        batch->DeleteOffers();
    }
    // Batches without copies only count. One per request and state is enough for the
    // pop-up, the digest and the link click, so an older one is folded into a newer one
    // with the same request and flags. Removing any batch keeps the shown and the mailed
    // batches prefixes of the queue.
    struct Key
    {
        size_t criteria;
        bool shown;
        bool mailed;
        bool operator==(const Key& other) const
        {
            return criteria == other.criteria && shown == other.shown && mailed == other.mailed;
        }
    };
    std::vector<std::pair<Key, CatalogItemsInformation*>> newest;
    for (size_t i = GetCount(); i > 0; --i)
    {
        CatalogItemsInformation* batch = m_items[i - 1];
        if (batch->GetKeptCount() > 0)
            continue;
        const Key key{batch->criteria ? batch->criteria->GetId() : 0, batch->shown, batch->mailed};
        auto match =
            std::find_if(newest.begin(), newest.end(), [&key](const auto& entry) { return entry.first == key; });
        if (match == newest.end())
        {
            newest.emplace_back(key, batch);
            continue;
        }
        match->second->freed += batch->freed;
        FreeAt(i - 1);
    }
}

void Inform::MarkBack(int newest, bool CatalogItemsInformation::*flag)
{
    for (int i = newest; i >= 0 && !(m_items[i]->*flag); --i)
        m_items[i]->*flag = true;
}

void Inform::FreeAt(size_t position)
{
    FreeBatch(m_items[position]);
    RemoveAt(position);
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
