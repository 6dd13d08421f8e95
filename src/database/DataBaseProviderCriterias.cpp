/*
 * Saves, loads, repairs and compares search requests, which live in SearchCriteria with their
 * chosen values in SearchCriteriaParameters. Writing inserts a request first, because its value
 * rows and children need its id, and records the new ids so that a failed save can be undone.
 * Loading reads the request rows, then the value rows of each, and fits those to what the site and
 * page currently offer: unknown parameters are dropped, invalid values replaced and absent
 * parameters added, in memory and in the table. The date indexes filled during loading are used
 * again on update, so that unchanged save times survive the rewriting of the value rows.
 */
#include "data/ArraySizeT.h"
#include "data/ArraySortedSizeT.h"
#include "data/ClassValue.h"
#include "data/Parameter.h"
#include "data/ParameterValue.h"
#include "data/SearchCriteria.h"
#include "data/SearchCriteriaParameter.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "data/WorkflowData.h"
#include "database/DataBase.h"
#include "database/DataBaseProvider.h"
#include "database/SqlQueryBuilder.h"
#include "stringencoders/modp_numtoa.h"

#include <memory>
#include <vector>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

// Seconds since the Unix epoch, the unit of the dateInsert values in the value rows.
int64_t NowSeconds() { return static_cast<int64_t>(wxDateTime::Now().GetTicks()); }

wxString PowerText(double power)
{
    char buffer[64];
    // Writes at most two decimals and always a point, so 0.256 becomes "0.26". A locale-dependent
    // format could write a decimal comma, which SQL would read as the start of another value.
    modp_dtoa2(power, buffer, 2);
    return wxString::FromAscii(buffer);
}

/// The request's id followed by its children's, for the value rows of both.
ArraySizeT CriteriaAndChildrenIds(const SearchCriteria* criteria)
{
    // For request 7 with children 8 and 9 the result is 7, 8, 9.
    ArraySizeT ids;
    ids.Add(criteria->GetId());
    for (const SearchCriteria* child : criteria->GetChildren())
        ids.Add(child->GetId());
    return ids;
}

/// One stored value row as read, before it is checked against the site.
struct StoredValue
{
    size_t paramId;
    size_t valueId;
    wxString textValue;
    int64_t dateInsert;
};

} // namespace

// Stores a request with its children, or nothing. The ids of the rows written are gathered in
// stored, and on failure they tell UndoInsertedCriterias what to take back.
bool DataBaseProvider::InsertCriteria(SearchCriteria* criteria)
{
    ArraySizeT stored;
    if (InsertCriteriaRows(criteria, criteria->GetParentId(), stored))
        return true;
    UndoInsertedCriterias(criteria, stored);
    return false;
}

// Writes one request, then its values, then calls itself for the children of a global request.
// Parents go first because a child row carries the parent's new id. On false, rows may already be
// in the table; the caller has to pass stored to UndoInsertedCriterias.
bool DataBaseProvider::InsertCriteriaRows(SearchCriteria* criteria, size_t parentId, ArraySizeT& stored)
{
    const Priority* priority = criteria->GetPriority();
    // NULL lets SQLite assign the id. The remaining values go in by position, in the order
    // GetCriteria reads them back: parent 1, page 2, name 3, up to the priority type in column 10.
    const wxString sql = wxString::Format(
        "INSERT INTO SearchCriteria VALUES(NULL, %zu, %zu, %s, %d, %d, %d, %zu, %d, %s, %d);", parentId,
        criteria->GetPage()->GetId(), DataBase::QuoteText(criteria->GetName()), static_cast<int>(criteria->GetType()),
        criteria->IsEnabled() ? 1 : 0, criteria->IsAutoName() ? 1 : 0, criteria->GetMaxMessagesCount(),
        criteria->GetRefreshTimePeriod(), PowerText(priority->GetPower()), static_cast<int>(priority->GetType()));
    {
        // Offer inserts of the command threads must not come between the insert and its id.
        wxCriticalSectionLocker lock(m_database->GetSection());
        int64_t id = 0;
        if (!m_database->ExecuteNonQuery(sql, id, &m_errorText))
            return false;
        // A stale id (a copy of a stored request) must not keep its value rows from this row.
        criteria->SetNewId();
        criteria->SetId(static_cast<size_t>(id));
    }
    criteria->SetParentId(parentId);
    // Noted as soon as the row exists and before its values are written, so that a failure in the
    // next step still gets this row removed.
    stored.Add(criteria->GetId());

    // A request without values (a global request keeps its conditions in its children) has
    // nothing more to write.
    const wxString values = GetCriteriaValuesQuery(criteria, false);
    int64_t lastId = 0;
    if (!values.empty() && !m_database->ExecuteNonQuery(values, lastId, &m_errorText))
        return false;
    if (criteria->GetType() == SearchCriteria::SEARCH_CRITERIA_GLOBAL)
        for (SearchCriteria* child : criteria->GetChildren())
            if (!InsertCriteriaRows(child, criteria->GetId(), stored))
                return false;
    return true;
}

// Takes back a partly finished save. Value rows are deleted before the requests they belong to,
// and the ids in memory are reset only once the rows are gone.
void DataBaseProvider::UndoInsertedCriterias(SearchCriteria* criteria, const ArraySizeT& stored)
{
    if (stored.IsEmpty())
        return;
    const wxString ids = m_queryBuilder->GenarateINListIds(stored);
    if (!m_database->ExecuteNonQuery(wxString::Format("DELETE FROM SearchCriteriaParameters WHERE criteriaID IN (%s);\n"
                                                      "DELETE FROM SearchCriteria WHERE criteriaId IN (%s);",
                                                      ids, ids)))
    {
        // The ids stay set in this case, since the rows they name may still exist.
        wxLogError("Search request \"%s\" was stored in part: the rows %s stay.", criteria->GetName(), ids);
        return;
    }
    // Only ids noted in stored are reset. When UpdateCriteria calls this, stored holds just new
    // children, so the id of the existing parent is left alone.
    if (stored.Index(criteria->GetId()) >= 0)
        criteria->SetNewId();
    for (SearchCriteria* child : criteria->GetChildren())
        if (stored.Index(child->GetId()) >= 0)
            child->SetNewId();
}

// Builds one INSERT for each chosen value and returns an empty string when there is none. Without
// keepDates, or with no dates recorded, the current time is used throughout.
wxString DataBaseProvider::GetCriteriaValuesQuery(SearchCriteria* criteria, bool keepDates) const
{
    // Kept dates: each value row keeps the time its parameter was first saved, which the
    // date indexes give by parameter position.
    const ArrayDateTimeIndexs& dates = criteria->GetDateTimeIndexes();
    int64_t date = NowSeconds();
    size_t next = 0;
    if (keepDates && !dates.IsEmpty())
        date = dates[next++]->time;
    wxString sql;
    const SearchCriteriaParameters& parameters = criteria->GetParameters();
    for (size_t position = 0; position < parameters.GetCount(); ++position)
    {
        // An entry's number is the first position its time applies to. With {time 100, number 0}
        // and {time 200, number 2}, positions 0 and 1 get 100, and position 2 and later get 200.
        // The inner loop is a while because several entries can share one position, and the last
        // of them counts.
        while (keepDates && next < dates.GetCount() && dates[next]->number <= position)
            date = dates[next++]->time;
        const SearchCriteriaParameter* parameter = parameters[position];
        // A null value stands for "nothing chosen" and is stored with value id 0.
        for (const ParameterValue* value : parameter->GetValues())
            sql << m_queryBuilder->GetInsertCriteriaValue(parameter, value ? value->GetId() : 0, criteria->GetId(),
                                                          static_cast<long>(date));
    }
    return sql;
}

// Saves changes to a stored request. Children with id 0 are new and get inserted, the others are
// updated, and removedChildren, which may be null, are deleted. On false, the inserted children
// have been passed to UndoInsertedCriterias.
bool DataBaseProvider::UpdateCriteria(SearchCriteria* criteria, bool withParameters,
                                      const SearchCriterias* removedChildren)
{
    // Everything that touches stored rows runs as one transaction, built before new children
    // get their ids; the new children are inserted first and removed again when it fails.
    // Removed children go in the same transaction, so a refused update deletes none of them.
    wxString sql = GetUpdateCriteriaQuery(criteria, withParameters);
    if (removedChildren)
        for (const SearchCriteria* child : *removedChildren)
            if (child->GetId() != 0)
                sql << GetDeleteCriteriaQuery(child) << "\n";
    ArraySizeT stored;
    bool done = true;
    if (criteria->GetType() == SearchCriteria::SEARCH_CRITERIA_GLOBAL)
        for (SearchCriteria* child : criteria->GetChildren())
            if (child->GetId() == 0 && !InsertCriteriaRows(child, criteria->GetId(), stored))
            {
                done = false;
                break;
            }
    int64_t lastId = 0;
    // If inserting a child failed, done stops the update from running at all, so the existing rows
    // keep their old content.
    if (done && m_database->ExecuteNonQuery(sql, lastId, &m_errorText))
        return true;
    UndoInsertedCriterias(criteria, stored);
    return false;
}

// Page, parent and type are not part of the UPDATE and stay as first stored. Children with id 0
// are passed over, because UpdateCriteria inserts them with their current content.
wxString DataBaseProvider::GetUpdateCriteriaQuery(SearchCriteria* criteria, bool withParameters) const
{
    const Priority* priority = criteria->GetPriority();
    wxString sql = wxString::Format("UPDATE SearchCriteria SET name=%s, isEnabled=%d, isAutoName=%d, "
                                    "maxMessagesCount=%zu, refreshTimePeriod=%d, priorityPower=%s, priorityType=%d "
                                    "WHERE ROWID=%zu;\n",
                                    DataBase::QuoteText(criteria->GetName()), criteria->IsEnabled() ? 1 : 0,
                                    criteria->IsAutoName() ? 1 : 0, criteria->GetMaxMessagesCount(),
                                    criteria->GetRefreshTimePeriod(), PowerText(priority->GetPower()),
                                    static_cast<int>(priority->GetType()), criteria->GetId());
    // Value rows are not compared but replaced as a whole: all are deleted and written again, with
    // their old times kept. Without withParameters they are not touched.
    if (withParameters)
        sql << wxString::Format("DELETE FROM SearchCriteriaParameters WHERE criteriaID=%zu;\n", criteria->GetId())
            << GetCriteriaValuesQuery(criteria, true) << "\n";
    if (criteria->GetType() == SearchCriteria::SEARCH_CRITERIA_GLOBAL)
        for (SearchCriteria* child : criteria->GetChildren())
            if (child->GetId() != 0)
                sql << GetUpdateCriteriaQuery(child, withParameters);
    return sql;
}

bool DataBaseProvider::DeleteCriteria(SearchCriteria* criteria)
{
    // One transaction, so that no value rows outlive their request; children stored but not
    // in memory are found by their parent id.
    return m_database->ExecuteNonQuery(GetDeleteCriteriaQuery(criteria));
}

// The value rows must go first: the subselect finds the children through SearchCriteria, and once
// those rows were deleted it would find none. Children known in memory and by parent id may
// overlap, which does no harm in an IN condition.
wxString DataBaseProvider::GetDeleteCriteriaQuery(const SearchCriteria* criteria) const
{
    const size_t id = criteria->GetId();
    return wxString::Format(
        "DELETE FROM SearchCriteriaParameters WHERE criteriaID IN (%s) OR criteriaID IN (SELECT criteriaId FROM "
        "SearchCriteria WHERE parentId = %zu);\nDELETE FROM SearchCriteria WHERE criteriaId=%zu OR parentId =%zu;",
        m_queryBuilder->GenarateINListIds(CriteriaAndChildrenIds(criteria)), id, id, id);
}

// Loads the page's top-level requests, those with parentId 0; children come separately through
// LoadChildCriterias. If reading fails midway, the requests already added stay in the page.
bool DataBaseProvider::LoadCriterias(WebPage* page)
{
    return ReadCriterias(
        wxString::Format("SELECT * FROM SearchCriteria WHERE parentId = 0 AND pageID=%zu", page->GetId()), page,
        [page, this](std::unique_ptr<SearchCriteria> criteria)
        {
            // A request that fails the check is kept but switched off and marked, so it stays
            // visible without running. Only the object changes here, not the stored row.
            if (!CheckCriteria(criteria.get()))
            {
                criteria->SetEnabled(false);
                criteria->SetHasErrors(true);
            }
            // A global request has its conditions in its children, so it is left out of this step.
            if (criteria->GetType() != SearchCriteria::SEARCH_CRITERIA_GLOBAL)
                criteria->FillParameterIndexes();
            page->GetCriterias().Add(criteria.release());
        });
}

// Returns the children of all the page's requests in one flat list. They are not attached to
// parents here; each was built with its parent id, by which they can be assigned.
bool DataBaseProvider::LoadChildCriterias(WebPage* page, SearchCriterias& criterias)
{
    return ReadCriterias(
        wxString::Format("SELECT * FROM SearchCriteria WHERE parentId != 0 AND pageID=%zu", page->GetId()), page,
        [&criterias](std::unique_ptr<SearchCriteria> criteria)
        {
            criteria->FillParameterIndexes();
            criterias.Add(criteria.release());
        });
}

// Shared reading loop of both loaders. Each finished request is handed to take, which becomes its
// owner. The statement is closed on every path once the query has succeeded.
bool DataBaseProvider::ReadCriterias(const wxString& sql, WebPage* page,
                                     const std::function<void(std::unique_ptr<SearchCriteria>)>& take)
{
    sqlite3_stmt* stmt = nullptr;
    if (!m_database->SelectQuery(sql, &stmt))
        return KeepReadFailure();
    // SelectQuery already stands on the first row, so the statement is rewound before the loop
    // steps through it.
    sqlite3_reset(stmt);
    int rc = SQLITE_ROW;
    bool complete = true;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
    {
        std::unique_ptr<SearchCriteria> criteria(GetCriteria(stmt, page, complete));
        // A request read without all its values would search with fewer conditions than
        // the user set: it is not taken, and the failure is told.
        if (!complete)
            break;
        take(std::move(criteria));
    }
    m_database->CloseRecordSet(stmt);
    // Only SQLITE_DONE counts as a full read; any other code means that the loop ended early. When
    // complete is false, FillCriteriaParameters has already called KeepReadFailure, and the short
    // circuit avoids a second call.
    return complete && (rc == SQLITE_DONE || KeepReadFailure(rc));
}

// Builds a request from the current row, including its values, and gives it to the caller. Failure
// is told through complete, which is only ever set to false here, never back to true; the object
// is returned in both cases.
SearchCriteria* DataBaseProvider::GetCriteria(sqlite3_stmt* stmt, WebPage* page, bool& complete)
{
    auto criteria = std::make_unique<SearchCriteria>(
        DataBase::GetId(0, stmt), DataBase::GetFieldString(3, stmt),
        static_cast<SearchCriteria::SearchCriteriaType>(DataBase::GetFieldInt(4, stmt)), page,
        DataBase::GetId(1, stmt));
    // The first workflow that matches in both type and action is used; without one, no workflow is
    // set.
    for (WorkflowData* workflow : page->GetWorkflows())
        if (workflow->GetType() == WorkflowData::WORKFLOW_TYPE_SEARCH &&
            workflow->GetActionType() == WorkflowData::WORKFLOW_ACTION_SEARCH)
        {
            criteria->SetWorkflowData(workflow);
            break;
        }
    criteria->SetEnabled(DataBase::GetFieldBool(5, stmt));
    criteria->SetAutoName(DataBase::GetFieldBool(6, stmt));
    criteria->SetMaxMessagesCount(DataBase::GetFieldUInt(7, stmt));
    criteria->SetRefreshTimePeriod(DataBase::GetFieldInt(8, stmt));
    criteria->GetPriority()->SetPower(DataBase::GetFieldDouble(9, stmt));
    criteria->GetPriority()->SetType(static_cast<Priority::PriorityType>(DataBase::GetFieldInt(10, stmt)));
    if (!FillCriteriaParameters(criteria.get()))
        complete = false;
    return criteria.release();
}

bool DataBaseProvider::FillCriteriaParameters(SearchCriteria* criteria)
{
    // The rows are read whole before any of them is repaired: the repairs write to the
    // table being read. Nothing is repaired from rows read only in part.
    std::vector<StoredValue> rows;
    // Sorting by number brings the values of one parameter next to each other. AddParameter
    // depends on this, as it recognises a further value by comparing with the last parameter
    // added.
    sqlite3_stmt* stmt = nullptr;
    if (!m_database->SelectQuery(wxString::Format("SELECT * FROM SearchCriteriaParameters WHERE CriteriaId=%zu Order "
                                                  "By Number;",
                                                  criteria->GetId()),
                                 &stmt))
        return KeepReadFailure();
    sqlite3_reset(stmt);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        rows.push_back({DataBase::GetId(0, stmt), DataBase::GetId(1, stmt), DataBase::GetFieldString(3, stmt),
                        DataBase::GetFieldInt64(4, stmt)});
    m_database->CloseRecordSet(stmt);
    if (rc != SQLITE_DONE)
        return KeepReadFailure(rc);

    // Collects the site positions of the parameters found, so that the merge afterwards can tell
    // which ones the request lacks.
    ArraySortedSizeT siteIndexes(CompareSizeT);
    for (const StoredValue& row : rows)
        AddParameter(criteria, row.paramId, row.valueId, row.textValue, row.dateInsert, siteIndexes);
    MergeParametersSearchCriteria(criteria, siteIndexes);
    return true;
}

// Fits one stored row to the current site and page. Depending on the row it adds a parameter, adds
// another value to the last one, or drops the row. Repairs are written to the table at once.
void DataBaseProvider::AddParameter(SearchCriteria* criteria, size_t paramId, size_t valueId, const wxString& textValue,
                                    int64_t dateInsert, ArraySortedSizeT& siteIndexes)
{
    WebPage* page = criteria->GetPage();
    const WebSite* site = page->GetWebSite();
    bool found = false;
    // Two lookups are needed: the id gives the parameter's position in the site, and that position
    // gives the page's entry for it. If either is absent, the page no longer offers the parameter
    // and its rows are deleted.
    const size_t siteIndex = site->GetParametersIndexs().GetIndexByID(paramId, found);
    const int entry = found ? page->GetParameterIndexes().Index(siteIndex) : -1;
    if (entry < 0)
    {
        DeleteCriteriaParameter(criteria, paramId, 0);
        return;
    }
    const Parameter* parameter = site->GetParameters()[siteIndex];
    const ArraySortedSizeT* allowed = page->GetParameterIndexes()[static_cast<size_t>(entry)]->GetValuesIndexes();

    SearchCriteriaParameters& parameters = criteria->GetParameters();
    SearchCriteriaParameter* last = parameters.IsEmpty() ? nullptr : parameters[parameters.GetCount() - 1];
    // True for the second and later values of a parameter, such as several ticked boxes of one
    // checklist.
    const bool continuing = last && last->GetParameter()->GetId() == paramId;
    if (!continuing)
        siteIndexes.Add(siteIndex);

    size_t valuePosition = parameter->GetValuesIndexs().GetIndexByID(valueId, found);
    wxString text = textValue;
    // Value id 0 means that nothing was chosen and needs no repair. Other values must exist in the
    // parameter and also be among those this page allows.
    if (valueId != 0 && (!found || allowed->Index(valuePosition) < 0))
    {
        if (continuing)
            DeleteCriteriaParameter(criteria, paramId, valueId);
        size_t defaultPosition = 0;
        const ParameterValue* defaultValue = parameter->FindDefaultValue(allowed, defaultPosition);
        // Notes the position of the changed parameter. With three parameters so far, a continued
        // one is at position 2, while a new one will be added at position 3.
        criteria->GetUpdatedValueIndexes().Add(continuing ? parameters.GetCount() - 1 : parameters.GetCount());
        if (defaultValue)
        {
            text = defaultValue->GetValue() ? defaultValue->GetValue()->GetVariant().MakeString() : wxString();
            valueId = defaultValue->GetId();
            // The position has to follow the new id, because the value is fetched by position
            // below.
            valuePosition = defaultPosition;
        }
        else
        {
            text.clear();
            valueId = 0;
        }
        UpdateCriteriaParameter(criteria, parameter, valueId, text);
    }
    const ParameterValue* chosen = valueId != 0 ? parameter->GetValues()[valuePosition] : nullptr;

    if (continuing)
        last->GetValues().Add(chosen);
    else
    {
        size_t defaultPosition = 0;
        auto added = std::make_unique<SearchCriteriaParameter>(
            parameter, chosen, parameter->FindDefaultValue(allowed, defaultPosition), static_cast<size_t>(entry), true);
        // A free-text parameter gets back what was typed, whatever its chosen value holds: a
        // typed price keeps the site's "any" value, a number, as its chosen value, and without
        // its text the request would fail its check and be switched off at every start.
        if (parameter->GetParameterUI() && parameter->GetParameterUI()->GetElementUI() == ParameterUI::UI_TEXT)
            static_cast<wxVariant&>(*added) = text;
        parameters.Add(added.release());
    }

    // Records a time only where it changes. Parameters saved at 100, 100 and 200 give {100, 0} and
    // {200, 2}, which GetCriteriaValuesQuery expands again on update.
    ArrayDateTimeIndexs& dates = criteria->GetDateTimeIndexes();
    if (dates.IsEmpty())
        dates.Add(new DateTimeIndex{dateInsert, 0});
    else if (dates[dates.GetCount() - 1]->time != dateInsert)
        dates.Add(new DateTimeIndex{dateInsert, parameters.GetCount() - 1});
}

// Appends the parameters that the page offers and the request lacks, and stores them at once.
// Nothing is done when the request already has as many parameters as the page has entries.
void DataBaseProvider::MergeParametersSearchCriteria(SearchCriteria* criteria, const ArraySortedSizeT& siteIndexes)
{
    WebPage* page = criteria->GetPage();
    const ArrayValueOfParamItems& entries = page->GetParameterIndexes();
    SearchCriteriaParameters& parameters = criteria->GetParameters();
    if (parameters.GetCount() >= entries.GetCount())
        return;
    const int64_t now = NowSeconds();
    bool first = true;
    for (size_t i = 0; i < entries.GetCount() && parameters.GetCount() < entries.GetCount(); ++i)
    {
        const size_t siteIndex = entries[i]->GetParameterIndex();
        if (siteIndexes.Index(siteIndex) >= 0)
            continue;
        const Parameter* parameter = page->GetWebSite()->GetParameters()[siteIndex];
        const ArraySortedSizeT* allowed = entries[i]->GetValuesIndexes();
        size_t position = 0;
        // The default is preferred, then any allowed value. If there is neither, value stays null
        // and the row is stored with value id 0.
        const ParameterValue* value = parameter->FindDefaultValue(allowed, position);
        if (!value)
            value = parameter->FindAnyValue(allowed, position);
        criteria->GetNewParameterIndexes().Add(siteIndex);
        if (first)
        {
            // One entry covers all additions, as they share one time and stand at the end. With
            // three parameters present and five on the page, {now, 3} applies to positions 3 and
            // 4.
            criteria->GetDateTimeIndexes().Add(new DateTimeIndex{now, parameters.GetCount()});
            first = false;
        }
        auto* added = new SearchCriteriaParameter(parameter, value, value, i, true);
        // InsertCriteriaValue takes no text of its own, so the parameter must carry its value
        // before the row is written. The cast makes the assignment reach just the wxVariant part.
        if (value && value->GetValue())
            static_cast<wxVariant&>(*added) = value->GetValue()->GetVariant();
        parameters.Add(added);
        InsertCriteriaValue(criteria, added, value ? value->GetId() : 0, now);
    }
}

// Tells whether all parameters satisfy the validators of their input elements. Parameters without
// an element or validator pass, as do element kinds not named in the switch.
bool DataBaseProvider::CheckCriteria(const SearchCriteria* criteria) const
{
    for (const SearchCriteriaParameter* parameter : criteria->GetParameters())
    {
        const ParameterUI* ui = parameter->GetParameter()->GetParameterUI();
        const ValidateExpression* validate = ui ? ui->GetValidateExpression() : nullptr;
        if (!validate)
            continue;
        // A missing value counts as invalid, so a combo box with nothing chosen fails if it has a
        // validator.
        const auto valid = [validate](const ParameterValue* value)
        { return value && validate->IsValid(value->GetValue()); };
        switch (ui->GetElementUI())
        {
        case ParameterUI::UI_CHECKLISTBOX:
            // The loop below would accept an empty list, so this has to be asked separately.
            if (parameter->GetValues().IsEmpty())
                return false;
            for (const ParameterValue* value : parameter->GetValues())
                if (!valid(value))
                    return false;
            break;
        case ParameterUI::UI_CHECKBOX:
        case ParameterUI::UI_COMBOBOX:
            if (!valid(parameter->GetValue()))
                return false;
            break;
        case ParameterUI::UI_TEXT:
            if (!validate->IsValid(parameter->MakeString()))
                return false;
            break;
        default:
            break;
        }
    }
    return true;
}

// Value id 0 is not searched for but means all rows of the parameter; AddParameter uses it for
// parameters that the page no longer offers.
void DataBaseProvider::DeleteCriteriaParameter(const SearchCriteria* criteria, size_t paramId, size_t valueId)
{
    if (valueId == 0)
        m_database->ExecuteNonQuery(wxString::Format(
            "DELETE FROM SearchCriteriaParameters WHERE CriteriaId=%zu AND ParamId=%zu;", criteria->GetId(), paramId));
    else
        m_database->ExecuteNonQuery(wxString::Format(
            "DELETE FROM SearchCriteriaParameters WHERE CriteriaId=%zu AND ParamId=%zu AND valueId=%zu;",
            criteria->GetId(), paramId, valueId));
}

// The number is written along with the value, so that the stored sort order follows the
// parameter's current number.
void DataBaseProvider::UpdateCriteriaParameter(const SearchCriteria* criteria, const Parameter* parameter,
                                               size_t valueId, const wxString& textValue)
{
    m_database->ExecuteNonQuery(wxString::Format("UPDATE SearchCriteriaParameters SET textValue=%s, ValueId=%zu, "
                                                 "number=%d WHERE CriteriaId=%zu AND ParamId=%zu;",
                                                 DataBase::QuoteText(textValue), valueId, parameter->GetNumber(),
                                                 criteria->GetId(), parameter->GetId()));
}

bool DataBaseProvider::InsertCriteriaValue(const SearchCriteria* criteria, const SearchCriteriaParameter* parameter,
                                           size_t valueId, int64_t dateInsert)
{
    return m_database->ExecuteNonQuery(
        m_queryBuilder->GetInsertCriteriaValue(parameter, valueId, criteria->GetId(), static_cast<long>(dateInsert)));
}

// Looks for another stored request with the same values and returns its name. Each value narrows
// the candidates left by the previous one, and the search ends as soon as none remain. False also
// covers failed queries and a request without values; name is then unchanged.
bool DataBaseProvider::IsExistCriteria(SearchCriteria* criteria, wxString& name)
{
    ArraySizeT candidates;
    bool first = true;
    for (const SearchCriteriaParameter* parameter : criteria->GetParameters())
        for (const ParameterValue* value : parameter->GetValues())
        {
            wxString sql = wxString::Format(
                "SELECT criteriaID FROM SearchCriteriaParameters WHERE paramID=%zu AND valueID=%zu AND number=%d AND "
                "textValue=%s",
                parameter->GetParameter()->GetId(), value ? value->GetId() : 0, parameter->GetParameter()->GetNumber(),
                DataBase::QuoteText(parameter->MakeString()));
            // If the first value is found in requests 4, 7 and 9, and 7 is the request itself, the
            // second query looks only in 4 and 9.
            if (!first)
                sql << " AND criteriaID IN (" << m_queryBuilder->GenarateINListIds(candidates) << ")";
            first = false;
            ArraySizeT found;
            if (!FillArrayCatalogIds(sql, found))
                return false;
            candidates = found;
            // A stored request would otherwise find itself. The loop removes repeated ids too,
            // since the query does not ask for distinct ones.
            if (criteria->GetId() != 0)
                while (candidates.Index(criteria->GetId()) >= 0)
                    candidates.Remove(criteria->GetId());
            if (candidates.IsEmpty())
                return false;
        }
    if (candidates.IsEmpty())
        return false;
    // When several candidates remain, the name of the first is reported.
    sqlite3_stmt* stmt = nullptr;
    if (!m_database->SelectQuery(
            wxString::Format("SELECT name FROM SearchCriteria WHERE criteriaId=%zu;", candidates[0]), &stmt))
        return false;
    const bool exists = sqlite3_data_count(stmt) > 0;
    if (exists)
        name = DataBase::GetFieldString(0, stmt);
    m_database->CloseRecordSet(stmt);
    return exists;
}

} // namespace Dravnel::Core
