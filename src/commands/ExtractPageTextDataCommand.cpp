#include "commands/ExtractPageTextDataCommand.h"

#include "commands/CommandsDataBaseProvider.h"
#include "commands/ExtractPageTextDataItemThread.h"
#include "commands/PageText.h"
#include "commands/Utils.h"
#include "data/CatalogItem.h"
#include "data/CatalogItemInformation.h"
#include "data/ClassValue.h"
#include "data/SearchCriteria.h"
#include "database/DataBaseProvider.h"
#include "factory/commands/ThreadPool.h"

#include <wx/log.h>

namespace Dravnel::Core
{

ExtractPageTextDataCommand::ExtractPageTextDataCommand(CommandData* commandData) : AbstractCommand(commandData)
{
    if (ThreadPool* pool = GetDetailPool())
        pool->TopUp([] { return new ExtractPageTextDataItemThread(); });
}

bool ExtractPageTextDataCommand::Stop()
{
    AbstractCommand::Stop();
    return true;
}

bool ExtractPageTextDataCommand::IsWorkFinished()
{
    std::lock_guard<std::mutex> guard(m_workersGuard);
    return m_workers.empty();
}

bool ExtractPageTextDataCommand::OnExecuting()
{
    m_sql.Clear();
    const ClassValue* scriptValue = GetConstValue("ParserScript");
    SetParserScript(scriptValue ? scriptValue->GetParserScript() : nullptr);
    if (!GetParserScript())
    {
        SetResultError("Can't find render script RenderParserScript");
        return false;
    }
    const int count = std::max(ConstInt("PageContentsNumbers", 0), 0);
    ExtractMeasures(m_units);
    m_sql.Add(wxString(), static_cast<size_t>(count));
    EnsureThreadResults(static_cast<size_t>(count));
    const ArrayCatalogs& offers = GetResult()->GetOutputData();
    m_storedProgress.assign(static_cast<size_t>(count), 0);
    for (size_t slot = 0; slot < m_storedProgress.size() && slot < offers.GetCount(); ++slot)
        m_storedProgress[slot] = offers[slot]->GetProgressStateId() & ~CatalogItem::PROGRESS_IN_PROCESS;

    for (int slot = 0; slot < count && !IsStopped(); ++slot)
    {
        // A slot whose page could not be read (an expired offer) has none: it is skipped, as
        // the download already said why.
        const ClassValue* page =
            HasVariable(slot, "PageContent_%d") ? GetVariableValue(slot, "PageContent_%d") : nullptr;
        if (!page)
            continue;
        if (static_cast<size_t>(slot) >= GetResult()->GetOutputData().GetCount())
            continue;
        CommandThread* worker = TakeFreeWorker(*GetDetailPool());
        if (!worker)
            break;
        {
            std::lock_guard<std::mutex> guard(m_workersGuard);
            m_workers.push_back(worker);
        }
        // A page kept as UTF-8 is read where it is held, and made text by its worker; a page
        // given as text is copied once, into its worker.
        auto* extract = static_cast<ExtractPageTextDataItemThread*>(worker);
        if (const PageText* kept = PageText::Of(page))
            extract->Init(this, *kept, static_cast<size_t>(slot));
        else
        {
            const wxString converted = page->GetType() == ClassValue::TYPE_STRING ? wxString() : page->GetString();
            extract->Init(this, page->GetType() == ClassValue::TYPE_STRING ? page->GetText() : converted,
                          static_cast<size_t>(slot));
        }
    }
    {
        // Only this thread changes the list; the copy lets IsWorkFinished read it meanwhile.
        std::vector<CommandThread*> started;
        {
            std::lock_guard<std::mutex> guard(m_workersGuard);
            started = m_workers;
        }
        WaitForWorkers(started);
        std::lock_guard<std::mutex> guard(m_workersGuard);
        m_workers.clear();
    }

    wxString batch;
    for (const wxString& sql : m_sql)
        batch += sql;
    if (!batch.empty())
    {
        const DataBaseProvider* database = CommandsDataBaseProvider::GetInstance()->GetDataBaseProvider();
        if (!database || !database->RunQuery(batch))
            StoreEachAlone(database);
    }

    if (!CollectResults())
    {
        SetResultError("Too many errors in extract threads!");
        return false;
    }
    SetOutputConst("PageNumbers", new ClassValue(count));
    ChooseNext();
    return true;
}

void ExtractPageTextDataCommand::StoreEachAlone(const DataBaseProvider* database)
{
    // The batch failed as a whole: each offer's statements are stored on their own, so that
    // what fails in one offer takes no other offer's detail with it.
    const ArrayCatalogs& offers = GetResult()->GetOutputData();
    size_t lost = 0;
    for (size_t slot = 0; slot < m_sql.GetCount(); ++slot)
    {
        if (m_sql[slot].empty() || (database && database->RunQuery(m_sql[slot])))
            continue;
        ++lost;
        if (slot >= offers.GetCount())
            continue;
        // The offer stays as it was stored, unfinished, so that a later pass reads its page
        // again; its photos wait for that pass, and no later write of this run may mark it
        // as read.
        CatalogItem* offer = offers[slot];
        offer->SetProgressStateId(m_storedProgress[slot]);
        const wxString photo = wxString::Format("DownloadFileUrl_%d", static_cast<int>(slot));
        {
            std::lock_guard<std::mutex> guard(GetLock());
            if (GetResult()->GetOutputValues().Find(photo))
                SetOutputValue(photo, new ClassValue(wxString()));
        }
        UpdateItemOnFilterScreen(CatalogItemInformation{offer, CatalogItemInformation::CHANGE_STATE});
    }
    wxLogError("The detail pages of %zu of the offers of request %d were not stored: they stay to be read again", lost,
               GetSearchCriteria() ? static_cast<int>(GetSearchCriteria()->GetId()) : 0);
}

void ExtractPageTextDataCommand::ChooseNext()
{
    const SearchCriteria* criteria = GetSearchCriteria();
    const size_t maximum = criteria ? criteria->GetMaxMessagesCount() : 0;
    const ClassValue* stored = GlobalCmdValue("DownloadNewMessagesNumber");
    const size_t total = stored ? static_cast<size_t>(std::max(stored->GetInt(), 0)) : 0;
    if (maximum == total)
    {
        if (IsLastCommand())
            SetResultOk(CommandTypeID::GetEmpty());
        else if (HasNextCommand(COMMAND_TYPE_DOWNLOAD_FILE))
            SetResultOk(COMMAND_TYPE_DOWNLOAD_FILE, true);
        else
            SetResultOk();
        return;
    }
    if (IsLastCommand())
    {
        const ClassValue* next = GlobalCmdValue("NextCatalogPageUrl");
        ChooseNextPage(next ? next->GetString() : wxString());
        return;
    }
    if (HasNextCommand(COMMAND_TYPE_DOWNLOAD_FILE))
        SetResultOk(COMMAND_TYPE_DOWNLOAD_FILE, true);
    else
        SetResultOk();
}

void ExtractPageTextDataCommand::SetSharedError(const wxString& text)
{
    wxLogError("%s", text);
    std::lock_guard<std::mutex> guard(GetLock());
    GetResult()->SetCommandError(text);
}

void ExtractPageTextDataCommand::ExtractMeasures(wxArrayInt& units) const
{
    ExtractUnits([this](const wxString& name) { return ConstInt(name, 0); }, units);
}

int ExtractPageTextDataCommand::ConstInt(const wxString& name, int fallback) const
{
    const ClassValue* value = GetConstValue(name);
    return value ? value->GetInt() : fallback;
}

} // namespace Dravnel::Core
