#pragma once

#include "data/CatalogItem.h"
#include "factory/AbstractContext.h"

#include <memory>
#include <vector>

namespace Dravnel::Core
{

class CatalogItem;
class SharedData;

/// The context of one workflow run: a copy of the engine's context taken when the run
/// starts, the run's own shared values (not owned) and the offer of a one-offer refresh,
/// which it owns until the initial command takes it over: a run that ends before, or
/// finds nothing to fetch for the offer, frees it with its context.
class WorkflowContext : public AbstractContext
{
public:
    /// Copies the engine context as it stands now and takes the offer (null for an
    /// ordinary run).
    WorkflowContext(const AbstractContext& engine, SharedData* commandsSharedData, CatalogItem* catalog)
        : AbstractContext(engine), m_commandsSharedData(commandsSharedData), m_catalog(catalog)
    {
    }
    WorkflowContext(const WorkflowContext&) = delete;
    WorkflowContext& operator=(const WorkflowContext&) = delete;

    /// The run's workflow-wide values, one map per workflow index.
    SharedData* GetCommandsSharedData() const { return m_commandsSharedData; }
    /// The offer a one-offer refresh runs for, while the context holds it; else null.
    CatalogItem* GetCatalog() const { return m_catalog.get(); }
    /// Hands the offer over (the initial command passes it on with its result); the
    /// context holds none afterwards.
    std::unique_ptr<CatalogItem> TakeCatalog() { return std::move(m_catalog); }
    /// Gives the context an offer to own, freeing the one it held.
    void SetCatalog(std::unique_ptr<CatalogItem> catalog) { m_catalog = std::move(catalog); }
    /// Whether the refresh fetches the offer's photos from the addresses stored with it,
    /// without reading its detail page: when one of them no longer answers, the detail page
    /// is read for fresh ones, once in a run (`IsDetailReadAgain`).
    bool IsStoredPhotoAddress() const { return m_storedPhotoAddress; }
    void SetStoredPhotoAddress(bool stored) { m_storedPhotoAddress = stored; }
    bool IsDetailReadAgain() const { return m_detailReadAgain; }
    void SetDetailReadAgain() { m_detailReadAgain = true; }
    /// The photos the refresh fetches anew once the detail page was read again: their
    /// positions in the page's photo list (the first photo 0); empty for none.
    const std::vector<size_t>& GetPhotosToFetch() const { return m_photosToFetch; }
    void SetPhotosToFetch(std::vector<size_t> positions) { m_photosToFetch = std::move(positions); }

private:
    SharedData* m_commandsSharedData; // not owned
    std::unique_ptr<CatalogItem> m_catalog;
    bool m_storedPhotoAddress = false;
    bool m_detailReadAgain = false;
    std::vector<size_t> m_photosToFetch;
};

} // namespace Dravnel::Core
