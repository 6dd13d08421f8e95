#pragma once

#include "factory/AbstractContext.h"

namespace Dravnel::Core
{

class CatalogItem;
class SharedData;

/// The context of one workflow run: a copy of the engine's context taken when the run
/// starts, the run's own shared values and the offer of a one-offer refresh. Owns neither.
class WorkflowContext : public AbstractContext
{
public:
    /// Copies the engine context as it stands now; `catalog` is null for an ordinary run.
    WorkflowContext(const AbstractContext& engine, SharedData* commandsSharedData, CatalogItem* catalog)
        : AbstractContext(engine), m_commandsSharedData(commandsSharedData), m_catalog(catalog)
    {
    }

    /// The run's workflow-wide values, one map per workflow index.
    SharedData* GetCommandsSharedData() const { return m_commandsSharedData; }
    /// The offer a one-offer refresh runs for; the initial command takes it over.
    CatalogItem* GetCatalog() const { return m_catalog; }
    void SetCatalog(CatalogItem* catalog) { m_catalog = catalog; }

private:
    SharedData* m_commandsSharedData; // not owned
    CatalogItem* m_catalog;           // not owned
};

} // namespace Dravnel::Core
