#pragma once

#include "commands/CommandEnums.h"
#include "factory/commands/AbstractCommand.h"

#include <cstdint>
#include <memory>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

namespace Dravnel::Core
{

class CatalogItem;
class CommandThread;
class NetworkSettings;
class Session;
struct InputParam;

/// The download file command (type 300): fetches the photos of the offers the previous
/// command handed over ("DownloadFileUrl_%d"), one file per worker of the "DownloadFile"
/// pool, makes the stored picture sizes of each, records every offer's new image data in
/// the database in one batch and chooses where the workflow goes next.
///
/// Threads: runs on a workflow thread and waits for its workers. The workers read what
/// `InitDownloadData` took for the run, write their own worker results, and change an
/// offer's pictures, progress and SQL entry only under `GetLock` (several files may belong
/// to one offer).
class DownloadFileCommand : public AbstractCommand
{
public:
    /// Tops the "DownloadFile" pool up to its size.
    explicit DownloadFileCommand(CommandData* commandData);
    ~DownloadFileCommand() override;

    bool Stop() override;
    bool IsWorkFinished() override { return m_workers.empty(); }

    /// Reads the run's settings; false when the run has nothing to do (photos switched off
    /// for a photo kind, or no site session).
    bool InitDownloadData();
    /// Records the offer's image-update SQL as entry `offerIndex` and refreshes the offer on
    /// the filter screen as its progress says. Call it holding `GetLock` from a worker.
    void UpdateCatalog(CatalogItem* offer, unsigned long offerIndex);

protected:
    bool OnExecuting() override;
    bool OnExecuted(bool ok) override;

private:
    friend class DownloadFileItemThread;

    /// Hands the file tasks to workers; returns once all of them have ended.
    void StartFiles(uint64_t files);
    /// Runs the joined image SQL and drops the temporary picture copies once it is stored.
    void StoreImages();
    /// After a refresh's photo failed at the address stored with its offer: the offer is
    /// stored as it is to be picked up again and handed back to the session command, which
    /// reads its detail page for fresh addresses; after that reading, the photos that failed
    /// are handed back to it with their fresh addresses. True when that is the next step.
    bool ReadDetailPageAgain();
    /// The offer's photo addresses, as handed to the files, with those whose file came
    /// emptied: what is left to fetch, each in its place.
    wxString FailedPhotoAddresses(const wxString& addresses);
    /// At the end of a run whose offer's first photo was not got: the photo is given up once
    /// it was asked at enough starts (`RefusedFiles`), and the offer keeps its first photo's
    /// address `file` handed on for the user's own ask.
    void GiveUpFirstPhoto(CatalogItem& offer, size_t file);
    /// The next command after a successful run.
    void ChooseNext();
    int ConstInt(const wxString& name, int fallback) const;
    /// The offer at `index` of the command's offer list, or null.
    CatalogItem* Offer(size_t index);
    /// Moves the offer's picture folder and picture path under the current data-files folder
    /// when they lie under one the user left in this run. Under `GetLock` while workers run.
    void RelocatePictures(CatalogItem& offer) const;

    wxString m_downloadFolder;
    wxString m_userAgent;
    Session* m_session = nullptr;                 // not owned: the workflow-wide value holds it
    NetworkSettings* m_networkSettings = nullptr; // not owned, or m_defaultSettings
    std::unique_ptr<NetworkSettings> m_defaultSettings;
    /// The workers started in this run; not owned (the pool owns them).
    std::vector<CommandThread*> m_workers;
    /// The image-update SQL of each offer of the offer list, empty for none.
    wxArrayString m_sqlQueries;
    /// Whether a file of the run did not answer at its address (no connection, a time-out, not
    /// found), where the site may have moved it; a file the site refused with an answer is at
    /// its address. Set by the workers under `GetLock`.
    bool m_unanswered = false;
    CommandEnums::CmdDownloadFileType m_typeFile = CommandEnums::DOWNLOAD_FILE_CATALOG_IMAGE;
    int m_typeFileName = 1;
    uint64_t m_fileNumbers = 0;
};

} // namespace Dravnel::Core
