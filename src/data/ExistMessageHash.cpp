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

/// One page's entries: keys with equal texts may occur several times.
///
/// A page can hold a million keys, added in one go at start-up and then checked by every
/// worker. The entries lie in one array and their key texts in one buffer, in the order
/// they were added; an open-addressing table of slots (linear probing) has a slot per
/// distinct key, which keeps the low half of the key's hash and the first of its entries
/// (the others follow in a list). Adding a key then touches one slot at a random place and
/// appends the rest, and checking an absent key mostly reads one slot and nothing else; a
/// table with a heap node per key touched three or four random places per key and
/// allocated twice, which made the time per key grow with the page. Changes run under the
/// index's lock (exclusive) or while no worker runs; look-ups only read.
class ExistMessageHash::PageKeys
{
public:
    /// Room for `count` entries of different keys without a rehash.
    void Reserve(size_t count)
    {
        if (count <= m_size)
            return;
        m_entries.reserve(std::min(count, MAX_ENTRIES));
        if (NeedsRoom(count))
            Rehash(count);
    }
    size_t Size() const { return m_size; }
    bool Contains(std::string_view key) const { return FindSlot(key, Hash(key)) != NONE; }

    void Add(std::string_view key, uint64_t offerId) { Add(key, offerId, Hash(key)); }

    /// Adds the batch's keys a few at a time: the slots of a few keys are asked of memory
    /// before the first is needed, so that their fetches overlap instead of waiting one
    /// after another (in a table of a million keys nearly every slot is a cache miss).
    void AddAll(const KeyBatch& batch)
    {
        constexpr size_t AHEAD = 16;
        size_t hashes[AHEAD];
        size_t offset = 0;
        for (size_t first = 0; first < batch.keys.size(); first += AHEAD)
        {
            const size_t count = std::min(AHEAD, batch.keys.size() - first);
            // Grown first, so that the slots fetched are those the keys will use.
            if (NeedsRoom(m_keyCount + count))
                Rehash(m_keyCount + count);
            size_t ahead = offset;
            for (size_t i = 0; i < count; ++i)
            {
                const size_t length = batch.keys[first + i].first;
                hashes[i] = Hash(std::string_view(batch.texts).substr(ahead, length));
                __builtin_prefetch(&m_slots[hashes[i] & Mask()]);
                ahead += length;
            }
            for (size_t i = 0; i < count; ++i)
            {
                const auto& [length, offerId] = batch.keys[first + i];
                Add(std::string_view(batch.texts).substr(offset, length), offerId, hashes[i]);
                offset += length;
            }
        }
    }

    void Add(std::string_view key, uint64_t offerId, size_t hash)
    {
        if (m_entries.size() >= MAX_ENTRIES || key.size() > MAX_TEXT - m_texts.size())
        {
            wxLogError("The duplicate index cannot take more keys on one page (%zu keys, %zu bytes); the key "
                       "'%s' is not kept.",
                       m_size, m_texts.size(), wxString::FromUTF8(key.data(), key.size()));
            return;
        }
        size_t slot = FindSlot(key, hash);
        if (slot == NONE)
        {
            if (NeedsRoom(m_keyCount + 1))
                Rehash(m_keyCount + 1);
            slot = FreeSlot(hash);
            m_slots[slot].hashLow = static_cast<uint32_t>(hash);
            ++m_keyCount;
        }
        const uint32_t entry = NewEntry(key, offerId);
        const uint32_t first = m_slots[slot].entry;
        m_entries[entry].nextSame = first;
        if (first != 0)
            m_entries[first - 1].previousSame = entry + 1;
        m_slots[slot].entry = entry + 1;
        ++m_size;
    }

    /// The oldest stored offer (the lowest id that is not a reservation) with the key; 0 when
    /// the key has none.
    uint64_t OldestId(std::string_view key) const
    {
        const size_t slot = FindSlot(key, Hash(key));
        uint64_t oldest = 0;
        if (slot == NONE)
            return oldest;
        for (uint32_t entry = m_slots[slot].entry; entry != 0; entry = m_entries[entry - 1].nextSame)
        {
            const uint64_t id = m_entries[entry - 1].offerId;
            if (id != 0 && (oldest == 0 || id < oldest))
                oldest = id;
        }
        return oldest;
    }

    /// Gives one reservation (id 0) of the key the id; false when the key has none.
    bool Confirm(std::string_view key, uint64_t offerId)
    {
        const size_t slot = FindSlot(key, Hash(key));
        if (slot == NONE)
            return false;
        for (uint32_t entry = m_slots[slot].entry; entry != 0; entry = m_entries[entry - 1].nextSame)
            if (m_entries[entry - 1].offerId == 0)
            {
                m_entries[entry - 1].offerId = offerId;
                return true;
            }
        return false;
    }

    /// Removes one entry of the key with the id, if any.
    void Remove(std::string_view key, uint64_t offerId)
    {
        const size_t slot = FindSlot(key, Hash(key));
        if (slot == NONE)
            return;
        for (uint32_t entry = m_slots[slot].entry; entry != 0; entry = m_entries[entry - 1].nextSame)
            if (m_entries[entry - 1].offerId == offerId)
            {
                Erase(entry - 1);
                return;
            }
    }

    /// Removes at most one entry per given id (an id given twice removes two) in one pass.
    /// Removal happens when offers leave the database, rarely and in batches, so the table
    /// is keyed for the frequent check by key, not by id.
    void RemoveIds(const ArraySizeT& offerIds)
    {
        std::unordered_map<uint64_t, size_t> pending;
        for (size_t id : offerIds)
            if (id != 0)
                ++pending[id];
        for (size_t entry = 0; entry < m_entries.size() && !pending.empty(); ++entry)
        {
            if (m_entries[entry].textOffset == FREE)
                continue;
            const auto wanted = pending.find(m_entries[entry].offerId);
            if (wanted == pending.end())
                continue;
            if (--wanted->second == 0)
                pending.erase(wanted);
            Erase(entry);
        }
    }

private:
    struct Entry
    {
        uint64_t offerId;
        /// FREE for an entry removed and not yet used again.
        uint32_t textOffset;
        uint32_t textSize;
        /// The next entry of the same key (of the free list when this one is free), plus
        /// one; 0 at the end.
        uint32_t nextSame;
        /// The entry before this one of the same key, plus one; 0 for the key's first.
        uint32_t previousSame;
    };
    struct Slot
    {
        /// The key's first entry plus one; 0 for a free slot.
        uint32_t entry;
        /// The low half of the key's hash: tells most other keys apart without reading an
        /// entry, and gives the slot's home position (the table has at most 2^32 slots).
        uint32_t hashLow;
    };

    static constexpr size_t NONE = static_cast<size_t>(-1);
    static constexpr uint32_t FREE = UINT32_MAX;
    /// Keeps the table within 2^32 slots at its fill of at most three quarters.
    static constexpr size_t MAX_ENTRIES = size_t(1) << 31;
    /// Texts are found by 32-bit offsets, FREE excepted.
    static constexpr size_t MAX_TEXT = UINT32_MAX - 1;

    static size_t Hash(std::string_view key) { return std::hash<std::string_view>()(key); }
    size_t Mask() const { return m_slots.size() - 1; }
    std::string_view Text(const Entry& entry) const { return {m_texts.data() + entry.textOffset, entry.textSize}; }
    bool NeedsRoom(size_t keys) const { return keys * 4 > m_slots.size() * 3; }

    /// A table of a power of two slots filled at most three quarters by `keys` keys. A
    /// slot's home needs only the low half of its hash, so no key is read again.
    void Rehash(size_t keys)
    {
        size_t size = 16;
        while (keys * 4 > size * 3)
            size *= 2;
        std::vector<Slot> old(size, Slot{0, 0});
        old.swap(m_slots);
        for (const Slot& slot : old)
            if (slot.entry != 0)
                m_slots[FreeSlot(slot.hashLow)] = slot;
    }

    size_t FreeSlot(size_t hash) const
    {
        size_t slot = hash & Mask();
        while (m_slots[slot].entry != 0)
            slot = (slot + 1) & Mask();
        return slot;
    }

    /// The key's slot; NONE when the page does not hold the key.
    size_t FindSlot(std::string_view key, size_t hash) const
    {
        if (m_slots.empty())
            return NONE;
        const auto hashLow = static_cast<uint32_t>(hash);
        for (size_t slot = hash & Mask();; slot = (slot + 1) & Mask())
        {
            const Slot& candidate = m_slots[slot];
            if (candidate.entry == 0)
                return NONE;
            if (candidate.hashLow == hashLow && Text(m_entries[candidate.entry - 1]) == key)
                return slot;
        }
    }

    /// An entry for the key, a free one when there is one; its text goes at the buffer's end.
    uint32_t NewEntry(std::string_view key, uint64_t offerId)
    {
        ReserveText(key.size());
        const Entry entry{offerId, static_cast<uint32_t>(m_texts.size()), static_cast<uint32_t>(key.size()), 0, 0};
        m_texts.append(key.data(), key.size());
        if (m_free == 0)
        {
            m_entries.push_back(entry);
            return static_cast<uint32_t>(m_entries.size() - 1);
        }
        const uint32_t reused = m_free - 1;
        m_free = m_entries[reused].nextSame;
        m_entries[reused] = entry;
        return reused;
    }

    /// Before the text buffer grows: when entries were reserved, room for as many texts of
    /// the average size so far, so that a large fill copies its texts once or twice rather
    /// than at every doubling.
    void ReserveText(size_t size)
    {
        if (m_texts.size() + size <= m_texts.capacity())
            return;
        const size_t average = (m_texts.size() + size) / (m_entries.size() + 1) + 1;
        const size_t expected = std::min(MAX_TEXT, average * m_entries.capacity() + average * m_entries.capacity() / 8);
        m_texts.reserve(std::max({expected, m_texts.size() + size, m_texts.capacity() * 2}));
    }

    /// Removes the entry; the key's slot goes with its last entry.
    void Erase(size_t entry)
    {
        const Entry& erased = m_entries[entry];
        if (erased.nextSame != 0)
            m_entries[erased.nextSame - 1].previousSame = erased.previousSame;
        if (erased.previousSame != 0)
            m_entries[erased.previousSame - 1].nextSame = erased.nextSame;
        else
        {
            const std::string_view key = Text(erased);
            const size_t slot = FindSlot(key, Hash(key));
            m_slots[slot].entry = erased.nextSame;
            if (erased.nextSame == 0)
            {
                FreeSlotAt(slot);
                --m_keyCount;
            }
        }
        m_deadText += m_entries[entry].textSize;
        m_entries[entry].textOffset = FREE;
        m_entries[entry].nextSame = m_free;
        m_free = static_cast<uint32_t>(entry + 1);
        --m_size;
        if (m_size == 0)
        {
            // Nothing left: the entries and texts start again from empty.
            m_entries.clear();
            m_texts.clear();
            m_free = 0;
            m_deadText = 0;
        }
        // Removed keys' texts stay in the buffer until they are half of it.
        else if (m_deadText > 4096 && m_deadText * 2 > m_texts.size())
            CompactTexts();
    }

    /// Empties the slot; slots after it that could not sit at their home move back, so
    /// that every probe still reaches its key before a free slot.
    void FreeSlotAt(size_t slot)
    {
        size_t hole = slot;
        for (size_t next = (slot + 1) & Mask(); m_slots[next].entry != 0; next = (next + 1) & Mask())
        {
            const size_t home = m_slots[next].hashLow & Mask();
            if (((next - home) & Mask()) >= ((next - hole) & Mask()))
            {
                m_slots[hole] = m_slots[next];
                hole = next;
            }
        }
        m_slots[hole] = Slot{0, 0};
    }

    void CompactTexts()
    {
        std::string texts;
        texts.reserve(m_texts.size() - m_deadText);
        for (Entry& entry : m_entries)
        {
            if (entry.textOffset == FREE)
                continue;
            const size_t offset = texts.size();
            texts.append(Text(entry));
            entry.textOffset = static_cast<uint32_t>(offset);
        }
        m_texts.swap(texts);
        m_deadText = 0;
    }

    std::vector<Entry> m_entries;
    /// A power of two in size, or empty.
    std::vector<Slot> m_slots;
    std::string m_texts;
    /// Live entries, and distinct keys (used slots).
    size_t m_size = 0;
    size_t m_keyCount = 0;
    /// The first free entry plus one; 0 when none.
    uint32_t m_free = 0;
    /// Bytes of m_texts that belong to removed entries.
    size_t m_deadText = 0;
};

ExistMessageHash::ExistMessageHash() = default;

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

void ExistMessageHash::InitHash(size_t pageId, size_t expectedKeys) { PageRecord(pageId).Reserve(expectedKeys); }

void ExistMessageHash::AddToHashNoCriticalSection(size_t pageId, const wxString& key, uint64_t offerId)
{
    AddKeyNoCriticalSection(pageId, ToKey(key), offerId);
}

void ExistMessageHash::AddKeyNoCriticalSection(size_t pageId, std::string_view key, uint64_t offerId)
{
    PageRecord(pageId).Add(key, offerId);
    NoteId(offerId);
}

void ExistMessageHash::AddKeysNoCriticalSection(size_t pageId, const KeyBatch& keys)
{
    PageRecord(pageId).AddAll(keys);
    for (const auto& entry : keys.keys)
        NoteId(entry.second);
}

void ExistMessageHash::NoteId(uint64_t offerId)
{
    uint64_t newest = m_newestId.load();
    while (offerId > newest && !m_newestId.compare_exchange_weak(newest, offerId))
    {
    }
}

void ExistMessageHash::AddToHash(size_t pageId, const wxString& key, uint64_t offerId)
{
    const std::string text = ToKey(key);
    WriteLock lock(m_lock);
    AddKeyNoCriticalSection(pageId, text, offerId);
}

bool ExistMessageHash::IsExist(size_t pageId, const wxString& key) const { return IsExistKey(pageId, ToKey(key)); }

bool ExistMessageHash::IsExistKey(size_t pageId, std::string_view key) const
{
    ReadLock lock(m_lock);
    const PageKeys* keys = FindPage(pageId);
    return keys && keys->Contains(key);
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
    if (!keys || !keys->Contains(key))
        return false;
    wxLogMessage("We found identical catalog for key:'%s'", wxString::FromUTF8(key.data(), key.size()));
    return true;
}

bool ExistMessageHash::ReserveKey(const WebPage* page, const CatalogItem* item, wxString& key)
{
    uint64_t knownId = 0;
    return ReserveKey(page, item, key, knownId);
}

bool ExistMessageHash::ReserveKey(const WebPage* page, const CatalogItem* item, wxString& key, uint64_t& knownId)
{
    std::string text;
    {
        ReadLock lock(m_lock);
        text = BuildKey(page, item);
    }
    key = wxString::FromUTF8(text.data(), text.size());
    knownId = 0;
    {
        WriteLock lock(m_lock);
        PageKeys& keys = PageRecord(page->GetId());
        if (!keys.Contains(text))
        {
            keys.Add(text, 0);
            return true;
        }
        knownId = keys.OldestId(text);
    }
    wxLogMessage("We found identical catalog for key:'%s'", key);
    return false;
}

bool ExistMessageHash::ReserveKey(size_t pageId, const wxString& key) { return ReserveText(pageId, ToKey(key)); }

bool ExistMessageHash::ReserveText(size_t pageId, std::string_view key)
{
    WriteLock lock(m_lock);
    PageKeys& keys = PageRecord(pageId);
    if (keys.Contains(key))
        return false;
    keys.Add(key, 0);
    return true;
}

void ExistMessageHash::ConfirmKey(size_t pageId, const wxString& key, uint64_t offerId)
{
    const std::string text = ToKey(key);
    WriteLock lock(m_lock);
    PageKeys& keys = PageRecord(pageId);
    if (!keys.Confirm(text, offerId))
        keys.Add(text, offerId);
    NoteId(offerId);
}

void ExistMessageHash::ReleaseKey(size_t pageId, const wxString& key)
{
    const std::string text = ToKey(key);
    WriteLock lock(m_lock);
    const auto found = m_pages.find(pageId);
    if (found == m_pages.end())
        return;
    found->second->Remove(text, 0);
}

void ExistMessageHash::RemoveFromHash(const ArraySizeT& offerIds)
{
    if (offerIds.IsEmpty())
        return;
    WriteLock lock(m_lock);
    for (auto& page : m_pages)
        page.second->RemoveIds(offerIds);
}

void ExistMessageHash::RemoveFromHash(size_t pageId, const ArraySizeT& offerIds)
{
    if (offerIds.IsEmpty())
        return;
    WriteLock lock(m_lock);
    const auto found = m_pages.find(pageId);
    if (found != m_pages.end())
        found->second->RemoveIds(offerIds);
}

void ExistMessageHash::Clear()
{
    WriteLock lock(m_lock);
    m_pages.clear();
    m_uniqueParameters.clear();
    // The fill that follows gives the newest id of the database as it is now.
    m_newestId = 0;
}

size_t ExistMessageHash::GetCount(size_t pageId) const
{
    ReadLock lock(m_lock);
    const PageKeys* keys = FindPage(pageId);
    return keys ? keys->Size() : 0;
}

} // namespace Dravnel::Core
