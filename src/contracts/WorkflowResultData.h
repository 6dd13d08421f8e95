#pragma once

#include "contracts/ResultData.h"

namespace Dravnel::Core
{

class SearchCriteria;

/// The outcome of one workflow run, handed to the scheduler: the result and error text of
/// the run and the search request it ran for (borrowed from the workflow).
class WorkflowResultData : public ResultData
{
public:
    WorkflowResultData(const SearchCriteria* criteria, ResultType result) : ResultData(result), m_criteria(criteria) {}

    const SearchCriteria* GetSearchCriteria() const { return m_criteria; }

private:
    const SearchCriteria* m_criteria; // not owned
};

} // namespace Dravnel::Core
