// The offer database (open, check, repair, optimise) and the data-files folder (photos,
// contact pictures, other downloads): resolving it, cleaning it and moving it.
#include "commands/CommandsCounterHashProvider.h"
#include "commands/CommandsDataBaseProvider.h"
#include "commands/CommandsHashProvider.h"
#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "core/ILoading.h"
#include "core/model/DataFilesFolder.h"
#include "core/model/IModelHost.h"
#include "core/model/ModelApp.h"
#include "core/model/StorageData.h"
#include "data/ArraySortedSizeT.h"
#include "data/CombinationCriteria.h"
#include "data/CounterHash.h"
#include "data/ExistMessageHash.h"
#include "data/SearchCriteria.h"
#include "data/StandardPaths.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "database/DataBaseProvider.h"
#include "database/DataBaseSchema.h"
#include "factory/FilesRoot.h"
#include "workflowcore/Manager.h"
#include "workflowcore/WorkFlowCore.h"
#include "workflowcore/data/CoreContext.h"

#include <malloc.h>
#include <utility>
#include <vector>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

/// The host through which the database callbacks open their display, and that display:
/// one for the whole module, shared by photo deletion and repair.
IModelHost* g_progressHost = nullptr;
std::unique_ptr<IProgressDisplay> g_progressDisplay;

constexpr size_t GaugeSteps = 100;

bool CallbackProgress(int step, int maximum, const wxString& title, IModelHost::ProgressPicture picture)
{
    if (step == 0)
    {
        g_progressDisplay.reset();
        if (g_progressHost)
            g_progressDisplay = g_progressHost->CreateProgress(title, _("Please wait..."), maximum, picture);
        return true;
    }
    return g_progressDisplay ? g_progressDisplay->Update(step) : true;
}

/// Moves a 100-step gauge along a walk over many files: one step after every n/100-th file,
/// shown only for more than 100 files.
class FileGauge
{
public:
    FileGauge(IModelHost& host, size_t files, const wxString& title, IModelHost::ProgressPicture picture)
        : m_stride(files / GaugeSteps)
    {
        if (files > GaugeSteps)
            m_display = host.CreateProgress(title, _("Please wait..."), static_cast<int>(GaugeSteps), picture);
    }

    /// After the file at `position` (from 0) was handled.
    void Done(size_t position)
    {
        if (m_display && position % m_stride == 0 && m_moves < GaugeSteps)
            m_display->Update(static_cast<int>(++m_moves));
    }

private:
    size_t m_stride;
    size_t m_moves = 0;
    std::unique_ptr<IProgressDisplay> m_display;
};

/// Every file below the folder, hidden ones too, at every depth.
wxArrayString CollectFiles(const wxString& folder)
{
    wxArrayString files;
    if (wxDirExists(folder))
        wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    return files;
}

/// The names of the folders directly below the folder.
wxArrayString SubFolders(const wxString& folder)
{
    wxArrayString names;
    wxDir dir;
    if (!wxDirExists(folder) || !dir.Open(folder))
        return names;
    wxString name;
    for (bool found = dir.GetFirst(&name, wxEmptyString, wxDIR_DIRS | wxDIR_HIDDEN); found; found = dir.GetNext(&name))
        names.Add(name);
    return names;
}

wxString Separator() { return wxFileName::GetPathSeparator(); }

/// A relative folder that does not exist yet resolves without a separator; the names below
/// it are appended to it all the same.
wxString FolderOf(const wxString& path)
{
    const wxString full = ModelApp::GetFullPath(path, true);
    return full.EndsWith(Separator()) ? full : full + Separator();
}

} // namespace

wxString DataFilesFolder()
{
    Configuration::FieldInfo* field = Configuration::Settings::GetInstance()->GetField("Model", "DataFilesPath");
    return FolderOf(field ? field->GetValue().GetString() : wxString("files"));
}

void ModelApp::SetProgressHost(IModelHost* host) { g_progressHost = host; }

void ModelApp::DestroyProgressDlg() { g_progressDisplay.reset(); }

bool DeleteFileProgress(int step, int maximum)
{
    return CallbackProgress(step, maximum, _("Car photos are being deleted."), IModelHost::PICTURE_DELETED_FILES);
}

bool RepairDataBaseProgress(int step, int maximum)
{
    return CallbackProgress(step, maximum, _("Recovering data..."), IModelHost::PICTURE_DATABASE);
}

int InitAppProgressInformer(void* target)
{
    if (target)
        static_cast<ILoading*>(target)->DoProgress(2);
    return 0;
}

wxString ModelApp::GetFullPath(const wxString& path, bool addSeparator)
{
    const wxString separator = Separator();
    if (path.StartsWith("/") || path.StartsWith("\\") || path.Contains(":"))
        return addSeparator && !path.EndsWith(separator) ? path + separator : path;
    wxString full = StandardPaths::GetInstance()->GetUserDataDir() + separator + path;
    if (wxDirExists(full) && !full.EndsWith(separator))
        full += separator;
    else if (!wxFileExists(full))
    {
        // Files the program ships (the default notification sound) are read-only and stay
        // in the resources; a file of the same name in the user data folder overrides them.
        const wxString shipped = StandardPaths::GetInstance()->GetResourcesDir() + separator + "rc" + separator + path;
        if (wxFileExists(shipped))
            return shipped;
    }
    return full;
}

wxString ModelApp::GetSchemaScript() const { return DataBaseSchema::GetScript(); }

void ModelApp::PrepareCleanUp()
{
    if (!m_provider)
        return;
    m_cleanUpBound = m_provider->GetLastCatalogId();
    m_cleanUpPrepared = true;
}

void ModelApp::StartCleanUp()
{
    if (!m_provider || !m_cleanUpPrepared || m_cleanUp.joinable())
        return;
    m_cleanUpPrepared = false;
    DataBaseProvider* provider = m_provider.get();
    const size_t bound = m_cleanUpBound;
    m_cleanUp = std::thread(
        [provider, bound]
        {
            if (!provider->DeleteUnLinkedCatalogAndIndexesAside(bound))
                wxLogWarning("Unlinked catalog items and indexes could not be deleted.");
            // The last work of the start: the pages its reads left in the shared connection's
            // cache, and what the reads beside it and the first list's read freed, go back to
            // the system instead of staying with the program for good.
            provider->ReleaseCache();
            malloc_trim(0);
        });
}

void ModelApp::WaitForCleanUp()
{
    if (m_cleanUp.joinable())
        m_cleanUp.join();
}

bool ModelApp::InitDB(const wxString& fileName)
{
    // The commands must never reach a provider that is gone.
    CommandsDataBaseProvider::GetInstance()->SetDataBaseProvider(nullptr);
    WaitForCleanUp();
    DropUnfinishedRead();
    m_listLoader.reset();
    m_provider.reset();
    m_checkStarted = false;
    m_checkRunning = false;
    if (fileName.empty())
        return false;

    const wxString path = m_dataDir + fileName;
    const bool existed = wxFileExists(path);
    m_walkMarksFile = wxFileName(path).GetPathWithSep() + wxFileName(path).GetName() + ".walks";
    m_provider = std::make_unique<DataBaseProvider>(path);
    if (!m_provider->Create(m_dataDir))
    {
        m_lastError = m_provider->GetExceptionInfo();
        return false;
    }
    if (!existed && !m_provider->CreateDB(GetSchemaScript()))
    {
        // An empty file would pass for a database at the next start: take it away so that
        // the next start creates it again.
        m_lastError =
            wxString::Format(_("The new database \"%s\" cannot be created: %s"), path, m_provider->GetExceptionInfo());
        wxLogError("%s", m_lastError);
        m_provider.reset();
        wxRemoveFile(path);
        return false;
    }

    CommandsDataBaseProvider::GetInstance()->SetDataBaseProvider(m_provider.get());
    CommandsHashProvider::GetInstance()->SetHash(ExistMessageHash::GetInstance());
    CommandsCounterHashProvider::GetInstance()->SetHash(CounterHash::GetInstance());
    return true;
}

void ModelApp::StartDataBaseCheck()
{
    m_checkStarted = true;
    m_checkRunning = m_provider && m_provider->StartCheckDB();
}

bool ModelApp::CheckDataBase(ILoading* loading)
{
    if (!m_checkStarted)
        StartDataBaseCheck();
    m_checkStarted = false;
    return m_checkRunning && m_provider->FinishCheckDB(
                                 [loading]
                                 {
                                     if (loading)
                                         loading->Update();
                                 });
}

bool ModelApp::RecoveryDataBase(bool full)
{
    if (!m_provider)
        return false;
    // The start-up load may have begun reading the file beside its check: the repair replaces
    // the file only while no other connection holds it, and what was read of it goes.
    DropUnfinishedRead();
    m_shortRowsRebuilt = 0;
    if (!m_provider->RecoveryDataBase(full, RepairDataBaseProgress))
        return false;
    ++m_fileRebuilt;
    // A page of the short index the repair could not read leaves intact offers without their
    // row, and the clean-up deletes offers without one: the rows are made again first.
    if (full)
        m_shortRowsRebuilt = m_provider->RebuildMissingShortIndexes();
    // A fast repair drops every offer, so their photos have nothing left to belong to.
    if (!full)
        RemoveAllImages();
    return true;
}

wxString ModelApp::GetRepairLosses() const
{
    if (!m_provider)
        return wxString();
    wxString losses = m_provider->GetRepairLosses();
    // Lost short index rows are no lost offers: the user hears that they were made again.
    if (!losses.empty() && m_shortRowsRebuilt > 0)
        losses << "\n"
               << wxString::Format(_("The search index rows of %zu offers were made again from the offers, which are "
                                     "all kept."),
                                   m_shortRowsRebuilt);
    return losses;
}

bool ModelApp::HasMissingIndexes() { return m_provider && m_provider->HasMissingIndexes(); }

bool ModelApp::AddMissingIndexes(ILoading* loading)
{
    if (!m_provider)
        return false;
    m_provider->SetProgressCallBack(InitAppProgressInformer, loading);
    const bool built = m_provider->AddMissingIndexes();
    m_provider->ResetProgressCallBack();
    return built;
}

void ModelApp::CountOffers(DataBaseProvider& provider, CombinationCriteria& node, const WebPage* page,
                           const SearchCriteria* criteria, bool& anyVisible, bool& anyBinned,
                           const std::function<void()>& step)
{
    DataBaseProvider::CatalogIdLists lists;
    provider.FillCatalogIds(&node, lists.visible, lists.unreadVisible, lists.binned, lists.unreadBinned);
    SetCounts(page, criteria, std::move(lists), anyVisible, anyBinned, step);
}

void ModelApp::SetCounts(const WebPage* page, const SearchCriteria* criteria, DataBaseProvider::CatalogIdLists lists,
                         bool& anyVisible, bool& anyBinned, const std::function<void()>& step)
{
    anyVisible = lists.visible.GetCount() > 0;
    anyBinned = lists.binned.GetCount() > 0;
    CounterHash* counters = CounterHash::GetInstance();
    if (criteria)
        counters->InitCounts(criteria, std::move(lists.unreadVisible), std::move(lists.visible));
    else
        counters->InitCounts(page, std::move(lists.unreadVisible), std::move(lists.visible));
    if (step)
        step();
    if (criteria)
        counters->InitDeletedCounts(criteria, std::move(lists.unreadBinned), std::move(lists.binned));
    else
        counters->InitDeletedCounts(page, std::move(lists.unreadBinned), std::move(lists.binned));
    if (step)
        step();
}

void ModelApp::CountFoundOffers(size_t pageId, size_t countedId, const ArraySizeT& ids)
{
    WebSite* site = FindSiteByPageId(pageId);
    WebPage* page = site ? site->FindPageByPageId(pageId) : nullptr;
    if (!page || ids.IsEmpty() || !m_provider)
        return;
    std::vector<SearchCriteria*> others;
    const auto gather = [&](const WebPage* from, bool global)
    {
        for (SearchCriteria* criteria : from->GetCriterias())
            if (criteria->GetId() != 0 && criteria->GetId() != countedId &&
                (criteria->GetType() == SearchCriteria::SEARCH_CRITERIA_GLOBAL) == global)
                others.push_back(criteria);
    };
    gather(page, false);
    if (const WebPage* globalPage = page->GetGlobalPage())
        gather(globalPage, true);
    CounterHash* counters = CounterHash::GetInstance();
    for (SearchCriteria* criteria : others)
    {
        CombinationCriteria node(criteria);
        ArraySortedSizeT visible, unreadVisible, binned, unreadBinned;
        if (m_provider->FillCatalogIds(&node, visible, unreadVisible, binned, unreadBinned, &ids))
            counters->AddMatchedMessages(criteria, unreadVisible, visible);
    }
}

bool ModelApp::Optimize()
{
    // The user asked for maintenance, which rewrites the whole file anyway: the check that
    // reads every page of it.
    if (!m_provider || !m_provider->CheckDB())
    {
        m_host.ShowError("You database has been corrupted.\nIt is necessary restart program!", _("Error"));
        m_host.Restart(wxEmptyString);
        return false;
    }

    bool paused = false;
    if (m_core && m_core->IsRunning())
    {
        if (!m_host.AskYesNo(
                _("To optimize the car offers cache, you need to pause car websites monitoring. Pause monitoring?"),
                wxEmptyString))
            return false;
        m_host.PauseMonitoring();
        paused = true;
    }

    WebSites& sites = m_storage->GetSites();
    int maximum = 2;
    for (WebSite* site : sites)
        for (WebPage* page : site->GetWebPages())
            maximum += 3 + 2 * static_cast<int>(page->GetCriterias().GetCount());

    std::unique_ptr<IProgressDisplay> display = m_host.CreateProgress(
        _("Cache car offers optimization."), _("Please wait..."), maximum, IModelHost::PICTURE_DATABASE);
    int position = 0;
    const std::function<void()> step = [&display, &position]() { display->Update(++position); };

    m_provider->DeleteUnLinkedCatalogAndIndexes(DeleteFileProgress);
    step();
    m_provider->OptimizeDataBase();
    step();
    // Refilled from the remaining offers: keys kept from before would be held twice, and
    // those of the unlinked offers just deleted would stay.
    ExistMessageHash::GetInstance()->Clear();
    for (WebSite* site : sites)
        for (WebPage* page : site->GetWebPages())
        {
            m_provider->InitRecorsetMessageHash(page);
            step();
        }

    CounterHash::GetInstance()->Cliar();
    bool anyVisible = false;
    bool anyBinned = false;
    for (WebSite* site : sites)
        for (WebPage* page : site->GetWebPages())
        {
            CombinationCriteria pageNode(page);
            CountOffers(*m_provider, pageNode, page, nullptr, anyVisible, anyBinned, step);
            for (SearchCriteria* criteria : page->GetCriterias())
            {
                CombinationCriteria criteriaNode(criteria);
                CountOffers(*m_provider, criteriaNode, page, criteria, anyVisible, anyBinned, step);
            }
        }

    if (paused)
        m_host.StartMonitoring();
    display.reset();
    return true;
}

void ModelApp::RemoveAllImages()
{
    const wxArrayString files = CollectFiles(DataFilesFolder() + "imgs");
    FileGauge gauge(m_host, files.size(), _("Temporary files are being deleted."), IModelHost::PICTURE_DELETED_FILES);
    for (size_t i = 0; i < files.size(); ++i)
    {
        wxRemoveFile(files[i]);
        gauge.Done(i);
    }
}

void ModelApp::RemoveTempImages()
{
    const wxString images = DataFilesFolder() + "imgs";
    wxArrayString tempFolders;
    for (const wxString& name : SubFolders(images))
    {
        const wxString day = images + Separator() + name;
        wxArrayString partial;
        wxDir::GetAllFiles(day, &partial, "*.tmp", wxDIR_FILES | wxDIR_HIDDEN);
        for (const wxString& file : partial)
            wxRemoveFile(file);

        // A copy in "temp" means the offer's pictures were never stored: the photo of the
        // same name in the day folder is the interrupted download.
        const wxString temp = day + Separator() + "temp";
        if (!wxDirExists(temp))
            continue;
        wxArrayString copies;
        wxDir::GetAllFiles(temp, &copies, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
        for (const wxString& copy : copies)
        {
            wxRemoveFile(copy);
            const wxString photo = day + Separator() + wxFileName(copy).GetFullName();
            if (wxFileExists(photo))
                wxRemoveFile(photo);
        }
        tempFolders.Add(temp);
    }
    for (const wxString& temp : tempFolders)
        wxFileName::Rmdir(temp, wxPATH_RMDIR_RECURSIVE);
}

bool ModelApp::MoveImages(const wxString& oldPath, const wxString& newPath)
{
    const wxString from = FolderOf(oldPath);
    const wxString to = FolderOf(newPath);
    if (from == to)
        return true;

    constexpr int FolderMode = 0777;
    // A folder that cannot be made (a file in its place, no room, no right) ends the move
    // before anything moved: the data files stay where they are.
    wxArrayString folders;
    folders.Add(to + "imgs");
    folders.Add(to + "maps");
    for (const wxString& day : SubFolders(from + "imgs"))
        folders.Add(to + "imgs" + Separator() + day);
    for (const wxString& folder : folders)
        if (!wxDirExists(folder) && !wxFileName::Mkdir(folder, FolderMode, wxPATH_MKDIR_FULL))
        {
            wxLogError("The folder \"%s\" cannot be made: the data files stay in \"%s\".", folder, from);
            return false;
        }

    // Files first, stored paths after: a path in the database must never name a file that
    // is not there. One file that cannot move brings every moved one back. A download still
    // writing its file in the old folder moves it and its pictures itself once they are
    // complete (the engine writes into the new folder from the moment it was chosen).
    const Manager* manager = m_core ? m_core->GetFlowManager() : nullptr;
    const FilesRoot* root = manager && manager->GetContext() ? &manager->GetContext()->GetFilesRoot() : nullptr;
    wxArrayString files;
    for (const wxString& file : CollectFiles(from))
        if (!root || !root->IsBeingWritten(file))
            files.Add(file);
    FileGauge gauge(m_host, files.size(), _("Wait, files are being moved..."), IModelHost::PICTURE_MOVED_FILES);
    std::vector<std::pair<wxString, wxString>> moved;
    bool ok = true;
    for (size_t i = 0; i < files.size() && ok; ++i)
    {
        const wxString target = to + files[i].Mid(from.length());
        const wxString folder = wxFileName(target).GetPath();
        if (!wxDirExists(folder))
            wxFileName::Mkdir(folder, FolderMode, wxPATH_MKDIR_FULL);
        if (wxDirExists(target) || !wxRenameFile(files[i], target, true))
        {
            wxLogError("The file \"%s\" cannot be moved to \"%s\": the data files stay in \"%s\".", files[i], target,
                       from);
            ok = false;
            break;
        }
        moved.emplace_back(files[i], target);
        gauge.Done(i);
    }
    if (!ok)
    {
        for (auto entry = moved.rbegin(); entry != moved.rend(); ++entry)
            if (!wxRenameFile(entry->second, entry->first, true))
                wxLogError("The file \"%s\" cannot be moved back to \"%s\".", entry->second, entry->first);
        return false;
    }
    if (m_provider)
        m_provider->UpdatePaths(from, to);
    return true;
}

} // namespace Dravnel::Core
