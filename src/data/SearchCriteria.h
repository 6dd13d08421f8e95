#pragma once

#include "data/ArrayDateTimeIndexs.h"
#include "data/ArraySizeT.h"
#include "data/ArrayValueOfParamItems.h"
#include "data/Priority.h"
#include "data/SearchCriteriaParameters.h"
#include "data/SearchCriterias.h"

#include <cstdint>
#include <memory>
#include <wx/string.h>

namespace Dravnel::Core
{

class Parameter;
class WebPage;
class WorkflowData;

/// A saved search request: a page narrowed by chosen parameter values, with a refresh
/// period and a priority. Owns its parameters, narrowed-value entries, priority, date-time
/// entries and child requests; its page, workflow and parent are only referred to.
/// Changed on the main thread only; the engine runs copies made by Clone.
class SearchCriteria
{
public:
    enum SearchCriteriaType : int32_t
    {
        /// Made on a global page: searches all sites through its child requests.
        SEARCH_CRITERIA_GLOBAL = 0,
        /// On a classifieds page; also every child of a global request.
        SEARCH_CRITERIA_LOCAL = 1,
        /// The one-time "Runtime" request that refreshes one offer.
        SEARCH_CRITERIA_RUNTIME = 3
    };

    /// Enabled, auto name, no errors, counts 0, priority (1, 0), no workflow, no parent.
    SearchCriteria(size_t id, const wxString& name, SearchCriteriaType type, WebPage* page, size_t parentId);
    ~SearchCriteria();
    SearchCriteria(const SearchCriteria&) = delete;
    SearchCriteria& operator=(const SearchCriteria&) = delete;

    size_t GetId() const { return m_id; }
    /// Sets the id only while it is 0.
    void SetId(size_t id);
    /// The id becomes 0: the request is stored as a new row.
    void SetNewId() { m_id = 0; }
    size_t GetParentId() const { return m_parentId; }
    /// Sets the parent id only while it is 0.
    void SetParentId(size_t id);
    const wxString& GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }
    SearchCriteriaType GetType() const { return m_type; }
    Priority* GetPriority() const { return m_priority.get(); }
    WebPage* GetPage() const { return m_page; }
    WorkflowData* GetWorkflowData() const { return m_workflowData; }
    void SetWorkflowData(WorkflowData* workflow) { m_workflowData = workflow; }
    /// The global request this child belongs to, or null.
    SearchCriteria* GetParent() const { return m_parent; }
    void SetParent(SearchCriteria* parent) { m_parent = parent; }

    bool IsAutoName() const { return m_isAutoName; }
    void SetAutoName(bool autoName) { m_isAutoName = autoName; }
    bool IsEnabled() const { return m_isEnabled; }
    void SetEnabled(bool enabled) { m_isEnabled = enabled; }
    /// Failed the database check when loaded (and is then disabled).
    bool HasErrors() const { return m_hasErrors; }
    void SetHasErrors(bool hasErrors) { m_hasErrors = hasErrors; }
    size_t GetMaxMessagesCount() const { return m_maxMessagesCount; }
    void SetMaxMessagesCount(size_t count) { m_maxMessagesCount = count; }
    /// A position in the engine's table of refresh periods.
    int GetRefreshTimePeriod() const { return m_refreshTimePeriod; }
    void SetRefreshTimePeriod(int period) { m_refreshTimePeriod = period; }

    /// For each site parameter narrowed by a dependent change (by its position in the
    /// site's list), the positions of its values that remain allowed.
    ArrayValueOfParamItems& GetParameterIndexes() { return m_parameterIndexes; }
    const ArrayValueOfParamItems& GetParameterIndexes() const { return m_parameterIndexes; }
    /// The request's parameters, owned by the request.
    SearchCriteriaParameters& GetParameters() { return m_parameters; }
    const SearchCriteriaParameters& GetParameters() const { return m_parameters; }
    ArraySizeT& GetUpdatedValueIndexes() { return m_updatedValueIndexes; }
    ArraySizeT& GetNewParameterIndexes() { return m_newParameterIndexes; }
    ArrayDateTimeIndexs& GetDateTimeIndexes() { return m_dateTimeIndexes; }
    /// The per-site child requests of a global request, owned by it.
    SearchCriterias& GetChildren() { return m_children; }
    const SearchCriterias& GetChildren() const { return m_children; }

    /// The request's parameter for the site parameter, or null.
    SearchCriteriaParameter* FindCriteriaParameterByParameter(const Parameter* parameter) const;
    /// Rebuilds the narrowed-value entries from the dependent changes of the parameters.
    void FillParameterIndexes();
    /// True when `selectedIds` is empty or holds one of `ids`.
    static bool IsDependentValueIdConsistInSelected(const ArraySizeT& ids, const ArraySizeT& selectedIds);

    /// A copy owned by the caller, for a run: same id, name, type, page, workflow, parent,
    /// flags, counts and priority; parameters with all their values; children copied, each
    /// a child of the copy. Parent id 0, auto name, no errors, no narrowed entries.
    SearchCriteria* Clone() const;

private:
    /// Applies the first passing dependent change of one parameter.
    void ApplyDependentChanges(const SearchCriteriaParameter& parameter);

    bool m_isAutoName = true;
    bool m_isEnabled = true;
    bool m_hasErrors = false;
    size_t m_maxMessagesCount = 0;
    int m_refreshTimePeriod = 0;
    size_t m_id;
    size_t m_parentId;
    wxString m_name;
    SearchCriteriaType m_type;
    std::unique_ptr<Priority> m_priority;
    WebPage* m_page;                        // not owned
    WorkflowData* m_workflowData = nullptr; // not owned
    ArrayValueOfParamItems m_parameterIndexes;
    SearchCriteriaParameters m_parameters;
    ArraySizeT m_updatedValueIndexes;
    ArraySizeT m_newParameterIndexes;
    ArrayDateTimeIndexs m_dateTimeIndexes;
    SearchCriterias m_children;
    SearchCriteria* m_parent = nullptr; // not owned
};

} // namespace Dravnel::Core
