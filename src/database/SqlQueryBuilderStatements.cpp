/*
 * Turns a tree node, a list's filter and an offer into complete SQL text by concatenation. Nearly
 * all selects start from two growing texts: shortPart, for columns the short index knows, and
 * statement, for conditions on the offer row. InitSearchFilterQueryPart and InitQueryPart append
 * to both, each piece starting with AND, so whoever places them must supply a condition to
 * continue. The select methods then put shortPart inside a ShortCatalogIndex sub-select or
 * straight into the offer query, and the list views add an order and the converted price. Inserts
 * are written separately, value by value in table order.
 */
#include "data/ArraySizeT.h"
#include "data/CatalogFilter.h"
#include "data/CatalogItem.h"
#include "data/CombinationCriteria.h"
#include "data/ExchangeRateInfo.h"
#include "data/Parameter.h"
#include "data/SearchCriteria.h"
#include "data/SearchCriteriaParameter.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "database/DataBase.h"
#include "database/SqlQueryBuilder.h"
#include "database/SqlText.h"

#include <cstdint>

namespace Dravnel::Core
{

namespace
{

// Ends without a blank or comma, so that the price column, which brings its own comma, or " FROM"
// can follow directly.
const char LIST_COLUMNS[] =
    "SELECT CatalogItem.catalogId, CatalogItem.dateCreated, CatalogItem.price, CatalogItem.manufactureDate, "
    "CatalogItem.mileage, CatalogItem.mark, CatalogItem.model, CatalogItem.zipCode, CatalogItem.category, "
    "CatalogItem.currencyId";
// Being an SQL comment, the marker is harmless when it stays in the statement; only a list sorted
// by price has it replaced by a real column.
const char PRICE_SORT_MARKER[] = "/*PriceSort*/";
// Closes the sub-select opened by the caller and names it shIndex. The trailing blank lets "WHERE"
// or "AND" follow at once.
const char JOIN_END[] = ") as shIndex ON shIndex.catalogItemID == CatalogItem.catalogId ";

// The cast gives "%lld" the 64-bit argument it expects, whatever the width of time_t. An invalid
// date becomes 0, because its ticks must not be asked for.
wxString SecondsText(const wxDateTime& value)
{
    return wxString::Format("%lld", static_cast<long long>(value.IsValid() ? value.GetTicks() : 0));
}

// Both ends are inclusive, in seconds. From 100 to 200 this gives "AND (dateCreated>=100) AND
// (dateCreated<=200) "; with two invalid dates it gives nothing, so the text can be appended
// without a test.
wxString TimeWindow(const wxDateTime& from, const wxDateTime& to)
{
    wxString text;
    if (from.IsValid())
        text << "AND (dateCreated>=" << SecondsText(from) << ") ";
    if (to.IsValid())
        text << "AND (dateCreated<=" << SecondsText(to) << ") ";
    return text;
}

// A missing site counts as not global, so a page without one is looked up by pageID.
bool IsGlobalSite(const WebSite* site) { return site && site->GetType() == WebSite::WEB_SITE_GLOBAL; }

} // namespace

// One pass from left to right; the inserted column is not scanned again. With the column
// indxFullText, "%s LIKE '%%audi%%'" becomes "indxFullText LIKE '%audi%'".
wxString SqlQueryBuilder::FillSearchTemplate(const wxString& pattern, const wxString& column)
{
    wxString text;
    for (auto it = pattern.begin(); it != pattern.end(); ++it)
    {
        const auto next = it + 1;
        // The end test has to come before the look at the next character: a single "%" at the very
        // end is copied as it is.
        if (*it == '%' && next != pattern.end() && (*next == '%' || *next == 's'))
        {
            text << (*next == 's' ? column : wxString("%"));
            // Skips the second character of the pair. Thus "%%s" yields the text "%s": the second
            // "%" is already used up and cannot start a column placeholder.
            it = next;
        }
        else
            text << *it;
    }
    return text;
}

// A null node adds nothing, so the caller's statement covers every offer its other conditions
// allow. Both texts are appended to, never cleared, which lets the list filter be written before
// or after this call.
void SqlQueryBuilder::InitQueryPart(CombinationCriteria* node, wxString& statement, wxString& shortPart,
                                    const ArraySizeT* among, const char* offerColumn) const
{
    if (!node)
        return;
    switch (node->GetType())
    {
    case CombinationCriteria::COMBINATION_SITE:
    {
        const WebSite* site = node->GetSite();
        // A node without a site adds no condition, whereas a site without pages gives "IN ()",
        // which matches no row.
        if (site)
            shortPart << (IsGlobalSite(site) ? "AND globalPageId IN (" : "AND pageID IN (")
                      << GenarateINListIds(site->GetWebPageIds()) << ") ";
        break;
    }
    case CombinationCriteria::COMBINATION_PAGE:
    {
        const WebPage* page = node->GetPage();
        if (page)
            shortPart << (IsGlobalSite(page->GetWebSite()) ? "AND globalPageId=" : "AND pageID=")
                      << IdText(page->GetId()) << " ";
        break;
    }
    case CombinationCriteria::COMBINATION_CRITERIA:
    {
        SearchCriteria* criteria = node->GetCriteria();
        if (!criteria || !criteria->GetPage())
            break;
        // The request's own type picks the column here, not the type of the site as in the two
        // cases above.
        const bool global = criteria->GetType() == SearchCriteria::SEARCH_CRITERIA_GLOBAL;
        // The page condition comes first and the request's conditions continue it. A request
        // without short-index conditions contributes " 1", which keeps the AND complete.
        shortPart << (global ? "AND globalPageId=" : "AND pageID=") << IdText(criteria->GetPage()->GetId()) << " AND "
                  << GetWhereAppendixForShortIndexs(node);
        const wxString full = GetWhereAppendixForIndexs(node, among);
        // Empty text means the request asks nothing of the full index. The sub-select is then left
        // out, so that offers are not required to have rows in CatalogIndex.
        if (!full.empty())
            statement << "AND " << offerColumn << " IN (SELECT CatalogIndex.catalogItemID FROM CatalogIndex " << full
                      << ") ";
        break;
    }
    default:
        break;
    }
}

void SqlQueryBuilder::InitSearchFilterQueryPart(CatalogItems* list, wxString& statement, wxString& shortPart) const
{
    if (!list)
        return;
    // indxFullText is a column of the short index, so a search works only in statements that read
    // ShortCatalogIndex; ShowCatalogItems chooses its join accordingly.
    if (list->IsSearch())
        shortPart << "AND " << FillSearchTemplate(list->GetSearchRequest(), "indxFullText");
    const CatalogFilter* filter = list->GetFilter();
    switch (filter->GetStatusValue())
    {
    case CatalogFilter::STATUS_READ:
        // In SQL "&" binds tighter than "=", unlike in C++, so this tests bit 1 of the state
        // without parentheses.
        statement << "AND stateTypeId&1 = 1 ";
        break;
    case CatalogFilter::STATUS_NEW:
        // Accepts an unread offer whether or not it has the bin bit 2; the view's own condition
        // decides between the two. In a bin list state 2 passes and state 3, read and binned, does
        // not.
        statement << "AND (stateTypeId = 0 OR stateTypeId = 2)";
        break;
    default:
        break;
    }
    // Zero stands for no age limit.
    int minutes = 0;
    switch (filter->GetAgeValue())
    {
    case CatalogFilter::EGE_10_MINUTES:
        minutes = 10;
        break;
    case CatalogFilter::EGE_60_MINUTES:
        minutes = 60;
        break;
    case CatalogFilter::EGE_4_HOURS:
        minutes = 4 * 60;
        break;
    case CatalogFilter::EGE_24_HOURS:
        minutes = 24 * 60;
        break;
    default:
        break;
    }
    // The limit is fixed when the text is built, so a statement kept and run later still uses the
    // old moment. For 4 hours, 240 minutes make 14400 seconds: at tick 1000000 offers from 985600
    // on are taken.
    if (minutes > 0)
        statement << "AND dateCreated >= "
                  << wxString::Format("%lld", static_cast<long long>(wxDateTime::Now().GetTicks()) - minutes * 60LL)
                  << " ";
    // Zero and above is a contact id, compared with the offer's own column. The two negative kinds
    // test a short-index column and therefore need the join; another negative value adds no
    // condition.
    const long seller = filter->GetVendorId();
    if (seller >= 0)
        statement << wxString::Format("AND contactId = %zu ", static_cast<size_t>(seller));
    else if (seller == CatalogFilter::VENDOR_DEALERS)
        statement << "AND indxFILTER_SELLERE_TYPE=0 ";
    else if (seller == CatalogFilter::VENDOR_PRIVATE)
        statement << "AND indxFILTER_SELLERE_TYPE=1 ";
}

// Each result ends with a blank, so a further sort column can be appended. Ascending order is left
// to SQL's default.
wxString SqlQueryBuilder::GetSortAppendix(CatalogItems::SORT_BY sortBy, bool ascending) const
{
    const char* column = nullptr;
    switch (sortBy)
    {
    case CatalogItems::SORT_DATE:
        column = "dateCreated ";
        break;
    case CatalogItems::SORT_CATEGORY:
        column = "category ";
        break;
    case CatalogItems::SORT_MARK:
        column = "mark ";
        break;
    case CatalogItems::SORT_MODEL:
        column = "model ";
        break;
    case CatalogItems::SORT_PRICE:
        // PriceSort is no stored column but the alias that InitPriceSort adds. A statement ordered
        // by it must carry the marker and pass through InitPriceSort with the same list.
        column = "PriceSort ";
        break;
    case CatalogItems::SORT_YEAR:
        column = "manufactureDate ";
        break;
    case CatalogItems::SORT_MILEAGE:
        column = "mileage ";
        break;
    case CatalogItems::SORT_ZIP_CODE:
        column = "zipCode ";
        break;
    default:
        // No sort key, and keys the lists never use: the newest publications first, those of
        // one moment the last stored first.
        return "ORDER BY dateCreated DESC, catalogId DESC ";
    }
    return wxString("ORDER BY ") + column + (ascending ? "" : "DESC ");
}

void SqlQueryBuilder::InitPriceSort(CatalogItems* list, wxString& statement) const
{
    if (!list || list->GetSortedBy() != CatalogItems::SORT_PRICE)
        return;
    // The first marker is the one placed right after the column list, ahead of all filter text, so
    // the same characters inside a search text are left alone.
    const size_t position = statement.find(PRICE_SORT_MARKER);
    if (position == wxString::npos)
        return;
    const int currency = ExchangeRateInfo::GetInstance()->GetSystemCurrency();
    // A price already in the display currency is taken unchanged, others are multiplied by their
    // stored rate: 1000 at a rate of 1.1 sorts as 1100. Without a rate COALESCE supplies 1, so the
    // offer sorts by its bare figure instead of NULL.
    const wxString column = wxString::Format(
        ", (CASE CatalogItem.currencyId WHEN %d THEN Price ELSE COALESCE((SELECT ExRate.rate FROM ExRate WHERE "
        "ExRate.fromCurrency=CatalogItem.currencyId and ExRate.toCurrency=%d), 1) * Price END) as PriceSort",
        currency, currency);
    statement.replace(position, wxStrlen(PRICE_SORT_MARKER), column);
}

wxString SqlQueryBuilder::ShowCatalogItems(CombinationCriteria* node, CatalogItems* list) const
{
    wxString statement;
    wxString shortPart;
    InitSearchFilterQueryPart(list, statement, shortPart);
    InitQueryPart(node, statement, shortPart);
    // The join is made only when a condition needs short-index columns: the search text, a
    // request, or a seller kind below -1. Any new filter on such a column must be added here, or
    // the plain statement would name a column it doesn't have.
    const bool joined = list->IsSearch() || (node && node->IsCriteria()) || list->GetFilter()->GetVendorId() < -1;
    wxString sql = wxString(LIST_COLUMNS) + PRICE_SORT_MARKER;
    // "WHERE 1" gives the appended AND conditions something to continue, even when shortPart is
    // empty.
    if (joined)
        sql << " FROM CatalogItem                    INNER JOIN (SELECT * FROM ShortCatalogIndex WHERE 1 " << shortPart
            << JOIN_END << "WHERE stateTypeId&2=0 " << statement;
    else
        sql << " FROM CatalogItem WHERE stateTypeId&2=0 " << shortPart << " " << statement;
    sql << GetSortAppendix(list->GetSortedBy(), list->GetSortedAscending());
    // Offers of equal value follow each other by id, whichever index the statement reads
    // them through, as the list orders them in memory.
    if (list->GetSortedBy() >= CatalogItems::SORT_DATE && list->GetSortedBy() <= CatalogItems::SORT_ZIP_CODE)
        sql << ", catalogId ";
    InitPriceSort(list, sql);
    return sql;
}

wxString SqlQueryBuilder::ShowCatalogItemsCount(CombinationCriteria* node, bool onlyNew) const
{
    wxString statement;
    wxString shortPart;
    InitQueryPart(node, statement, shortPart);
    // Joins for every kind of node, so only offers with a short-index row are counted. New means
    // state 0 exactly, which rules out both read and binned offers; otherwise only the bin bit is
    // tested.
    return "SELECT COUNT(*) AS messagesCount FROM CatalogItem        INNER JOIN (SELECT * FROM ShortCatalogIndex WHERE "
           "1 " +
           shortPart + JOIN_END + (onlyNew ? "WHERE stateTypeId = 0 " : "WHERE stateTypeId&2 != 2 ") + statement;
}

wxString SqlQueryBuilder::GetMessageIdsAndStateQuery(CombinationCriteria* node, const ArraySizeT* among) const
{
    wxString statement;
    wxString shortPart;
    InitQueryPart(node, statement, shortPart, among);
    // Null means no restriction, an empty array matches nothing. The leading blank is needed
    // because a request's part can end with " 1".
    if (among)
        shortPart << " AND catalogItemID IN (" << GenarateINListIds(among) << ") ";
    // There is no WHERE: what statement holds continues the ON condition, which for an inner join
    // filters just the same.
    return "SELECT catalogId, stateTypeId FROM CatalogItem        INNER JOIN (SELECT * FROM ShortCatalogIndex WHERE "
           "1 " +
           shortPart + JOIN_END + statement;
}

wxString SqlQueryBuilder::GetMessageIdsQuery(CombinationCriteria* node) const
{
    wxString statement;
    wxString shortPart;
    // The offer table is not read here, so its catalogId doesn't exist; the full-index condition
    // has to name the short-index column.
    InitQueryPart(node, statement, shortPart, nullptr, "ShortCatalogIndex.catalogItemID");
    // The NULL test drops rows that the join in GetMessageIdsAndStateQuery could not match either,
    // and gives the appended AND its start.
    return "SELECT catalogItemID FROM ShortCatalogIndex WHERE catalogItemID IS NOT NULL " + shortPart + statement;
}

wxString SqlQueryBuilder::GetMessageStatesQuery() { return "SELECT catalogId, stateTypeId FROM CatalogItem"; }

wxString SqlQueryBuilder::GetSelectCatalogIds(CombinationCriteria* node, const wxDateTime& from, const wxDateTime& to,
                                              bool withFavorites) const
{
    wxString statement;
    wxString shortPart;
    InitQueryPart(node, statement, shortPart);
    // NOT IN takes no offer at all once its sub-select yields a NULL, so FavoriteCatalogItem must
    // hold an offer id in every row.
    const wxString favorites =
        withFavorites ? wxString() : wxString("AND catalogId NOT IN (SELECT catalogItemID FROM FavoriteCatalogItem) ");
    // Only a request uses columns of the short index. Site and page conditions name columns the
    // offer table has too, so the statement below places shortPart directly in its WHERE.
    if (node && node->IsCriteria())
        return "SELECT CatalogItem.catalogId FROM CatalogItem                INNER JOIN (SELECT * FROM "
               "ShortCatalogIndex WHERE 1 " +
               shortPart + JOIN_END + "WHERE stateTypeId&2=0 " + favorites + TimeWindow(from, to) + statement;
    return "SELECT catalogId FROM CatalogItem WHERE stateTypeId&2=0 " + favorites + TimeWindow(from, to) + shortPart +
           " " + statement;
}

wxString SqlQueryBuilder::ShowFavoriteCatalogItem(const wxString& folderIds, CatalogItems* list) const
{
    wxString statement;
    wxString shortPart;
    InitSearchFilterQueryPart(list, statement, shortPart);
    // folderIds goes in unquoted and must be a comma list as GenarateINListIds writes it. No
    // condition tests the bin bit, so binned favourites are listed as well, and the filter's
    // conditions continue the ON clause.
    wxString sql = wxString(LIST_COLUMNS) + PRICE_SORT_MARKER +
                   " FROM CatalogItem        INNER JOIN             (SELECT * FROM ShortCatalogIndex             WHERE "
                   "catalogItemID IN (SELECT FavoriteCatalogItem.catalogItemID FROM FavoriteCatalogItem WHERE "
                   "FavoriteCatalogItem.folderID IN (" +
                   folderIds + "))                " + shortPart +
                   "            )            as shIndex ON shIndex.catalogItemID == CatalogItem.catalogId " + statement;
    sql << GetSortAppendix(list->GetSortedBy(), list->GetSortedAscending());
    InitPriceSort(list, sql);
    return sql;
}

wxString SqlQueryBuilder::ShowAllBinCatalogItem(CatalogItems* list) const
{
    wxString statement;
    wxString shortPart;
    InitSearchFilterQueryPart(list, statement, shortPart);
    // Masking with 2 takes states 2 and 3 alike, so read and unread offers are both found. The
    // join is unconditional, which makes the search and seller-kind filters usable here.
    wxString sql = wxString(LIST_COLUMNS) + PRICE_SORT_MARKER +
                   " FROM CatalogItem        INNER JOIN (SELECT * FROM ShortCatalogIndex WHERE 1 " + shortPart +
                   JOIN_END + "WHERE stateTypeId&2 = 2 " + statement;
    sql << GetSortAppendix(list->GetSortedBy(), list->GetSortedAscending());
    InitPriceSort(list, sql);
    return sql;
}

wxString SqlQueryBuilder::ShowBinCatalogItem(const ArraySizeT* pageIds, CatalogItems* list) const
{
    wxString statement;
    wxString shortPart;
    InitSearchFilterQueryPart(list, statement, shortPart);
    // Pages are matched by pageID only; ids of global pages belong to ShowBinFavoriteItemsByPages,
    // which can switch the column.
    wxString sql = wxString(LIST_COLUMNS) + PRICE_SORT_MARKER +
                   " FROM CatalogItem        INNER JOIN (SELECT * FROM ShortCatalogIndex WHERE pageID IN (" +
                   GenarateINListIds(pageIds) + ") " + shortPart +
                   ") as shIndex ON shIndex.catalogItemID == CatalogItem.catalogId         WHERE stateTypeId&2 = 2 " +
                   statement;
    sql << GetSortAppendix(list->GetSortedBy(), list->GetSortedAscending());
    InitPriceSort(list, sql);
    return sql;
}

wxString SqlQueryBuilder::ShowBinFavoriteItemsByPages(const ArraySizeT* pageIds, bool globalPages) const
{
    wxString inner;
    // No pages means every page here, so the page condition must be left out entirely: an empty
    // "IN ()" would match nothing.
    if (!pageIds || pageIds->GetCount() == 0)
        inner =
            "SELECT * FROM ShortCatalogIndex WHERE catalogItemID IN (SELECT catalogItemID FROM FavoriteCatalogItem)";
    else
        inner = wxString(globalPages ? "SELECT * FROM ShortCatalogIndex WHERE globalPageId IN ("
                                     : "SELECT * FROM ShortCatalogIndex WHERE pageID IN (") +
                GenarateINListIds(pageIds) + ") AND catalogItemID IN (SELECT catalogItemID FROM FavoriteCatalogItem)";
    // Takes no list, hence no filter, no price marker and a fixed order, newest first.
    return wxString(LIST_COLUMNS) + " FROM CatalogItem             INNER JOIN (" + inner +
           ") as shIndex                 ON shIndex.catalogItemID == CatalogItem.catalogId             WHERE "
           "stateTypeId&2=2 ORDER BY CatalogItem.dateCreated DESC;";
}

wxString SqlQueryBuilder::ShowBinFavoriteItemsByIds(const ArraySizeT* ids) const
{
    const wxString list = GenarateINListIds(ids);
    // Without ids there is no statement at all, so the caller has to test for empty text before
    // running it.
    if (list.empty())
        return wxString();
    return wxString(LIST_COLUMNS) +
           " FROM CatalogItem             INNER JOIN (SELECT * FROM ShortCatalogIndex WHERE catalogItemID IN          "
           "                   (SELECT FavoriteCatalogItem.catalogItemID FROM FavoriteCatalogItem WHERE "
           "FavoriteCatalogItem.catalogItemID IN (" +
           list +
           "))                         ) as shIndex             ON shIndex.catalogItemID == CatalogItem.catalogId    "
           "         WHERE stateTypeId&2=2 ORDER BY CatalogItem.dateCreated DESC;";
}

// The item must not be null. The column order lives in AppendInsertCatalogItem alone, so both
// forms of the INSERT stay equal.
wxString SqlQueryBuilder::GetInsertCatalogItem(CatalogItem* item) const
{
    std::string sql;
    AppendInsertCatalogItem(*item, sql);
    return wxString::FromUTF8(sql.data(), sql.size());
}

void SqlQueryBuilder::AppendInsertCatalogItem(const CatalogItem& item, std::string& sql) const
{
    // Only a size hint: 512 bytes for the shorter values plus the two texts measured here. Lengths
    // count characters, and UTF-8 may need more bytes, in which case the string simply grows.
    sql.reserve(sql.size() + 512 + item.GetFullInfo().length() + item.GetImages().length());
    SqlText text(sql);
    const wxDateTime& created = item.GetDateCreated();
    // No column names are given, so the database matches values by position. Adding, removing or
    // swapping a value here must go together with the same change to the table.
    text << "INSERT INTO CatalogItem VALUES (NULL, ";
    text.Id32(item.GetPageID()) << ", ";
    text.Id32(item.GetGlobalPageId()) << ", ";
    text.Whole(item.GetLangID()) << ", ";
    text.Id32(item.GetContactId()) << ", ";
    text.Whole(item.GetStateTypeId()) << ", ";
    text.Whole(item.GetStoredProgress()) << ", ";
    // An offer without a valid date is stored with 0, the start of the epoch, and so sorts as the
    // oldest.
    text.Whole(created.IsValid() ? created.GetTicks() : 0) << ", ";
    text.Whole(item.GetManufactureDate()) << ", ";
    text.Whole(item.GetLastInspectionDate()) << ", ";
    // Real writes two decimals and turns a value that is not finite into 0, so one bad figure
    // cannot break a text of many INSERTs.
    text.Real(item.GetPrice()) << ", ";
    text.Real(item.GetPower()) << ", ";
    text.Unsigned(item.GetMileage()) << ", ";
    text.Whole(item.GetCurrencyId()) << ", ";
    // The loop takes addresses, so these getters must go on returning references; the order in the
    // braces is the column order.
    for (const wxString* value :
         {&item.GetMark(), &item.GetModel(), &item.GetModelVariant(), &item.GetFuelTypeOrGearbox()})
        text.Quoted(*value) << ", ";
    text.Whole(item.GetVAT()) << ", ";
    text.Quoted(item.GetColor()) << ", " << (item.IsMetallic() ? "1" : "0") << ", ";
    for (const wxString* value :
         {&item.GetZipCode(), &item.GetPhone(), &item.GetCategory(), &item.GetShortAddress(), &item.GetVinCode()})
        text.Quoted(*value) << ", ";
    text.Whole(item.GetStateId()) << ", ";
    for (const wxString* value : {&item.GetImage(), &item.GetImages(), &item.GetFullInfo(), &item.GetDetailUrls()})
        text.Quoted(*value) << ", ";
    // The last value closes the row and has no comma after it; a new column at the end has to move
    // this ending along.
    text.Quoted(item.GetBigImagesUrls()) << ");\n";
}

// Parameter must not be null, but the site parameter behind it may be: its id and number are then
// written as 0. The values are positional, as in the offer's INSERT.
wxString SqlQueryBuilder::GetInsertCriteriaValue(const SearchCriteriaParameter* parameter, unsigned long valueId,
                                                 unsigned long criteriaId, long dateInsert) const
{
    const Parameter* site = parameter->GetParameter();
    return "INSERT INTO SearchCriteriaParameters VALUES (" + IdText(site ? site->GetId() : 0) + ", " + IdText(valueId) +
           ", " + wxString::Format("%d", site ? site->GetNumber() : 0) + ", " +
           DataBase::QuoteText(parameter->IsNull() ? wxString() : parameter->MakeString()) + ", " +
           wxString::Format("%ld", dateInsert) + ", " + IdText(criteriaId) + ");";
}

} // namespace Dravnel::Core
