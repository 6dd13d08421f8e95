#pragma once

#include "commands/CommandEnums.h"
#include "factory/commands/AbstractCommand.h"

#include <vector>
#include <wx/string.h>

namespace Dravnel::Core
{

class BannedProxy;
class CommandThread;
class NetworkSettings;
class Session;
struct InParam;

/// The download HTML command (type 200): fetches the catalog page of the run's search
/// request, or the detail pages of the offers the previous command handed over, through
/// workers of the "DownloadHtml" pool, and passes the texts on in its result.
///
/// Threads: runs on a workflow thread and waits for its workers; the workers read what
/// `InitDownloadData` took for the run and write their own worker results, and the offer at
/// their page index under `GetLock`.
class DownloadHtmlCommand : public AbstractCommand
{
public:
    /// Tops the "DownloadHtml" pool up to its size.
    explicit DownloadHtmlCommand(CommandData* commandData);

    bool Stop() override;
    bool IsWorkFinished() override { return m_workers.empty(); }

protected:
    bool OnExecuting() override;

private:
    friend class DownloadHtmlItemThread;

    /// Takes the script, the page kind, the session and its browser identification for the
    /// run; false (with the error) without a session.
    bool InitDownloadData();
    /// Hands the input (taken over) to a worker of the "DownloadHtml" pool, which holds
    /// only page download workers, and lists the worker as started.
    void Init(CommandThread* worker, InParam* input);
    /// The catalog page "NextCatalogPageUrl" names (the first page when empty); one that
    /// cannot be read is passed by for the page after it, whose address, parameters and
    /// number become the run's next-page values, and "CatalogPagesPassedBy" counts it. A
    /// page on which the site says it found nothing ends the pass as a success with the
    /// offers found so far (`m_walkEnded`).
    bool DownloadCatalogPage();
    /// Has a worker fetch one catalog page into worker result 0 and waits for it; false,
    /// with the error, when the request cannot be built.
    bool DownloadCatalogPage(const wxString& nextUrl, const wxString& nextParameters, bool updateNextPage);
    bool DownloadDetailsPages();
    /// Stores at once the offers whose pages were refused (`RefusedFiles::RefusePage`) or
    /// answered as gone: the run may end before the offers are stored again, and a start must
    /// read them again only while their starts allow, or not at all.
    void StoreRefused();
    /// The text of a workflow-wide value, empty when missing.
    wxString GlobalText(const wxString& name) const;
    /// The integer of a constant, `fallback` when missing.
    int ConstInt(const wxString& name, int fallback) const;

    CommandEnums::DownloadTypePage m_typePage = CommandEnums::DOWNLOAD_CATALOG_PAGE;
    wxString m_userAgent;
    Session* m_session = nullptr;                 // not owned: the workflow-wide value holds it
    BannedProxy* m_bannedProxy = nullptr;         // not owned: the site-wide value holds it; null for none
    NetworkSettings* m_networkSettings = nullptr; // not owned
    unsigned long m_deepLevel = 1;
    /// The site answered this run's catalog page with its "nothing found" page: the run has
    /// set its result (the workflow's end), which is no error.
    bool m_walkEnded = false;
    /// The workers started in this run; not owned (the pool owns them).
    std::vector<CommandThread*> m_workers;
};

} // namespace Dravnel::Core
