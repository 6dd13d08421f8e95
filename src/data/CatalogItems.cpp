#include "data/CatalogItems.h"

#include "data/CatalogItem.h"
#include "data/ExchangeRateInfo.h"

#include <algorithm>
#include <numeric>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <wx/intl.h>
#include <wx/log.h>

namespace Dravnel::Core
{

wxArrayString CatalogItems::m_columnName;
ArrayGroupInfo CatalogItems::m_pricesGroupInfo{true};
ArrayGroupInfo CatalogItems::m_kmsGroupInfo{true};
ArrayGroupInfo CatalogItems::m_yearGroupInfo{true};

namespace
{

const CatalogItem* Offer(const ItemDataBase* item) { return static_cast<const CatalogItem*>(item); }

/// The value of a text column; empty for other columns.
const wxString& TextOf(const CatalogItem* offer, CatalogItems::SORT_BY column)
{
    static const wxString none;
    switch (column)
    {
    case CatalogItems::SORT_CATEGORY:
        return offer->GetCategory();
    case CatalogItems::SORT_MARK:
        return offer->GetMark();
    case CatalogItems::SORT_MODEL:
        return offer->GetModel();
    case CatalogItems::SORT_ZIP_CODE:
        return offer->GetZipCode();
    default:
        return none;
    }
}

template <typename T> void AddBounded(ArrayGroupInfo& infos, T left, T right, const wxString& title)
{
    auto* info = new GroupInfo();
    info->SetInterval(left, right);
    info->SetTitle(title);
    infos.Add(info);
}

template <typename T> void AddLess(ArrayGroupInfo& infos, T left, const wxString& title)
{
    auto* info = new GroupInfo();
    info->SetToCheckLess(left);
    info->SetTitle(title);
    infos.Add(info);
}

template <typename T> void AddGreater(ArrayGroupInfo& infos, T right, const wxString& title)
{
    auto* info = new GroupInfo();
    info->SetToCheckGreater(right);
    info->SetTitle(title);
    infos.Add(info);
}

void CreatePricesGroupInfo(ArrayGroupInfo& infos)
{
    AddLess(infos, 1500.0, _("Popular (Less 1500)"));
    AddBounded(infos, 1500.0, 5000.0, _("Middle (1500 - 5000)"));
    AddBounded(infos, 5000.0, 15000.0, "(5000 - 15000)");
    AddBounded(infos, 15000.0, 25000.0, "(15000 - 25000)");
    AddBounded(infos, 25000.0, 50000.0, "(25000 - 50000)");
    AddGreater(infos, 50000.0, _("Expensive ( > 50000)"));
}

void CreateKmsGroupInfo(ArrayGroupInfo& infos)
{
    AddLess<size_t>(infos, 1000, "( <= 1000)");
    AddBounded<size_t>(infos, 1000, 30000, "(1000 - 30000)");
    AddBounded<size_t>(infos, 30000, 70000, "(30000 - 70000)");
    AddBounded<size_t>(infos, 70000, 100000, "(70000 - 100000)");
    AddBounded<size_t>(infos, 100000, 200000, "(100000 - 200000)");
    AddGreater<size_t>(infos, 200000, "( > 200000)");
}

/// December of the year, as a first-registration short date.
int December(int year) { return year * 16 + 12; }

} // namespace

CatalogItems::CatalogItems() : m_rates(ExchangeRateInfo::GetInstance()) { CreateGroupsInfo(); }

double CatalogItems::SystemPrice(const CatalogItem* offer) const
{
    const int system = m_rates->GetSystemCurrency();
    const int currency = offer->GetCurrencyId();
    if (currency == system)
        return offer->GetPrice();
    // A currency without a rate counts as the system's, as in the price sort's statement.
    return m_rates->CanConvert(currency, system) ? offer->GetPrice() * m_rates->GetRate(currency, system)
                                                 : offer->GetPrice();
}

int CatalogItems::CompareGroupAndItem(const GroupInfo* info, const ItemDataBase* item) const
{
    const CatalogItem* offer = Offer(item);
    switch (m_sortBy)
    {
    case SORT_DATE:
        return info->Compare(offer->GetDateCreated());
    case SORT_CATEGORY:
    case SORT_MARK:
    case SORT_MODEL:
    case SORT_ZIP_CODE:
        return info->Compare(TextOf(offer, m_sortBy));
    case SORT_PRICE:
        return info->Compare(SystemPrice(offer));
    case SORT_YEAR:
        return info->Compare(offer->GetManufactureDate());
    case SORT_MILEAGE:
        return info->Compare(static_cast<size_t>(offer->GetMileage()));
    default:
        return 1;
    }
}

int CatalogItems::CompareItems(const ItemDataBase* first, const ItemDataBase* second) const
{
    const CatalogItem* a = Offer(first);
    const CatalogItem* b = Offer(second);
    switch (m_sortBy)
    {
    case SORT_DATE:
        return GroupInfo::Compare(a->GetDateCreated(), b->GetDateCreated());
    case SORT_CATEGORY:
    case SORT_MARK:
    case SORT_MODEL:
    case SORT_ZIP_CODE:
        return GroupInfo::Compare(TextOf(a, m_sortBy), TextOf(b, m_sortBy));
    case SORT_PRICE:
        return GroupInfo::Compare(SystemPrice(a), SystemPrice(b));
    case SORT_YEAR:
        return GroupInfo::Compare(a->GetManufactureDate(), b->GetManufactureDate());
    case SORT_MILEAGE:
        return GroupInfo::Compare(static_cast<size_t>(a->GetMileage()), static_cast<size_t>(b->GetMileage()));
    default:
    {
        // Without a sort column the list holds the newest offers first, in either direction,
        // as the database reads it: by publication, then by the order they were stored in.
        int result = GroupInfo::Compare(a->GetDateCreated(), b->GetDateCreated());
        if (result == 0)
            result = GroupInfo::Compare(a->GetId(), b->GetId());
        return GetSortedAscending() ? -result : result;
    }
    }
}

int CatalogItems::CompareGroup(const GroupInfo* first, const GroupInfo* second) const
{
    switch (m_sortBy)
    {
    case SORT_DATE:
        return first->Compare(second, GroupInfo::VALUE_DATETIME);
    case SORT_CATEGORY:
    case SORT_MARK:
    case SORT_MODEL:
    case SORT_ZIP_CODE:
        return first->Compare(second, GroupInfo::VALUE_STRING);
    case SORT_PRICE:
        return first->Compare(second, GroupInfo::VALUE_DOUBLE);
    case SORT_YEAR:
        return first->Compare(second, GroupInfo::VALUE_INT32);
    case SORT_MILEAGE:
        return first->Compare(second, GroupInfo::VALUE_UINT64);
    default:
        return 1;
    }
}

void CatalogItems::CreateGroupsInfo()
{
    if (m_columnName.IsEmpty())
    {
        m_columnName.Add(_("Date"));
        m_columnName.Add(_("Category"));
        m_columnName.Add(_("Mark"));
        m_columnName.Add(_("Model"));
        m_columnName.Add(_("Price"));
        m_columnName.Add(_("Year"));
        m_columnName.Add(_("Mileage"));
        m_columnName.Add(_("Zip code"));
    }
    if (GetDatesGroupInfo().IsEmpty())
        CreateDateTimeGroupInfo();
    if (m_pricesGroupInfo.IsEmpty())
        CreatePricesGroupInfo(m_pricesGroupInfo);
    if (m_kmsGroupInfo.IsEmpty())
        CreateKmsGroupInfo(m_kmsGroupInfo);
    if (m_yearGroupInfo.IsEmpty())
        CreateYearGroupInfo(m_yearGroupInfo, GetToday().GetYear());
}

void CatalogItems::CreateYearGroupInfo(ArrayGroupInfo& infos, int year)
{
    AddLess(infos, December(year - 51), wxString::Format("( <= %d)", year - 51));
    AddBounded(infos, December(year - 51), December(year - 21), wxString::Format("(%d - %d)", year - 50, year - 21));
    AddBounded(infos, December(year - 21), December(year - 11), wxString::Format("(%d - %d)", year - 20, year - 11));
    AddBounded(infos, December(year - 11), December(year - 6), wxString::Format("(%d - %d)", year - 10, year - 6));
    AddBounded(infos, December(year - 6), December(year - 1), wxString::Format("(%d - %d)", year - 5, year - 1));
    AddGreater(infos, December(year - 1), wxString::Format("%d", year));
}

ArrayGroupInfo* CatalogItems::GetCurrentGroupInfo()
{
    switch (m_sortBy)
    {
    case SORT_NONE:
        return nullptr;
    case SORT_DATE:
    {
        // The "Today" definition is second to last; a list reloaded on a new day takes
        // definitions rebuilt for it, while the old ones stay alive for other lists.
        ArrayGroupInfo& dates = GetDatesGroupInfo();
        if (dates.GetCount() < 2 || dates[dates.GetCount() - 2]->GetLeftSideDateTime() != GetToday())
            CreateDateTimeGroupInfo();
        return &dates;
    }
    case SORT_PRICE:
        return &m_pricesGroupInfo;
    case SORT_YEAR:
        return &m_yearGroupInfo;
    case SORT_MILEAGE:
        return &m_kmsGroupInfo;
    default:
        // A column outside the table compares as 1 everywhere: the list stays flat.
        return IsKnownColumn() ? &m_stringGroupInfo : nullptr;
    }
}

GroupInfo* CatalogItems::CreateStrinGroupInfo(const ItemDataBase* item)
{
    auto* info = new GroupInfo();
    switch (m_sortBy)
    {
    case SORT_CATEGORY:
    case SORT_MARK:
    case SORT_MODEL:
    case SORT_ZIP_CODE:
    {
        const wxString& text = TextOf(Offer(item), m_sortBy);
        info->SetInterval(text);
        info->SetTitle(text);
        break;
    }
    default:
        break;
    }
    return info;
}

wxString CatalogItems::GetCurrentColumnName() const
{
    return GetColumnName(m_sortBy == SORT_NONE ? 0 : static_cast<size_t>(m_sortBy));
}

void CatalogItems::SetSortedBy(SORT_BY sortBy)
{
    m_sortBy = sortBy;
    m_currentGroupInfo = GetCurrentGroupInfo();
    InitIndexInGroupInfo();
}

std::unique_ptr<CatalogItems> CatalogItems::MakeEmptyLike() const
{
    auto list = std::make_unique<CatalogItems>();
    list->SetSortedBy(m_sortBy);
    list->SetSortedAscending(m_ascending);
    list->ClearAll();
    list->m_filter = m_filter;
    list->m_search = m_search;
    list->m_searchRequest = m_searchRequest;
    list->PinDefinitions();
    return list;
}

void CatalogItems::Resort(SORT_BY sortBy, bool ascending)
{
    std::vector<CatalogItem*> offers;
    {
        const std::vector<ItemDataBase*> items = TakeItems();
        offers.reserve(items.size());
        for (ItemDataBase* item : items)
            offers.push_back(static_cast<CatalogItem*>(item));
    }
    SetSortedBy(sortBy);
    SetSortedAscending(ascending);
    m_stringGroupInfo.SetSorted(ascending);
    // The statement orders equal values by id; the sorts below keep the order they are given.
    const bool newestFirst = !IsKnownColumn() || sortBy == SORT_NONE;
    if (newestFirst)
        // The statement's order without a column: newest publication first, then newest id.
        std::sort(offers.begin(), offers.end(),
                  [](const CatalogItem* first, const CatalogItem* second)
                  {
                      if (first->GetDateCreated() != second->GetDateCreated())
                          return first->GetDateCreated() > second->GetDateCreated();
                      return first->GetId() > second->GetId();
                  });
    else
        std::sort(offers.begin(), offers.end(),
                  [](const CatalogItem* first, const CatalogItem* second) { return first->GetId() < second->GetId(); });
    AddSorted(offers);
}

template <typename Key, typename KeyOf>
void CatalogItems::AppendByKey(const std::vector<CatalogItem*>& offers, KeyOf keyOf)
{
    // The values and ids sit next to their offers in one array, read in the offers' own
    // order: sorting and appending touch no offer, which in a long list would be a miss
    // of the processor's cache for nearly every row.
    struct Keyed
    {
        Key key;
        size_t id;
        CatalogItem* offer;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(offers.size());
    for (CatalogItem* offer : offers)
        keyed.push_back({keyOf(offer), offer->GetId(), offer});
    const int direction = m_ascending ? 1 : -1;
    std::stable_sort(keyed.begin(), keyed.end(),
                     [direction](const Keyed& first, const Keyed& second)
                     { return direction * GroupInfo::Compare(first.key, second.key) > 0; });
    ReserveMore(keyed.size());
    for (const Keyed& row : keyed)
        Append(row.offer, row.id, [&value = row.key](const GroupInfo* info) { return info->Compare(value) == 0; });
}

void CatalogItems::AppendByText(const std::vector<CatalogItem*>& offers)
{
    // Many offers share a text (a mark, a model): each distinct text is ranked once among
    // the others, by the ordinal comparison of the text definitions, and the offers are
    // placed by rank, so no two offers' texts are ever compared.
    const auto view = [](const wxString& text) { return std::wstring_view(text.wc_str(), text.length()); };
    std::unordered_map<std::wstring_view, size_t> distinct;
    std::vector<size_t> firstRank;
    firstRank.reserve(offers.size());
    for (const CatalogItem* offer : offers)
        firstRank.push_back(distinct.try_emplace(view(TextOf(offer, m_sortBy)), distinct.size()).first->second);

    std::vector<std::wstring_view> texts(distinct.size());
    for (const auto& [text, index] : distinct)
        texts[index] = text;
    std::vector<size_t> byText(texts.size());
    std::iota(byText.begin(), byText.end(), size_t{0});
    std::sort(byText.begin(), byText.end(), [&](size_t first, size_t second) { return texts[first] < texts[second]; });
    std::vector<size_t> rank(texts.size());
    for (size_t position = 0; position < byText.size(); ++position)
        rank[byText[position]] = m_ascending ? position : byText.size() - 1 - position;

    // Counting sort by rank keeps offers of one text in their given order.
    std::vector<size_t> start(texts.size() + 1, 0);
    for (size_t index : firstRank)
        ++start[rank[index] + 1];
    std::partial_sum(start.begin(), start.end(), start.begin());
    std::vector<CatalogItem*> sorted(offers.size());
    for (size_t i = 0; i < offers.size(); ++i)
        sorted[start[rank[firstRank[i]]]++] = offers[i];
    ReserveMore(sorted.size());
    for (CatalogItem* offer : sorted)
    {
        const wxString& text = TextOf(offer, m_sortBy);
        Append(offer, offer->GetId(), [&text](const GroupInfo* info) { return info->Compare(text) == 0; });
    }
}

void CatalogItems::AddSorted(const std::vector<CatalogItem*>& offers)
{
    if (!IsEmpty())
    {
        for (CatalogItem* offer : offers)
            Insert(offer);
        return;
    }
    switch (m_sortBy)
    {
    case SORT_DATE:
        AppendByKey<wxDateTime>(offers, [](const CatalogItem* offer) { return offer->GetDateCreated(); });
        break;
    case SORT_CATEGORY:
    case SORT_MARK:
    case SORT_MODEL:
    case SORT_ZIP_CODE:
        AppendByText(offers);
        break;
    case SORT_PRICE:
        AppendByKey<double>(offers, [this](const CatalogItem* offer) { return SystemPrice(offer); });
        break;
    case SORT_YEAR:
        AppendByKey<int>(offers, [](const CatalogItem* offer) { return offer->GetManufactureDate(); });
        break;
    case SORT_MILEAGE:
        AppendByKey<size_t>(offers, [](const CatalogItem* offer) { return static_cast<size_t>(offer->GetMileage()); });
        break;
    default:
        // Unsorted: the offers come newest first, as the database reads them, and keep that order.
        for (CatalogItem* offer : offers)
            Add(offer);
        break;
    }
}

CatalogItem* CatalogItems::Find(size_t id) const
{
    ItemDataBase* item = m_itemsById.FindById(id);
    return item ? item->GetCatalogItem() : nullptr;
}

CatalogItem* CatalogItems::FindInCache(size_t id)
{
    wxCriticalSectionLocker lock(m_cacheLock);
    const auto found = m_cacheById.find(id);
    if (found == m_cacheById.end())
        return nullptr;
    if (found->second->GetId() == id)
        return found->second->GetCatalogItem();
    // The item's id changed while it waited: the walk gives the first one that has it now.
    for (size_t i = 0; i < m_cache.GetCount(); ++i)
        if (m_cache[i]->GetId() == id)
            return m_cache[i]->GetCatalogItem();
    return nullptr;
}

bool CatalogItems::RowHolds(size_t row, size_t id) const
{
    if (row >= GetCount())
        return false;
    const ItemOrGroupData* data = Item(row);
    return !data->IsGroup() && data->GetItem() && data->GetItem()->GetId() == id;
}

bool CatalogItems::WalkForPosition(size_t id, size_t& visible) const
{
    visible = 0;
    for (size_t row = 0; row < GetCount(); ++visible)
    {
        const ItemOrGroupData* data = Item(row);
        if (data->IsGroup())
        {
            const GroupData* group = data->GetGroup();
            row += group->IsOpen() ? 1 : 1 + group->GetItemsCount();
            continue;
        }
        if (data->GetItem() && data->GetItem()->GetId() == id)
            return true;
        ++row;
    }
    return false;
}

size_t CatalogItems::GetItemPosition(const CatalogItem* offer) const
{
    if (offer)
    {
        const size_t id = offer->GetId();
        size_t visible = 0;
        for (size_t row = FindRecordedId(id, 0); row < GetCount(); row = FindRecordedId(id, row + 1))
        {
            if (!RowHolds(row, id))
                break; // renumbered or swapped since it was listed
            // A row hidden in a closed group does not count: a later one may show.
            if (FullToVisible(row, visible))
                return visible;
        }
        // Nothing shows under the recorded ids; an item renumbered to this id since it was
        // listed is only found by looking at every row, as it always was.
        if (WalkForPosition(id, visible))
            return visible;
    }
    wxLogWarning("Cannot find catalog item on the List.");
    return 0;
}

wxString CatalogItems::GetColumnName(size_t index)
{
    return index < m_columnName.GetCount() ? m_columnName[index] : wxString();
}

} // namespace Dravnel::Core
