#pragma once

namespace Dravnel::Core
{

class CommandData;
class CommandResultData;
class SearchCriteria;
class WorkflowContext;

/// What a command receives for one run. Owns nothing.
struct CommandInputData
{
    CommandInputData(SearchCriteria* criteria_, WorkflowContext* context_, CommandData* commandData_,
                     CommandResultData* previousResult_)
        : criteria(criteria_), context(context_), commandData(commandData_), previousResult(previousResult_)
    {
    }

    SearchCriteria* criteria;
    WorkflowContext* context;
    CommandData* commandData;
    /// The result of the command run before this one; null for the first command.
    CommandResultData* previousResult;
};

} // namespace Dravnel::Core
