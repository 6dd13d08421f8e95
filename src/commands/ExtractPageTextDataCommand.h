#pragma once

#include "factory/commands/AbstractCommand.h"

#include <mutex>
#include <vector>
#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/string.h>

namespace Dravnel::Core
{

class CommandThread;
class DataBaseProvider;

/// The extract page data command (type 500): hands each detail page that the download
/// command fetched ("PageContent_%d") to a worker of the "RenderPage" pool, which completes
/// the offer at the same position of the result's offer list (description, detail-only
/// parameters, phone numbers read from pictures, sold state, date, photo addresses) and
/// checks it against the catalog values. All changed offers are then written in one batch
/// of statements, and the next command is chosen: as a rule the photo download.
///
/// Threads: `OnExecuting` runs on the workflow thread and returns only after every worker it
/// started has finished. A worker writes its own slot's statements and worker result and the
/// offer of its slot; what the workers share of the command (its output values and error
/// text) they write holding `GetLock`.
class ExtractPageTextDataCommand : public AbstractCommand
{
public:
    /// Tops the "RenderPage" pool up to its size.
    explicit ExtractPageTextDataCommand(CommandData* commandData);

    bool Stop() override;
    bool IsWorkFinished() override;

    /// The site's unit per measure group, from the unit constants: position 0 for group 1,
    /// position k for group k * 100.
    void ExtractMeasures(wxArrayInt& units) const;

protected:
    bool OnExecuting() override;

private:
    friend class ExtractPageTextDataItemThread;

    /// The next command after the pages were read.
    void ChooseNext();
    /// Stores each slot's statements alone after their batch failed; an offer whose
    /// statements fail again is left as it was stored, without its photo download.
    void StoreEachAlone(const DataBaseProvider* database);
    /// Records an error text on the result for the other workers to leave in place.
    void SetSharedError(const wxString& text);
    int ConstInt(const wxString& name, int fallback) const;

    wxArrayInt m_units;
    /// The workers started in this run; not owned (the pool owns them). Changed by the
    /// workflow thread only, under `m_workersGuard`, which `IsWorkFinished` reads under.
    std::vector<CommandThread*> m_workers;
    std::mutex m_workersGuard;
    /// The update statements of each page slot, each written by the worker of that slot.
    wxArrayString m_sql;
    /// The progress each slot's offer was stored with before its page was read.
    std::vector<int> m_storedProgress;
};

} // namespace Dravnel::Core
