#pragma once

#include "data/CatalogItems.h"
#include "data/Parameter.h"

#include <string>
#include <wx/datetime.h>
#include <wx/string.h>

namespace Dravnel::Core
{

class ArrayFavoriteFolders;
class ArraySizeT;
class CatalogItem;
class CombinationCriteria;
class ParameterValue;
class SearchCriteria;
class SearchCriteriaParameter;

/// Writes the SQL text behind offer lists, search-request conditions and inserts. Stateless:
/// every call builds a new text, the provider runs it. Safe to call from several threads.
/// (The one thing kept is which unreadable typed bounds were already logged, so that a
/// request's bound that is no number is told once, not for every statement built.)
///
/// A bound typed into a box of the request editor is read as the editor reads it
/// (`TypedFigure`): "30.000" and "30 000" are thirty thousand.
///
/// Statements are assembled by plain concatenation; no assembled text is ever used again as
/// a format template, so values that hold "%" reach the database as they are.
class SqlQueryBuilder
{
public:
    /// True when the parameter's values live in the short index row (one column or one
    /// option bit) rather than in the full index; shared by the index writer, the duplicate
    /// key load and the search conditions.
    static bool IsShortIndex(const Parameter* parameter);

    /// Short-index part of a search-request node: " 1" without conditions, else
    /// " (" + conditions + ")". Empty for other nodes.
    wxString GetWhereAppendixForShortIndexs(CombinationCriteria* node) const;
    /// Full-index part of a search-request node: empty, or "WHERE <conditions> GROUP BY
    /// CatalogIndex.catalogItemID HAVING (COUNT(CatalogIndex.paramID)=<count>)"; with
    /// `among`, the conditions in parentheses and restricted to the offers with those ids.
    wxString GetWhereAppendixForIndexs(CombinationCriteria* node, const ArraySizeT* among = nullptr) const;
    /// The joined conditions of one plain request over one index table; count receives the
    /// number of parameter conditions (the option mask is not counted).
    wxString BuildWhereAppendixForCatalogItems(SearchCriteria* criteria, bool shortIndex, unsigned long& count) const;
    /// The comparison signs of a range's two bounds; unknown signs leave both texts unchanged.
    void GetRangeSign(Parameter::RangeSign sign, wxString& upper, wxString& lower) const;
    /// Short-index bound conditions on the column (a name without table).
    wxString GetConditionForShortIndexRange(const wxString& column, const ParameterValue* from,
                                            const ParameterValue* to, const wxString& lowerSign,
                                            const wxString& upperSign) const;
    /// " (CatalogIndex.paramID=<id> AND <condition>) ", or empty for an empty condition.
    wxString GetIndexParamCondition(unsigned long paramId, const wxString& condition) const;
    /// Full-index bounds of a pair of range parameters; either may be null (an open bound).
    /// The text typed into an entry of element kind 5 is its bound.
    wxString GetRangeCondition(SearchCriteriaParameter* from, SearchCriteriaParameter* to) const;
    /// Full-index bounds of a range value of one parameter; either bound may be null.
    wxString GetRangeCondition(SearchCriteriaParameter* parameter, const ParameterValue* from,
                               const ParameterValue* to) const;
    /// Full-index condition of a free-text entry; empty when it equals its base value.
    wxString GetValueCondition(SearchCriteriaParameter* parameter) const;

    /// List rows of the node's visible offers with the list's filter and sort.
    wxString ShowCatalogItems(CombinationCriteria* node, CatalogItems* list) const;
    /// Count of the node's new (onlyNew) or visible offers, column messagesCount.
    wxString ShowCatalogItemsCount(CombinationCriteria* node, bool onlyNew) const;
    /// Id and state of every offer of the node, binned ones included; with `among`, only of
    /// the offers with those ids.
    wxString GetMessageIdsAndStateQuery(CombinationCriteria* node, const ArraySizeT* among = nullptr) const;
    /// The offer id of every short-index row the node takes, as GetMessageIdsAndStateQuery
    /// joins them, without reading the offers: their states come from `GetMessageStatesQuery`.
    wxString GetMessageIdsQuery(CombinationCriteria* node) const;
    /// Id and state of every stored offer, read from an index that holds both.
    static wxString GetMessageStatesQuery();
    /// Ids of the node's visible offers created in the window; an invalid date leaves its
    /// side open. Favourites are left out unless withFavorites.
    wxString GetSelectCatalogIds(CombinationCriteria* node, const wxDateTime& from, const wxDateTime& to,
                                 bool withFavorites) const;
    /// List rows of the offers kept in the folders (a comma list of folder ids).
    wxString ShowFavoriteCatalogItem(const wxString& folderIds, CatalogItems* list) const;
    /// List rows of every binned offer.
    wxString ShowAllBinCatalogItem(CatalogItems* list) const;
    /// List rows of the binned offers of the pages; an empty page list matches nothing.
    wxString ShowBinCatalogItem(const ArraySizeT* pageIds, CatalogItems* list) const;
    /// List rows of the binned favourites of the pages (of every page for no pages).
    wxString ShowBinFavoriteItemsByPages(const ArraySizeT* pageIds, bool globalPages) const;
    /// List rows of the binned favourites among the ids; empty for no ids.
    wxString ShowBinFavoriteItemsByIds(const ArraySizeT* ids) const;

    /// Appends the node's restriction: page conditions to shortPart (inside the short-index
    /// sub-select), a full-index sub-select of a request to statement; with `among`, both
    /// look at the offers with those ids only.
    /// `offerColumn` names the offer id where statement goes: the offer table's by default,
    /// the short-index row's when statement goes with shortPart.
    void InitQueryPart(CombinationCriteria* node, wxString& statement, wxString& shortPart,
                       const ArraySizeT* among = nullptr, const char* offerColumn = "catalogId") const;
    /// Appends the list filter (quick search, state, age, seller).
    void InitSearchFilterQueryPart(CatalogItems* list, wxString& statement, wxString& shortPart) const;
    /// The ORDER BY text of a sort key.
    wxString GetSortAppendix(CatalogItems::SORT_BY sortBy, bool ascending) const;
    /// Puts the price converted into the display currency in place of the statement's first
    /// "/*PriceSort*/" marker when the list is sorted by price.
    void InitPriceSort(CatalogItems* list, wxString& statement) const;

    /// A quick-search condition template (one "%s" for the column, literal percent signs
    /// doubled) with its "%s" replaced by the column and its doubled percent signs made
    /// single; any other "%" stays. Filled by a scan rather than a format call, so that no
    /// text of the user's is ever read as a format.
    static wxString FillSearchTemplate(const wxString& pattern, const wxString& column);

    /// INSERT of the offer row with every column in table order (catalogId NULL), ending
    /// with ";" and a line feed.
    wxString GetInsertCatalogItem(CatalogItem* item) const;
    /// The same INSERT appended in UTF-8 to sql, for writers of many rows.
    void AppendInsertCatalogItem(const CatalogItem& item, std::string& sql) const;
    /// INSERT of one stored value of a search request, ending with ";".
    wxString GetInsertCriteriaValue(const SearchCriteriaParameter* parameter, unsigned long valueId,
                                    unsigned long criteriaId, long dateInsert) const;

    /// The ids in array order, each in unsigned decimal from its low 32 bits, joined by ","
    /// without blanks; empty for a missing or empty array.
    wxString GenarateINListIds(const ArraySizeT* ids) const;
    wxString GenarateINListIds(const ArraySizeT& ids) const;
    /// The folders' ids, written the same way.
    wxString GenarateINListIds(const ArrayFavoriteFolders& folders) const;

private:
    /// The short-index condition of one request parameter with its range bounds resolved: the
    /// entries of a parameter pair (a typed text in either is that bound) and the listed values.
    wxString GetShortIndexCondition(const SearchCriteriaParameter& entry, const SearchCriteriaParameter* lowerEntry,
                                    const SearchCriteriaParameter* upperEntry, const ParameterValue* lower,
                                    const ParameterValue* upper, Parameter::RangeSign rangeSign,
                                    int64_t& optionMask) const;
    /// The full-index condition of one request parameter (already wrapped with its id).
    wxString GetFullIndexCondition(SearchCriteriaParameter& entry, SearchCriteriaParameter* lowerEntry,
                                   SearchCriteriaParameter* upperEntry) const;
};

} // namespace Dravnel::Core
