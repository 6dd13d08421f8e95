#pragma once

namespace Dravnel::Core
{

class AbstractContext;
class CatalogItem;
class SearchCriteria;
class WorkflowData;

/// What one workflow run is given. Once a workflow accepts it, the workflow owns the
/// criteria copy and the run takes over the offer copy.
struct WorkflowInputData
{
    WorkflowInputData(AbstractContext* context_, WorkflowData* workflow_, SearchCriteria* criteria_,
                      CatalogItem* catalog_ = nullptr)
        : criteria(criteria_), context(context_), workflow(workflow_), catalog(catalog_)
    {
    }

    /// The copy of the search request to run.
    SearchCriteria* criteria;
    /// The engine's context, copied by the run when it starts.
    AbstractContext* context;
    /// The workflow definition of the site definition; borrowed.
    WorkflowData* workflow;
    /// The offer copy of a one-offer refresh; null for a search run.
    CatalogItem* catalog;
};

} // namespace Dravnel::Core
