#include "data/ExistMessageHash.h"

#include "data/CatalogIndexValue.h"
#include "data/CatalogItem.h"
#include "data/Parameter.h"
#include "data/Parameters.h"
#include "data/SearchCriteriaParameter.h"
#include "data/ShortIndexStruct.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "stringencoders/modp_numtoa.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <wx/log.h>
#include <wx/strconv.h>

namespace Dravnel::Core
{

static_assert(sizeof(long) >= sizeof(int64_t), "integer key parts keep their full width");

ExistMessageHash* ExistMessageHash::m_instance = nullptr;

namespace
{
using ReadLock = std::shared_lock<ReadMostlyLock>;
using WriteLock = std::unique_lock<ReadMostlyLock>;
using KeyParts = ExistMessageHash::KeyValues;

// Escaping works byte by byte on UTF-8: these bytes never occur inside a longer sequence.
const char PART_END = '|';
const char LIST_END = ';';
const char ESCAPE = '\\';

/// Adds the short-row column of a model type that has one, as the database load reads it
/// back: whole numbers except -1 (no value), the price as a real, texts even when empty.
void AddIndexMember(int type, const ShortIndexStruct& index, KeyParts& parts)
{
    switch (type)
    {
    case Parameter::CMT_VARIANT:
        parts.texts.push_back(ExistMessageHash::ToKey(index.indxMODELVARIANT));
        return;
    case Parameter::CMT_VIN_CODE:
        parts.texts.push_back(ExistMessageHash::ToKey(index.indxVIN));
        return;
    case Parameter::CMT_COUNTRY:
        parts.texts.push_back(ExistMessageHash::ToKey(index.indxCOUNTRY));
        return;
    case Parameter::CMT_ZIP_CODE:
        parts.texts.push_back(ExistMessageHash::ToKey(index.indxZIP));
        return;
    case Parameter::CMT_PRICE:
        parts.doubles.push_back(index.indxPRICE);
        return;
    default:
        break;
    }
    int64_t value = -1;
    switch (type)
    {
    case Parameter::CMT_MARK:
        value = index.indxMARK;
        break;
    case Parameter::CMT_MODEL:
        value = index.indxMODEL;
        break;
    case Parameter::CMT_CATEGORY:
        value = index.indxCATEGORY;
        break;
    case Parameter::CMT_FIRST_REGISTRATION:
        value = index.indxMANUFACTUREDATE;
        break;
    case Parameter::CMT_MILEAGE:
        value = index.indxMILEAGE;
        break;
    case Parameter::CMT_POWER:
        value = index.indxPOWER;
        break;
    case Parameter::CMT_LIFTING_CAPACITY:
        value = index.indxLIFTINGCAPACITY;
        break;
    case Parameter::CMT_LIFTING_HEIGHT:
        value = index.indxLIFTINGHEIGHT;
        break;
    case Parameter::CMT_INSTALLATION_HEIGHT:
        value = index.indxINSTALLATIONHEIGHT;
        break;
    case Parameter::CMT_CURRENCY:
        value = index.indxCURRENCY;
        break;
    case Parameter::CMT_VAT:
        value = index.indxVAT;
        break;
    case Parameter::CMT_FUEL_TYPE:
        value = index.indxFUELTYPE;
        break;
    case Parameter::CMT_GEARBOX:
        value = index.indxGEARBOX;
        break;
    case Parameter::CMT_CUBIC_CAPACITY:
        value = index.indxCUBICCAPACITY;
        break;
    case Parameter::CMT_SELLER:
        value = index.indxSELLERTYPE;
        break;
    case Parameter::CMT_CLIMATE_CONTROL:
        value = index.indxCLIMATCONTROL;
        break;
    case Parameter::CMT_DOOR_COUNT:
        value = index.indxDOORCOUNT;
        break;
    case Parameter::CMT_SEAT_COUNT:
        value = index.indxSEATCOUNT;
        break;
    case Parameter::CMT_EMISSION_CLASS:
        value = index.indxEUROCLASS;
        break;
    case Parameter::CMT_EMISSIONS_STICKER:
        value = index.indxEMISSIONSSTICKER;
        break;
    case Parameter::CMT_AIRBAGS:
        value = index.indxAIRBAGS;
        break;
    default:
        break;
    }
    if (value != -1)
        parts.integers.push_back(static_cast<long>(value));
}

/// Adds the full-index rows of one parameter value as the database load reads them back:
/// a real number without fraction is stored (and read) as a whole number, and -1 is left
/// out like every whole number -1.
void AddIndexRows(const SearchCriteriaParameter& entry, KeyParts& parts)
{
    for (const CatalogIndexValue& row : CatalogIndexValue::FromEntry(entry))
    {
        switch (row.kind)
        {
        case CatalogIndexValue::VALUE_ID:
            parts.integers.push_back(static_cast<long>(row.valueId));
            break;
        case CatalogIndexValue::WHOLE:
            if (row.whole != -1)
                parts.integers.push_back(row.whole);
            break;
        case CatalogIndexValue::REAL:
        {
            double stored = 0.0;
            CatalogIndexValue::RealText(row.real).ToCDouble(&stored);
            if (stored == std::floor(stored) && std::fabs(stored) < 9.2e18)
            {
                if (static_cast<long>(stored) != -1)
                    parts.integers.push_back(static_cast<long>(stored));
            }
            else
                parts.doubles.push_back(stored);
            break;
        }
        case CatalogIndexValue::TEXT:
            parts.texts.push_back(ExistMessageHash::ToKey(row.text));
            break;
        }
    }
}

void Append(const KeyParts& from, KeyParts& to)
{
    to.integers.insert(to.integers.end(), from.integers.begin(), from.integers.end());
    to.doubles.insert(to.doubles.end(), from.doubles.begin(), from.doubles.end());
    to.texts.insert(to.texts.end(), from.texts.begin(), from.texts.end());
}
} // namespace

ExistMessageHash::~ExistMessageHash()
{
    if (m_instance == this)
        m_instance = nullptr;
}

ExistMessageHash* ExistMessageHash::GetInstance()
{
    if (!m_instance)
        m_instance = new ExistMessageHash();
    return m_instance;
}

void ExistMessageHash::Free() { delete m_instance; }

wxString ExistMessageHash::BuildKeyValue(const wxArrayLong& integers, const wxArrayDouble& doubles,
                                         const wxArrayString& texts)
{
    KeyParts parts;
    parts.integers.assign(integers.begin(), integers.end());
    parts.doubles.assign(doubles.begin(), doubles.end());
    for (const wxString& text : texts)
        parts.texts.push_back(ToKey(text));
    std::string key;
    BuildKeyText(parts, key);
    return wxString::FromUTF8(key.data(), key.size());
}

void ExistMessageHash::BuildKeyText(const KeyValues& values, std::string& key)
{
    key.clear();
    char number[64];
    for (long value : values.integers)
    {
        key.append(number, std::to_chars(number, number + sizeof(number), value).ptr);
        key += PART_END;
    }
    key += LIST_END;
    for (double value : values.doubles)
    {
        // As CatalogIndexValue::RealText writes a real number.
        modp_dtoa2(value, number, 2);
        key += number;
        key += PART_END;
    }
    key += LIST_END;
    for (const std::string& text : values.texts)
    {
        for (char c : text)
        {
            if (c == PART_END || c == LIST_END || c == ESCAPE)
                key += ESCAPE;
            key += c;
        }
        key += PART_END;
    }
}

std::string ExistMessageHash::ToKey(const wxString& key)
{
    // wxString's own UTF-8 conversion caches its result inside the string, which races when
    // several workers convert one shared key; convert from the wide characters instead.
    size_t length = 0;
    const wxCharBuffer utf8 = wxConvUTF8.cWC2MB(key.wc_str(), key.length(), &length);
    return std::string(utf8.data(), length);
}

std::string ExistMessageHash::BuildKey(const WebPage* page, const CatalogItem* item) const
{
    // The values come in the order the database load reads a stored offer's rows: the
    // short-row values of the identifying parameters in the site's order, then their
    // full-index rows; every whole number before every real before every text.
    const auto found = m_uniqueParameters.find(page->GetId());
    const std::vector<size_t>* filter = found == m_uniqueParameters.end() ? nullptr : &found->second;
    const ShortIndexStruct empty;
    const ShortIndexStruct& index = item->GetShortIndex() ? *item->GetShortIndex() : empty;
    KeyParts parts;
    // Full-index rows by parameter id: with several such parameters the load reads them in
    // id order (with one, the order makes no difference).
    std::map<size_t, KeyParts> rows;
    const WebSite* site = page->GetWebSite();
    std::string key;
    if (!site)
    {
        BuildKeyText(parts, key);
        return key;
    }
    const Parameters& parameters = site->GetParameters();
    for (size_t position = 0; position < parameters.GetCount(); ++position)
    {
        const Parameter* parameter = parameters[position];
        if (filter && std::find(filter->begin(), filter->end(), parameter->GetId()) == filter->end())
            continue;
        const Parameter::CarsModelType type = parameter->GetModelType();
        if (ShortIndexStruct::IsShortIndexType(type))
        {
            if (ShortIndexStruct::GetColumnName(type))
                AddIndexMember(type, index, parts);
            else
                parts.integers.push_back(static_cast<long>(index.indxChecks & CatalogItem::GetOptionMask(type)));
            continue;
        }
        for (const SearchCriteriaParameter* entry : *item->GetIndexs())
            if (entry->GetParameter() && entry->GetParameter()->GetId() == parameter->GetId())
                AddIndexRows(*entry, rows[parameter->GetId()]);
    }
    for (const auto& parameterRows : rows)
        Append(parameterRows.second, parts);
    BuildKeyText(parts, key);
    return key;
}

const ExistMessageHash::PageKeys* ExistMessageHash::FindPage(size_t pageId) const
{
    const auto found = m_pages.find(pageId);
    return found == m_pages.end() ? nullptr : found->second.get();
}

ExistMessageHash::PageKeys& ExistMessageHash::PageRecord(size_t pageId)
{
    std::unique_ptr<PageKeys>& keys = m_pages[pageId];
    if (!keys)
        keys = std::make_unique<PageKeys>();
    return *keys;
}

void ExistMessageHash::InitUniqueParameterHash(size_t pageId, const ArraySortedSizeT* parameterIds)
{
    if (parameterIds)
        m_uniqueParameters.emplace(pageId, std::vector<size_t>(parameterIds->begin(), parameterIds->end()));
}

void ExistMessageHash::InitHash(size_t pageId, size_t expectedKeys)
{
    PageKeys& keys = PageRecord(pageId);
    if (expectedKeys > keys.size())
        keys.reserve(expectedKeys);
}

void ExistMessageHash::AddToHashNoCriticalSection(size_t pageId, const wxString& key, uint64_t offerId)
{
    AddKeyNoCriticalSection(pageId, ToKey(key), offerId);
}

void ExistMessageHash::AddKeyNoCriticalSection(size_t pageId, std::string&& key, uint64_t offerId)
{
    PageRecord(pageId).emplace(std::move(key), offerId);
}

void ExistMessageHash::AddToHash(size_t pageId, const wxString& key, uint64_t offerId)
{
    std::string text = ToKey(key);
    WriteLock lock(m_lock);
    AddKeyNoCriticalSection(pageId, std::move(text), offerId);
}

bool ExistMessageHash::IsExist(size_t pageId, const wxString& key) const { return IsExistKey(pageId, ToKey(key)); }

bool ExistMessageHash::IsExistKey(size_t pageId, const std::string& key) const
{
    ReadLock lock(m_lock);
    const PageKeys* keys = FindPage(pageId);
    return keys && keys->find(key) != keys->end();
}

bool ExistMessageHash::InNecessaryFillHash(size_t pageId) const
{
    ReadLock lock(m_lock);
    return FindPage(pageId) == nullptr;
}

wxString ExistMessageHash::FillKeyValue(const WebPage* page, const CatalogItem* item) const
{
    std::string key;
    {
        ReadLock lock(m_lock);
        key = BuildKey(page, item);
    }
    return wxString::FromUTF8(key.data(), key.size());
}

bool ExistMessageHash::IsExistInHash(const WebPage* page, const CatalogItem* item) const
{
    ReadLock lock(m_lock);
    const std::string key = BuildKey(page, item);
    const PageKeys* keys = FindPage(page->GetId());
    if (!keys || keys->find(key) == keys->end())
        return false;
    wxLogMessage("We found identical catalog for key:'%s'", wxString::FromUTF8(key.data(), key.size()));
    return true;
}

bool ExistMessageHash::ReserveKey(const WebPage* page, const CatalogItem* item, wxString& key)
{
    std::string text;
    {
        ReadLock lock(m_lock);
        text = BuildKey(page, item);
    }
    key = wxString::FromUTF8(text.data(), text.size());
    if (ReserveText(page->GetId(), std::move(text)))
        return true;
    wxLogMessage("We found identical catalog for key:'%s'", key);
    return false;
}

bool ExistMessageHash::ReserveKey(size_t pageId, const wxString& key) { return ReserveText(pageId, ToKey(key)); }

bool ExistMessageHash::ReserveText(size_t pageId, std::string&& key)
{
    WriteLock lock(m_lock);
    PageKeys& keys = PageRecord(pageId);
    if (keys.find(key) != keys.end())
        return false;
    keys.emplace(std::move(key), 0);
    return true;
}

ExistMessageHash::PageKeys::iterator ExistMessageHash::FindEntry(PageKeys& keys, const std::string& key,
                                                                 uint64_t offerId)
{
    const auto range = keys.equal_range(key);
    for (auto entry = range.first; entry != range.second; ++entry)
        if (entry->second == offerId)
            return entry;
    return keys.end();
}

void ExistMessageHash::ConfirmKey(size_t pageId, const wxString& key, uint64_t offerId)
{
    std::string text = ToKey(key);
    WriteLock lock(m_lock);
    PageKeys& keys = PageRecord(pageId);
    const auto entry = FindEntry(keys, text, 0);
    if (entry != keys.end())
        entry->second = offerId;
    else
        keys.emplace(std::move(text), offerId);
}

void ExistMessageHash::ReleaseKey(size_t pageId, const wxString& key)
{
    const std::string text = ToKey(key);
    WriteLock lock(m_lock);
    const auto found = m_pages.find(pageId);
    if (found == m_pages.end())
        return;
    const auto entry = FindEntry(*found->second, text, 0);
    if (entry != found->second->end())
        found->second->erase(entry);
}

void ExistMessageHash::RemoveIds(PageKeys& keys, const ArraySizeT& offerIds)
{
    // One pass over the page, removing at most one entry per given id (an id given twice
    // removes two). Removal happens when offers leave the database, rarely and in batches,
    // so the page's table is keyed for the frequent check by key, not by id.
    std::unordered_map<uint64_t, size_t> pending;
    for (size_t id : offerIds)
        if (id != 0)
            ++pending[id];
    for (auto entry = keys.begin(); entry != keys.end() && !pending.empty();)
    {
        const auto wanted = pending.find(entry->second);
        if (wanted == pending.end())
        {
            ++entry;
            continue;
        }
        if (--wanted->second == 0)
            pending.erase(wanted);
        entry = keys.erase(entry);
    }
}

void ExistMessageHash::RemoveFromHash(const ArraySizeT& offerIds)
{
    if (offerIds.IsEmpty())
        return;
    WriteLock lock(m_lock);
    for (auto& page : m_pages)
        RemoveIds(*page.second, offerIds);
}

void ExistMessageHash::RemoveFromHash(size_t pageId, const ArraySizeT& offerIds)
{
    if (offerIds.IsEmpty())
        return;
    WriteLock lock(m_lock);
    const auto found = m_pages.find(pageId);
    if (found != m_pages.end())
        RemoveIds(*found->second, offerIds);
}

void ExistMessageHash::Clear()
{
    WriteLock lock(m_lock);
    m_pages.clear();
    m_uniqueParameters.clear();
}

size_t ExistMessageHash::GetCount(size_t pageId) const
{
    ReadLock lock(m_lock);
    const PageKeys* keys = FindPage(pageId);
    return keys ? keys->size() : 0;
}

} // namespace Dravnel::Core
