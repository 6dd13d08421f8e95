#include "database/SqlQueryBuilder.h"

#include "data/ArrayFavoriteFolders.h"
#include "data/ArraySizeT.h"
#include "data/CatalogItem.h"
#include "data/ClassValue.h"
#include "data/CombinationCriteria.h"
#include "data/FavoriteFolder.h"
#include "data/ParameterUI.h"
#include "data/ParameterValue.h"
#include "data/Parameters.h"
#include "data/SearchCriteria.h"
#include "data/SearchCriteriaParameter.h"
#include "data/ShortIndexStruct.h"
#include "data/TextNumbers.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "data/text/TypedFigure.h"
#include "data/text/TypedMonthYear.h"
#include "database/DataBase.h"
#include "database/SqlText.h"
#include "stringencoders/modp_numtoa.h"

#include <cmath>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <wx/log.h>
#include <wx/tokenzr.h>

namespace Dravnel::Core
{

namespace
{

template <typename IdOf> wxString JoinIds(size_t count, IdOf idOf)
{
    wxString text;
    char buffer[16];
    for (size_t i = 0; i < count; ++i)
    {
        if (i > 0)
            text += ',';
        modp_uitoa10(static_cast<uint32_t>(idOf(i)), buffer);
        text += buffer;
    }
    return text;
}

wxString Int32Text(int64_t value)
{
    char buffer[16];
    modp_itoa10(static_cast<int32_t>(value), buffer);
    return wxString::FromAscii(buffer);
}

wxString TwoDecimals(double value)
{
    char buffer[64];
    modp_dtoa2(value, buffer, 2);
    return wxString::FromAscii(buffer);
}

wxString DateLiteral(const wxDateTime& value) { return DataBase::QuoteText(value.FormatISOCombined('T')); }

/// A typed value's whole number, read by its own type.
int64_t WholeNumber(const ClassValue& value)
{
    switch (value.GetType())
    {
    case ClassValue::TYPE_LONG:
        return value.GetLong();
    case ClassValue::TYPE_DOUBLE:
        return static_cast<int64_t>(value.GetDouble());
    case ClassValue::TYPE_BOOL:
        return value.GetBool() ? 1 : 0;
    default:
        return value.GetInt();
    }
}

double RealNumber(const ClassValue& value)
{
    return value.GetType() == ClassValue::TYPE_DOUBLE ? value.GetDouble() : static_cast<double>(WholeNumber(value));
}

ParameterUI::HtmlUIType ElementKind(const Parameter* parameter)
{
    const ParameterUI* ui = parameter ? parameter->GetParameterUI() : nullptr;
    return ui ? ui->GetElementUI() : ParameterUI::UI_NONE;
}

const ParameterValue* ValueAt(const Parameter* parameter, size_t position)
{
    const ParameterValues& values = parameter->GetValues();
    return position < values.GetCount() ? values[position] : nullptr;
}

const Parameter* SiteParameterAt(const SearchCriteria* criteria, size_t position)
{
    const WebPage* page = criteria->GetPage();
    const WebSite* site = page ? page->GetWebSite() : nullptr;
    if (!site || position >= site->GetParameters().GetCount())
        return nullptr;
    return site->GetParameters()[position];
}

/// The text the user typed into an entry of a range pair, trimmed: an entry of element kind
/// 5 keeps the any value as its chosen value, and its bound is the text. Empty for an entry
/// of another kind and for an entry left empty.
wxString TypedText(const SearchCriteriaParameter* entry)
{
    if (!entry || entry->IsNull() || ElementKind(entry->GetParameter()) != ParameterUI::UI_TEXT)
        return wxString();
    wxString text = entry->GetString();
    return text.Trim(true).Trim(false);
}

/// Whether the offers' index rows hold the parameter's values as month and year packed into
/// one number: the page's text is read so when the entry's default value (else the
/// parameter's first value) is a month and year, as the offers' own entries are made.
bool StoresShortDates(const SearchCriteriaParameter& entry)
{
    const ParameterValue* typedBy = entry.GetDefaultValue();
    const ParameterValues& values = entry.GetParameter()->GetValues();
    if (!typedBy && !values.IsEmpty())
        typedBy = values[0];
    return typedBy && typedBy->GetValue() && typedBy->GetValue()->GetType() == ClassValue::TYPE_SHORTDATE;
}

/// The number a typed bound compares with, in the offers' index numbers: the figure the
/// user typed, read as the request editor reads it (grouping and decimal marks of the
/// locale), or a packed month and year. Empty for text that is no number: that end of the
/// range is left open (`WarnUnreadableBounds` tells it once).
wxString TypedBound(const SearchCriteriaParameter& entry, const wxString& text, const wxString& sign)
{
    if (StoresShortDates(entry))
    {
        // A year alone is its last month with the signs that take the upper end of a range.
        const std::optional<int> packed = TypedMonthYear::Read(text, sign == ">" || sign == "<=");
        return packed ? Int32Text(*packed) : wxString();
    }
    const TypedFigure figure = TypedFigure::Read(text);
    return figure.IsFigure() ? TwoDecimals(figure.GetValue()) : wxString();
}

/// Logs each bound of the request that is no number, once per request and text: the
/// statements of one request are built for every list read, tree count and batch of found
/// offers, and one line tells as much as a thousand.
void WarnUnreadableBounds(const SearchCriteria& criteria)
{
    static std::mutex lock;
    static std::set<std::string> told;
    const SearchCriteriaParameters& entries = criteria.GetParameters();
    for (size_t i = 0; i < entries.GetCount(); ++i)
    {
        const SearchCriteriaParameter* entry = entries[i];
        const Parameter* parameter = entry ? entry->GetParameter() : nullptr;
        if (!parameter || !parameter->GetRange())
            continue;
        const wxString text = TypedText(entry);
        if (text.empty() || !TypedBound(*entry, text, ">=").empty())
            continue;
        // The request object lives as long as its row of the tree; its id tells a request
        // read again from the database (or one not stored yet, id 0) from the one before.
        const std::string key = std::to_string(criteria.GetId()) + "@" +
                                std::to_string(reinterpret_cast<uintptr_t>(&criteria)) + "/" +
                                std::to_string(parameter->GetId()) + "/" + text.utf8_string();
        {
            std::lock_guard<std::mutex> guard(lock);
            if (!told.insert(key).second)
                continue;
        }
        wxLogWarning("The bound '%s' typed for \"%s\" of the search request \"%s\" is no number: the request takes "
                     "no bound from it.",
                     text, parameter->GetName(), criteria.GetName());
    }
}

/// The two bounds joined by " AND ", either of them possibly empty.
wxString JoinBounds(const wxString& lower, const wxString& upper)
{
    if (!lower.empty() && !upper.empty())
        return lower + " AND " + upper;
    return lower + upper;
}

/// One bound of a full-index range over a pair of parameters, or empty.
wxString PairBound(const SearchCriteriaParameter* entry, ClassValue::ValueType type, const wxString& sign)
{
    const wxString typedText = TypedText(entry);
    if (!typedText.empty())
    {
        const wxString number = TypedBound(*entry, typedText, sign);
        return number.empty() ? wxString() : "CatalogIndex.digitalValue" + sign + number;
    }
    const ParameterValue* value = entry ? entry->GetValue() : nullptr;
    if (!value || value->IsAnyValue() || !value->GetValue())
        return wxString();
    const ClassValue& typed = *value->GetValue();
    switch (type)
    {
    case ClassValue::TYPE_INT:
    case ClassValue::TYPE_LONG:
    case ClassValue::TYPE_SHORTDATE:
        return "CatalogIndex.digitalValue" + sign + Int32Text(WholeNumber(typed));
    case ClassValue::TYPE_DOUBLE:
        return "CatalogIndex.digitalValue" + sign + TwoDecimals(RealNumber(typed));
    case ClassValue::TYPE_DATETIME:
        return "CatalogIndex.textValue" + sign + DateLiteral(typed.GetDateTime());
    default:
        return wxString();
    }
}

/// One bound of a full-index range value, in the form its type gives; empty for other types.
wxString ValueBound(const ClassValue& typed, const wxString& sign)
{
    switch (typed.GetType())
    {
    case ClassValue::TYPE_INT:
    case ClassValue::TYPE_SHORTDATE:
        return wxString::Format("CatalogIndex.digitalValue %s %d", sign, static_cast<int>(WholeNumber(typed)));
    case ClassValue::TYPE_LONG:
        return wxString::Format("CatalogIndex.digitalValue %s %lld", sign, static_cast<long long>(typed.GetLong()));
    case ClassValue::TYPE_DOUBLE:
        return "CatalogIndex.digitalValue" + sign + TwoDecimals(typed.GetDouble());
    case ClassValue::TYPE_DATETIME:
        return wxString::Format("CatalogIndex.textValue %s %s", sign, DateLiteral(typed.GetDateTime()));
    default:
        return wxString();
    }
}

wxString ValueBoundSpaced(const ClassValue& typed, const wxString& sign)
{
    // With both bounds the real numbers are written with blanks around the sign as well.
    if (typed.GetType() == ClassValue::TYPE_DOUBLE)
        return wxString::Format("CatalogIndex.digitalValue %s %s", sign, TwoDecimals(typed.GetDouble()));
    return ValueBound(typed, sign);
}

/// The LIKE conditions of a model-variant entry, or empty.
wxString VariantCondition(const SearchCriteriaParameter& entry)
{
    if (entry.IsNull())
        return wxString();
    wxString text = entry.GetString();
    const ParameterValue* value = entry.GetValue();
    if (text.empty() || (value && value->IsAnyValue() && text == value->GetText()))
        return wxString();
    // "%" would be a wildcard of its own inside the pattern; "_" matches it (and any one
    // character), so the user's "%" still finds itself.
    text.Replace("%", "_");
    wxString conditions;
    wxStringTokenizer words(text, " \t\r\n", wxTOKEN_STRTOK);
    while (words.HasMoreTokens())
    {
        if (!conditions.empty())
            conditions << " OR ";
        conditions << "ShortCatalogIndex.indxMODELVARIANT LIKE "
                   << DataBase::QuoteText("%" + words.GetNextToken() + "%");
    }
    return conditions.empty() ? wxString() : "(" + conditions + ")";
}

bool IsTrue(const ParameterValue* value)
{
    const ClassValue* typed = value ? value->GetValue() : nullptr;
    return typed && typed->GetType() == ClassValue::TYPE_BOOL && typed->GetBool();
}

/// The conditions of a request over one index table: a global request's children each in
/// parentheses, joined by " OR " and followed by a blank. count receives the number of
/// parameter conditions; for a global request that of the last child that has conditions
/// (a child without any must not make it 0), which the full-index sub-select compares with,
/// exact while the children with conditions have equally many.
wxString CriteriaConditions(const SqlQueryBuilder& builder, SearchCriteria* criteria, bool shortIndex,
                            unsigned long& count)
{
    if (criteria->GetType() != SearchCriteria::SEARCH_CRITERIA_GLOBAL)
        return builder.BuildWhereAppendixForCatalogItems(criteria, shortIndex, count);
    wxString conditions;
    for (SearchCriteria* child : criteria->GetChildren())
    {
        unsigned long childCount = 0;
        const wxString part = builder.BuildWhereAppendixForCatalogItems(child, shortIndex, childCount);
        if (part.empty())
            continue;
        count = childCount;
        if (!conditions.empty())
            conditions << " OR ";
        conditions << "(" << part << ")";
    }
    if (!conditions.empty())
        conditions << " ";
    return conditions;
}

} // namespace

bool SqlQueryBuilder::IsShortIndex(const Parameter* parameter)
{
    return parameter && ShortIndexStruct::IsShortIndexType(parameter->GetModelType());
}

void SqlQueryBuilder::GetRangeSign(Parameter::RangeSign sign, wxString& upper, wxString& lower) const
{
    switch (sign)
    {
    case Parameter::GT_LE:
        lower = ">";
        upper = "<=";
        break;
    case Parameter::GE_LT:
        lower = ">=";
        upper = "<";
        break;
    case Parameter::GE_LE:
        lower = ">=";
        upper = "<=";
        break;
    case Parameter::RANGE_SIGN_NONE:
        wxLogError("No RangeSign we use default GE_LE");
        lower = ">=";
        upper = "<=";
        break;
    default:
        break;
    }
}

wxString SqlQueryBuilder::GetConditionForShortIndexRange(const wxString& column, const ParameterValue* from,
                                                         const ParameterValue* to, const wxString& lowerSign,
                                                         const wxString& upperSign) const
{
    wxString result;
    const auto bound = [&](const ParameterValue* value, const wxString& sign)
    {
        if (!value || value->IsAnyValue() || !value->GetValue())
            return;
        const ClassValue& typed = *value->GetValue();
        wxString number;
        switch (typed.GetType())
        {
        case ClassValue::TYPE_INT:
        case ClassValue::TYPE_LONG:
        case ClassValue::TYPE_SHORTDATE:
            number = Int32Text(WholeNumber(typed));
            break;
        case ClassValue::TYPE_DOUBLE:
            number = TwoDecimals(typed.GetDouble());
            break;
        default:
            wxLogError("Unexpected type %d in GetConditionForShortIndexRange.", static_cast<int>(typed.GetType()));
            return;
        }
        if (!result.empty())
            result << " AND ";
        result << "ShortCatalogIndex." << column << sign << number;
    };
    bound(from, lowerSign);
    bound(to, upperSign);
    return result;
}

wxString SqlQueryBuilder::GetIndexParamCondition(unsigned long paramId, const wxString& condition) const
{
    if (condition.empty())
        return wxString();
    return " (CatalogIndex.paramID=" + IdText(paramId) + " AND " + condition + ") ";
}

wxString SqlQueryBuilder::GetRangeCondition(SearchCriteriaParameter* from, SearchCriteriaParameter* to) const
{
    const SearchCriteriaParameter* decider = from ? from : to;
    if (!decider || !decider->GetValue() || !decider->GetValue()->GetValue())
        return wxString();
    wxString upperSign;
    wxString lowerSign;
    GetRangeSign(decider->GetParameter()->GetRangeSign(), upperSign, lowerSign);
    const ClassValue::ValueType type = decider->GetValue()->GetValue()->GetType();
    return JoinBounds(PairBound(from, type, lowerSign), PairBound(to, type, upperSign));
}

wxString SqlQueryBuilder::GetRangeCondition(SearchCriteriaParameter* parameter, const ParameterValue* from,
                                            const ParameterValue* to) const
{
    const ClassValue* lower = from ? from->GetValue() : nullptr;
    const ClassValue* upper = to ? to->GetValue() : nullptr;
    if (!lower && !upper)
        return wxString();
    wxString upperSign;
    wxString lowerSign;
    GetRangeSign(parameter->GetParameter()->GetRangeSign(), upperSign, lowerSign);
    if (lower && upper)
    {
        // The upper value's type decides the form of both bounds.
        switch (upper->GetType())
        {
        case ClassValue::TYPE_INT:
        case ClassValue::TYPE_SHORTDATE:
        case ClassValue::TYPE_LONG:
        case ClassValue::TYPE_DOUBLE:
        case ClassValue::TYPE_DATETIME:
            break;
        default:
            return wxString();
        }
        return ValueBoundSpaced(*lower, lowerSign) + " AND " + ValueBoundSpaced(*upper, upperSign);
    }
    return lower ? ValueBound(*lower, lowerSign) : ValueBound(*upper, upperSign);
}

wxString SqlQueryBuilder::GetValueCondition(SearchCriteriaParameter* parameter) const
{
    const ParameterValue* chosen = parameter->GetValue();
    if (parameter->IsNull() || !chosen || !chosen->GetValue())
        return wxString();
    const ClassValue& typed = *chosen->GetValue();
    const bool hasBase = chosen->IsDefaultValue();
    switch (typed.GetType())
    {
    case ClassValue::TYPE_INT:
    case ClassValue::TYPE_SHORTDATE:
    {
        long entered = 0;
        if (!parameter->Convert(&entered))
            entered = 0;
        const int32_t number = static_cast<int32_t>(entered);
        if (number == (hasBase ? static_cast<int32_t>(WholeNumber(typed)) : 0))
            return wxString();
        return "CatalogIndex.digitalValue=" + Int32Text(number);
    }
    case ClassValue::TYPE_LONG:
    {
        long entered = 0;
        if (!parameter->Convert(&entered))
            entered = 0;
        if (static_cast<int64_t>(entered) == (hasBase ? typed.GetLong() : 0))
            return wxString();
        return "CatalogIndex.digitalValue=" + Int32Text(entered);
    }
    case ClassValue::TYPE_DOUBLE:
    {
        double entered = 0.0;
        if (!parameter->Convert(&entered))
            entered = 0.0;
        if (std::fabs(entered - (hasBase ? typed.GetDouble() : 0.0)) < 0.01)
            return wxString();
        return "CatalogIndex.digitalValue=" + TwoDecimals(entered);
    }
    case ClassValue::TYPE_STRING:
    {
        const wxString entered = parameter->GetString();
        if (entered == (hasBase ? typed.GetText() : wxString()))
            return wxString();
        // The statement is never used as a format template, so "%" stays as the user
        // typed it and compares equal to the stored text.
        return "CatalogIndex.textValue=" + DataBase::QuoteText(entered);
    }
    case ClassValue::TYPE_BOOL:
    {
        bool entered = false;
        if (!parameter->Convert(&entered))
            entered = false;
        if (entered == (hasBase ? typed.GetBool() : false))
            return wxString();
        return wxString("CatalogIndex.digitalValue=") + (entered ? "1" : "0");
    }
    case ClassValue::TYPE_DATETIME:
    {
        wxDateTime entered;
        if (!parameter->Convert(&entered) || !entered.IsValid())
            return wxString();
        if (hasBase && typed.GetDateTime().IsValid() && entered == typed.GetDateTime())
            return wxString();
        return "CatalogIndex.textValue=" + DateLiteral(entered);
    }
    default:
        return wxString();
    }
}

wxString SqlQueryBuilder::GetShortIndexCondition(const SearchCriteriaParameter& entry,
                                                 const SearchCriteriaParameter* lowerEntry,
                                                 const SearchCriteriaParameter* upperEntry, const ParameterValue* lower,
                                                 const ParameterValue* upper, Parameter::RangeSign rangeSign,
                                                 int64_t& optionMask) const
{
    const Parameter* parameter = entry.GetParameter();
    const ParameterValue* value = entry.GetValue();
    const int type = parameter->GetModelType();
    const char* column = ShortIndexStruct::GetColumnName(type);
    const wxString qualified = column ? "ShortCatalogIndex." + wxString(column) : wxString();
    switch (type)
    {
    case 1:
    case 2:
    case 4:
    case 13:
    case 14:
    case 15:
    case 100:
    case 200:
    case 400:
    case 401:
    case 402:
        return qualified + "=" + IdText(value->GetId());
    case 101:
        return qualified + "=" +
               DataBase::QuoteText(value->GetValue() ? value->GetValue()->GetString() : value->GetText());
    case 12:
    {
        const wxString text = value->GetValue() ? value->GetValue()->GetString() : value->GetText();
        return qualified + "=" + Int32Text(ClassValue::GetCurrency(text));
    }
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 16:
    case 201:
    case 202:
    {
        const wxString typedLower = TypedText(lowerEntry);
        const wxString typedUpper = TypedText(upperEntry);
        if (!lower && !upper && typedLower.empty() && typedUpper.empty())
            return wxString();
        wxString upperSign;
        wxString lowerSign;
        GetRangeSign(rangeSign, upperSign, lowerSign);
        // A typed bound stands in for the any value its entry keeps as chosen value.
        const auto bound = [&](const SearchCriteriaParameter* typedEntry, const wxString& typed,
                               const ParameterValue* listed, const wxString& sign)
        {
            if (typed.empty())
                return GetConditionForShortIndexRange(column, listed, nullptr, sign, sign);
            const wxString number = TypedBound(*typedEntry, typed, sign);
            return number.empty() ? wxString() : qualified + sign + number;
        };
        return JoinBounds(bound(lowerEntry, typedLower, lower, lowerSign),
                          bound(upperEntry, typedUpper, upper, upperSign));
    }
    case 3:
        return VariantCondition(entry);
    case 24:
    case 102:
    case 103:
    case 104:
        return wxString();
    default:
        if (IsTrue(value))
            optionMask |= CatalogItem::GetOptionMask(parameter->GetModelType());
        return wxString();
    }
}

wxString SqlQueryBuilder::GetFullIndexCondition(SearchCriteriaParameter& entry, SearchCriteriaParameter* lowerEntry,
                                                SearchCriteriaParameter* upperEntry) const
{
    const Parameter* parameter = entry.GetParameter();
    const ParameterValue* value = entry.GetValue();
    const unsigned long id = parameter->GetId();
    switch (ElementKind(parameter))
    {
    case ParameterUI::UI_TEXT:
        if (parameter->GetRange())
            return GetIndexParamCondition(id, GetRangeCondition(lowerEntry, upperEntry));
        return GetIndexParamCondition(id, GetValueCondition(&entry));
    case ParameterUI::UI_VALUE_LIST:
    case ParameterUI::UI_CHECKLISTBOX:
    {
        wxString ids;
        for (const ParameterValue* chosen : entry.GetValues())
        {
            if (!chosen)
                continue;
            if (!ids.empty())
                ids << " OR ";
            ids << "CatalogIndex.valueID=" << IdText(chosen->GetId());
        }
        return ids.empty() ? wxString() : GetIndexParamCondition(id, "(" + ids + ")");
    }
    case ParameterUI::UI_CHECKBOX:
        // A check box's index row holds the offer's own text or number, typed by the
        // parameter's default value, never a value id (see CatalogIndexValue): the row itself
        // says the offer shows the option, whatever the page wrote for it.
        return " (CatalogIndex.paramID=" + IdText(id) + ") ";
    case ParameterUI::UI_COMBOBOX:
    case ParameterUI::UI_RADIOBOX:
        if (const Range* range = parameter->GetRange())
            return GetIndexParamCondition(range->GetFrom(), GetRangeCondition(lowerEntry, upperEntry));
        if (const Range* range = value->GetRange())
        {
            const ParameterValue* lower = value->GetId() == range->GetFrom() ? value
                                          : range->GetFrom() == 0            ? nullptr
                                                                  : ValueAt(parameter, range->GetIndexFrom());
            const ParameterValue* upper = value->GetId() == range->GetTo() ? value
                                          : range->GetTo() == 0            ? nullptr
                                                                           : ValueAt(parameter, range->GetIndexTo());
            return GetIndexParamCondition(id, GetRangeCondition(&entry, lower, upper));
        }
        return GetIndexParamCondition(id, "CatalogIndex.valueID=" + IdText(value->GetId()));
    default:
        return wxString();
    }
}

wxString SqlQueryBuilder::BuildWhereAppendixForCatalogItems(SearchCriteria* criteria, bool shortIndex,
                                                            unsigned long& count) const
{
    count = 0;
    WarnUnreadableBounds(*criteria);
    int64_t optionMask = 0;
    std::set<size_t> handledPairs;
    wxString result;
    for (SearchCriteriaParameter* entry : criteria->GetParameters())
    {
        const Parameter* parameter = entry->GetParameter();
        const ParameterValue* value = entry->GetValue();
        const ParameterUI::HtmlUIType kind = ElementKind(parameter);
        if (!parameter || !value || (value->IsAnyValue() && kind != ParameterUI::UI_TEXT) ||
            kind == ParameterUI::UI_NONE)
            continue;

        SearchCriteriaParameter* lowerEntry = nullptr;
        SearchCriteriaParameter* upperEntry = nullptr;
        const ParameterValue* lower = nullptr;
        const ParameterValue* upper = nullptr;
        Parameter::RangeSign rangeSign = parameter->GetRangeSign();
        if (const Range* range = parameter->GetRange())
        {
            if (handledPairs.count(parameter->GetId()) > 0)
                continue;
            const bool isLower = parameter->GetId() == range->GetFrom();
            const Parameter* partner = SiteParameterAt(criteria, isLower ? range->GetIndexTo() : range->GetIndexFrom());
            SearchCriteriaParameter* partnerEntry =
                partner ? criteria->FindCriteriaParameterByParameter(partner) : nullptr;
            lowerEntry = isLower ? entry : partnerEntry;
            upperEntry = isLower ? partnerEntry : entry;
            handledPairs.insert(parameter->GetId());
            if (partner)
                handledPairs.insert(partner->GetId());
            lower = lowerEntry ? lowerEntry->GetValue() : nullptr;
            upper = upperEntry ? upperEntry->GetValue() : nullptr;
            if (!isLower && partner)
                rangeSign = partner->GetRangeSign();
        }
        else if (const Range* valueRange = value->GetRange())
        {
            if (value->GetId() == valueRange->GetFrom())
            {
                lower = value;
                upper = valueRange->GetTo() == 0 ? nullptr : ValueAt(parameter, valueRange->GetIndexTo());
            }
            else
            {
                lower = valueRange->GetFrom() == 0 ? nullptr : ValueAt(parameter, valueRange->GetIndexFrom());
                upper = value;
            }
        }

        if (IsShortIndex(parameter) != shortIndex)
            continue;
        const wxString condition =
            shortIndex ? GetShortIndexCondition(*entry, lowerEntry, upperEntry, lower, upper, rangeSign, optionMask)
                       : GetFullIndexCondition(*entry, lowerEntry, upperEntry);
        if (condition.empty())
            continue;
        if (!result.empty())
            result << (shortIndex ? " AND " : " OR ");
        result << condition;
        ++count;
    }
    if (optionMask != 0)
        result << (result.empty() ? "" : " AND ") << "(ShortCatalogIndex.indxChecks & "
               << wxString::Format("%lld", static_cast<long long>(optionMask)) << ") != 0";
    return result;
}

wxString SqlQueryBuilder::GetWhereAppendixForShortIndexs(CombinationCriteria* node) const
{
    SearchCriteria* criteria = node ? node->GetCriteria() : nullptr;
    if (!node || !node->IsCriteria() || !criteria)
        return wxString();
    unsigned long count = 0;
    const wxString conditions = CriteriaConditions(*this, criteria, true, count);
    return conditions.empty() ? wxString(" 1") : " (" + conditions + ")";
}

wxString SqlQueryBuilder::GetWhereAppendixForIndexs(CombinationCriteria* node, const ArraySizeT* among) const
{
    SearchCriteria* criteria = node ? node->GetCriteria() : nullptr;
    if (!node || !node->IsCriteria() || !criteria)
        return wxString();
    unsigned long count = 0;
    const wxString conditions = CriteriaConditions(*this, criteria, false, count);
    if (conditions.empty())
        return wxString();
    // A few offers looked at: the index rows of those only, not of every offer the
    // conditions take.
    const wxString where =
        among ? "(" + conditions + ") AND CatalogIndex.catalogItemID IN (" + GenarateINListIds(among) + ")"
              : conditions;
    return "WHERE " + where + " GROUP BY CatalogIndex.catalogItemID HAVING (COUNT(CatalogIndex.paramID)=" +
           wxString::Format("%lu", count) + ")";
}

wxString SqlQueryBuilder::GenarateINListIds(const ArraySizeT* ids) const
{
    return ids ? GenarateINListIds(*ids) : wxString();
}

wxString SqlQueryBuilder::GenarateINListIds(const ArraySizeT& ids) const
{
    return JoinIds(ids.GetCount(), [&ids](size_t i) { return ids[i]; });
}

wxString SqlQueryBuilder::GenarateINListIds(const ArrayFavoriteFolders& folders) const
{
    return JoinIds(folders.GetCount(), [&folders](size_t i) { return folders[i]->GetId(); });
}

} // namespace Dravnel::Core
