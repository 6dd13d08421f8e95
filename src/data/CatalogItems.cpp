#include "data/CatalogItems.h"

#include "data/CatalogItem.h"
#include "data/ExchangeRateInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <future>
#include <limits>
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

/// A time as milliseconds since 1970, an invalid one before every other, as the date column
/// orders them.
int64_t Milliseconds(const wxDateTime& time)
{
    return time.IsValid() ? time.GetValue().GetValue() : std::numeric_limits<int64_t>::min();
}

/// The time of Milliseconds' value.
wxDateTime DateOf(double milliseconds)
{
    const auto value = static_cast<int64_t>(milliseconds);
    return value == std::numeric_limits<int64_t>::min() ? wxDateTime() : wxDateTime(wxLongLong(value));
}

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
        const wxString& text = m_appendingText ? *m_appendingText : TextOf(Offer(item), m_sortBy);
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
    list->SetSummarize(GetSummarize());
    list->PinDefinitions();
    return list;
}

bool CatalogItems::Resort(SORT_BY sortBy, bool ascending, const std::function<bool()>& stop)
{
    SortKeys keys = GetSortKeys(sortBy, ascending);
    {
        // The offers stay where they are: the keys hold them meanwhile.
        const std::vector<ItemDataBase*> taken = TakeItems();
    }
    SetSortedBy(sortBy);
    SetSortedAscending(ascending);
    m_stringGroupInfo.SetSorted(ascending);
    return AppendSorted(std::move(keys), stop);
}

CatalogItems::SortKeys CatalogItems::GetSortKeys(SORT_BY sortBy, bool ascending) const
{
    SortKeys keys;
    keys.sortBy = sortBy;
    keys.ascending = ascending;
    keys.rows.reserve(m_itemsById.GetCount());
    AddSortKeys(keys, 0, GetCount());
    keys.factors.clear();
    return keys;
}

void CatalogItems::AddSortKeys(SortKeys& keys, size_t from, size_t to) const
{
    for (size_t i = from; i < to && i < GetCount(); ++i)
    {
        const ItemOrGroupData* row = Item(i);
        if (!row->IsGroup() && row->GetItem())
            AddKey(keys, static_cast<CatalogItem*>(row->GetItem()));
    }
}

void CatalogItems::AddKey(SortKeys& keys, CatalogItem* offer) const
{
    double value = 0.0;
    switch (keys.sortBy)
    {
    case SORT_PRICE:
    {
        // A few currencies among many offers: each one's factor is looked up once.
        const int currency = offer->GetCurrencyId();
        auto found = keys.factors.find(currency);
        if (found == keys.factors.end())
        {
            const int system = m_rates->GetSystemCurrency();
            const double factor = currency != system && m_rates->CanConvert(currency, system)
                                      ? m_rates->GetRate(currency, system)
                                      : std::numeric_limits<double>::quiet_NaN();
            found = keys.factors.emplace(currency, factor).first;
        }
        // As SystemPrice: a currency without a rate counts as the system's.
        value = std::isnan(found->second) ? offer->GetPrice() : offer->GetPrice() * found->second;
        break;
    }
    case SORT_YEAR:
        value = offer->GetManufactureDate();
        break;
    case SORT_MILEAGE:
        value = static_cast<double>(static_cast<size_t>(offer->GetMileage()));
        break;
    case SORT_CATEGORY:
    case SORT_MARK:
    case SORT_MODEL:
    case SORT_ZIP_CODE:
        keys.AddText(TextOf(offer, keys.sortBy));
        break;
    default:
        value = static_cast<double>(Milliseconds(offer->GetDateCreated()));
        break;
    }
    keys.rows.push_back({offer, offer->GetId(), value});
}

namespace
{

/// The statement's order of key rows: without a column newest first, then newest id; by a
/// column its value in the list's direction, equal values by ascending id.
class RowOrder
{
public:
    explicit RowOrder(const CatalogItems::SortKeys& keys)
        : m_newestFirst(keys.sortBy <= CatalogItems::SORT_NONE || keys.sortBy > CatalogItems::SORT_ZIP_CODE),
          m_direction(keys.ascending ? 1.0 : -1.0)
    {
    }
    bool operator()(const CatalogItems::SortKeys::Row& a, const CatalogItems::SortKeys::Row& b) const
    {
        if (m_newestFirst)
            return a.value != b.value ? a.value > b.value : a.id > b.id;
        if (a.value != b.value)
            return m_direction * a.value < m_direction * b.value;
        return a.id < b.id;
    }

private:
    bool m_newestFirst;
    double m_direction;
};

} // namespace

bool CatalogItems::SortsInRuns(const SortKeys& keys)
{
    return keys.tiesById && keys.textEnds.empty() && keys.sortBy != SORT_CATEGORY && keys.sortBy != SORT_MARK &&
           keys.sortBy != SORT_MODEL && keys.sortBy != SORT_ZIP_CODE;
}

void CatalogItems::SortRows(SortKeys& keys)
{
    std::sort(keys.rows.begin(), keys.rows.end(), RowOrder(keys));
    keys.rowsSorted = true;
}

CatalogItems::SortKeys CatalogItems::JoinRuns(std::vector<SortKeys> runs)
{
    SortKeys keys;
    if (runs.empty())
        return keys;
    keys.sortBy = runs.front().sortBy;
    keys.ascending = runs.front().ascending;
    keys.runs.reserve(runs.size());
    for (SortKeys& run : runs)
        if (!run.rows.empty())
            keys.runs.push_back(std::move(run.rows));
    keys.rowsSorted = true;
    return keys;
}

bool CatalogItems::FallsIn(const GroupInfo* info, const SortKeys::Row& row, const wxString* text) const
{
    switch (m_sortBy)
    {
    case SORT_DATE:
        return info->Compare(DateOf(row.value)) == 0;
    case SORT_PRICE:
        return info->Compare(row.value) == 0;
    case SORT_YEAR:
        return info->Compare(static_cast<int>(row.value)) == 0;
    case SORT_MILEAGE:
        return info->Compare(static_cast<size_t>(row.value)) == 0;
    case SORT_CATEGORY:
    case SORT_MARK:
    case SORT_MODEL:
    case SORT_ZIP_CODE:
        return text && info->Compare(*text) == 0;
    default:
        return Compare(row.offer);
    }
}

CatalogItems::SortKeys CatalogItems::SortOnThreads(SortKeys keys, size_t runs)
{
    // Fewer rows than this a run sort faster than a thread starts.
    constexpr size_t leastPerRun = 1 << 14;
    if (!SortsInRuns(keys) || runs < 2 || keys.rows.size() < 2 * leastPerRun)
        return keys;
    const size_t perRun = std::max(leastPerRun, (keys.rows.size() + runs - 1) / runs);
    std::vector<std::future<SortKeys>> sorting;
    for (size_t from = 0; from < keys.rows.size(); from += perRun)
    {
        SortKeys run;
        run.sortBy = keys.sortBy;
        run.ascending = keys.ascending;
        const auto begin = keys.rows.begin() + static_cast<std::ptrdiff_t>(from);
        run.rows.assign(begin, begin + static_cast<std::ptrdiff_t>(std::min(perRun, keys.rows.size() - from)));
        sorting.push_back(std::async(std::launch::async,
                                     [run = std::move(run)]() mutable
                                     {
                                         SortRows(run);
                                         return std::move(run);
                                     }));
    }
    std::vector<SortKeys::Row>().swap(keys.rows);
    std::vector<SortKeys> sorted;
    sorted.reserve(sorting.size());
    for (std::future<SortKeys>& run : sorting)
        sorted.push_back(run.get());
    return JoinRuns(std::move(sorted));
}

template <typename AppendRow, typename Stopped, typename GiveUp>
bool CatalogItems::AppendRuns(SortKeys& keys, const AppendRow& append, const Stopped& stopped, const GiveUp& giveUp)
{
    using Row = SortKeys::Row;
    std::vector<std::vector<Row>>& runs = keys.runs;
    size_t total = 0;
    for (const std::vector<Row>& run : runs)
        total += run.size();
    ReserveMore(total);
    // The runs are merged as their rows are appended, through a heap of the runs by their
    // next row: a merged copy of the rows would cost as much fresh memory again.
    const RowOrder before(keys);
    std::vector<size_t> next(runs.size(), 0);
    const auto later = [&](size_t a, size_t b) { return before(runs[b][next[b]], runs[a][next[a]]); };
    std::vector<size_t> heads(runs.size());
    std::iota(heads.begin(), heads.end(), size_t{0});
    std::make_heap(heads.begin(), heads.end(), later);
    constexpr size_t stopStep = 1 << 16;
    for (size_t n = 0; !heads.empty(); ++n)
    {
        if (n % stopStep == stopStep - 1 && stopped())
        {
            // The rows not appended yet, in any order.
            for (std::vector<Row>& run : runs)
                run.erase(run.begin(), run.begin() + static_cast<std::ptrdiff_t>(next[&run - runs.data()]));
            m_appendingText = nullptr;
            return giveUp(0);
        }
        std::pop_heap(heads.begin(), heads.end(), later);
        const size_t run = heads.back();
        append(runs[run][next[run]], nullptr);
        if (++next[run] < runs[run].size())
            std::push_heap(heads.begin(), heads.end(), later);
        else
            heads.pop_back();
    }
    m_appendingText = nullptr;
    return true;
}

bool CatalogItems::AppendSorted(SortKeys keys, const std::function<bool()>& stop)
{
    using Row = SortKeys::Row;
    std::vector<Row>& rows = keys.rows;
    const auto stopped = [&stop] { return stop && stop(); };
    // Stopped, the list takes every offer as a plain row, so that whoever frees it finds them.
    const auto giveUp = [this, &rows, &keys](size_t from)
    {
        for (size_t i = from; i < rows.size(); ++i)
            ArrayItemOrGroupData::Add(new ItemOrGroupData(rows[i].offer), rows[i].id);
        for (const std::vector<Row>& run : keys.runs)
            for (const Row& row : run)
                ArrayItemOrGroupData::Add(new ItemOrGroupData(row.offer), row.id);
        return false;
    };
    // The list comes with the keys' column and direction, its definitions taken where the
    // shared ones may be rebuilt (MakeEmptyLike, Resort).
    if (m_sortBy != keys.sortBy || m_ascending != keys.ascending)
    {
        SetSortedBy(keys.sortBy);
        SetSortedAscending(keys.ascending);
        m_stringGroupInfo.SetSorted(keys.ascending);
    }
    InitIndexInGroupInfo();
    const bool byText = !keys.textEnds.empty() && keys.textEnds.size() == rows.size();
    if (byText)
    {
        // Each distinct text is ranked once among the others, by the ordinal comparison of the
        // text definitions; the offers are sorted by rank.
        std::unordered_map<std::wstring_view, size_t> distinct;
        std::vector<size_t> first;
        first.reserve(rows.size());
        for (size_t row = 0; row < rows.size(); ++row)
            first.push_back(distinct.try_emplace(keys.Text(row), distinct.size()).first->second);
        std::vector<std::wstring_view> texts(distinct.size());
        for (const auto& [text, index] : distinct)
            texts[index] = text;
        std::vector<size_t> byRank(texts.size());
        std::iota(byRank.begin(), byRank.end(), size_t{0});
        std::sort(byRank.begin(), byRank.end(), [&](size_t a, size_t b) { return texts[a] < texts[b]; });
        std::vector<size_t> rank(texts.size());
        for (size_t position = 0; position < byRank.size(); ++position)
            rank[byRank[position]] = position;
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i].value = static_cast<double>(rank[first[i]]);
    }
    if (stopped())
        return giveUp(0);
    // The texts move with their rows: the sort orders positions.
    std::vector<uint32_t> order(rows.size());
    std::iota(order.begin(), order.end(), uint32_t{0});
    if (!keys.rowsSorted && !keys.tiesById)
    {
        const double direction = keys.ascending ? 1.0 : -1.0;
        std::stable_sort(order.begin(), order.end(),
                         [&rows, direction](uint32_t a, uint32_t b)
                         { return direction * rows[a].value < direction * rows[b].value; });
    }
    else if (!keys.rowsSorted)
    {
        const RowOrder before(keys);
        std::sort(order.begin(), order.end(),
                  [&rows, &before](uint32_t a, uint32_t b) { return before(rows[a], rows[b]); });
    }
    if (stopped())
        return giveUp(0);
    // Each call site appends through its own lambda: one appending lambda shared with the
    // merge of runs was compiled out of line and made a grouped sort by a text column half
    // as slow again (offer_list_bench).
    const auto append = [this](const Row& row, const wxString* text)
    {
        m_appendingText = text;
        Append(row.offer, row.id, [&](const GroupInfo* info) { return FallsIn(info, row, text); });
    };
    constexpr size_t stopStep = 1 << 16;
    if (!keys.runs.empty())
        return AppendRuns(keys, append, stopped, giveUp);
    ReserveMore(rows.size());
    wxString currentText;
    std::wstring_view textView;
    bool hasText = false;
    for (size_t n = 0; n < order.size(); ++n)
    {
        if (n % stopStep == stopStep - 1 && stopped())
        {
            // The rows not appended yet, in any order.
            std::vector<Row> rest;
            rest.reserve(order.size() - n);
            for (size_t k = n; k < order.size(); ++k)
                rest.push_back(rows[order[k]]);
            rows.swap(rest);
            m_appendingText = nullptr;
            return giveUp(0);
        }
        const Row& row = rows[order[n]];
        const wxString* text = nullptr;
        if (byText)
        {
            // The rows of one text come together: a text is made once a group.
            const std::wstring_view view = keys.Text(order[n]);
            if (!hasText || view != textView)
            {
                currentText = wxString(view.data(), view.size());
                textView = view;
                hasText = true;
            }
            text = &currentText;
        }
        m_appendingText = text;
        Append(row.offer, row.id, [&](const GroupInfo* info) { return FallsIn(info, row, text); });
    }
    m_appendingText = nullptr;
    return true;
}

void CatalogItems::AddSorted(const std::vector<CatalogItem*>& offers)
{
    if (!IsEmpty())
    {
        Merge(std::vector<ItemDataBase*>(offers.begin(), offers.end()));
        return;
    }
    if (m_sortBy < SORT_DATE || m_sortBy > SORT_ZIP_CODE)
    {
        // Unsorted: the offers come newest first, as the database reads them, and keep that order.
        for (CatalogItem* offer : offers)
            Add(offer);
        return;
    }
    // The values and ids sit next to their offers in one array, read in the offers' own
    // order: sorting and appending touch no offer, which in a long list would be a miss of
    // the processor's cache for nearly every row.
    SortKeys keys;
    keys.sortBy = m_sortBy;
    keys.ascending = m_ascending;
    keys.tiesById = false;
    keys.rows.reserve(offers.size());
    for (CatalogItem* offer : offers)
        AddKey(keys, offer);
    keys.factors.clear();
    AppendSorted(std::move(keys));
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
