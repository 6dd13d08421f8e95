#pragma once

#include "ContentService.h"
#include "DemoStandIns.h"
#include "Pages.h"
#include "data/CatalogItem.h"
#include "data/SearchCriteria.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "support/GuiTest.h"
#include "support/Tally.h"
#include "ui/htmldetaiupdater/HtmlPageText.h"
#include "ui/messagedetail/IOfferViewsHost.h"
#include "ui/messagedetail/ModelViewsHost.h"
#include "workflowcore/Manager.h"
#include "workflowcore/WorkFlowCore.h"
#include "workflowcore/data/EngineClock.h"
#include "workflowcore/data/SearchCriteriaExecuteItem.h"
#include "wxpoco/wxDecompress.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace Dravnel::Test
{

/// The whole program's model over a site of the tests' own and the stand-in content service,
/// with the engine's clock held still so that a test decides when the requests run again.
template <typename Site> class ModelTruthFixture : public GuiTest
{
protected:
    ModelTruthFixture()
    {
        m_model.Start();
        TrustTestAuthority();
        Core::EngineClock::UseSystemTime();
        m_start = Core::EngineClock::Now();
        Core::EngineClock::SetFixedTime(m_start);
    }
    ~ModelTruthFixture() override
    {
        UI::IOfferViewsHost::Set(nullptr);
        EndDemoModel(m_model);
        Core::EngineClock::UseSystemTime();
        m_service.Stop();
        m_site.Stop();
    }

    /// The scheduler of the running program.
    Core::Manager& Scheduler() { return *m_model.Model().GetCore()->GetFlowManager(); }

    /// Waits (the toolkit's events going on) until the condition holds; false after 90 s.
    bool WaitLong(const std::function<bool()>& condition) { return WaitFor(condition, 90000); }

    /// Waits until no run is under way and no unfinished offer waits.
    bool SettleRuns()
    {
        return WaitLong(
            [&]
            {
                Core::Manager& scheduler = Scheduler();
                return scheduler.GetUnfinishedCount() == 0 &&
                       scheduler.GetFinishedRuns() >= scheduler.GetStartedRuns() && !scheduler.HasPending();
            });
    }

    /// Lets every request run once more: the engine's clock passes their refresh period.
    bool RunAgain(const std::vector<Core::SearchCriteria*>& requests)
    {
        int64_t period = requests[0]->GetPage()->GetWebSite()->GetMinimumRefreshTime();
        for (const Core::SearchCriteria* request : requests)
            period = std::max<int64_t>(
                period, Core::SearchCriteriaExecuteItem::GetRefreshPeriod(request->GetRefreshTimePeriod()));
        const uint64_t started = Scheduler().GetStartedRuns();
        m_moved += period + 1;
        Core::EngineClock::SetFixedTime(m_start + m_moved);
        return WaitLong([&] { return Scheduler().GetStartedRuns() >= started + requests.size(); }) && SettleRuns();
    }

    /// Whether the texts pages gave an offer are stored as they must be: its detail text, its
    /// address and its full-text index each valid UTF-8 (no surrogate's bytes, nothing above
    /// U+10FFFF) and free of the control characters a page wrote (BEL, ESC); what is wrong in
    /// `why`. Read over a connection of its own, as another reader of the file would.
    bool StoredTextsClean(size_t catalogId, std::string& why)
    {
        const std::string file = (m_model.Model().GetDataDir() + "dravnel.db").utf8_string();
        sqlite3* db = nullptr;
        sqlite3_stmt* stmt = nullptr;
        bool clean = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
                     sqlite3_prepare_v2(db,
                                        "SELECT fullInfo, shortAddress, indxFullText FROM CatalogItem JOIN "
                                        "ShortCatalogIndex ON catalogItemID = catalogId WHERE catalogId = ?",
                                        -1, &stmt, nullptr) == SQLITE_OK &&
                     sqlite3_bind_int64(stmt, 1, static_cast<sqlite3_int64>(catalogId)) == SQLITE_OK &&
                     sqlite3_step(stmt) == SQLITE_ROW;
        why = clean ? std::string() : "no stored row";
        const char* const columns[] = {"fullInfo", "shortAddress", "indxFullText"};
        for (int k = 0; clean && k < 3; ++k)
        {
            const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, k));
            const std::string bytes(data ? data : "", static_cast<size_t>(sqlite3_column_bytes(stmt, k)));
            wxString text;
            size_t valid = 0;
            if (wxDecompress::DecodeUtf8(bytes, text, valid) != 0)
                why += std::string(columns[k]) + " is no valid UTF-8; ";
            if (bytes.find_first_of("\x07\x1b") != std::string::npos)
                why += std::string(columns[k]) + " holds a control character; ";
        }
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return why.empty();
    }

    /// Counts whether an offer whose detail page carried the demo's hostile texts shows them
    /// on its offer page as a reader sees them (`DemoSite::Pages::HostileParagraphText`: each
    /// entity of no character a U+FFFD, the controls gone) and has its texts stored clean.
    void TallyHostileTexts(Tally& tally, const Core::CatalogItem& offer, const wxString& html, const std::string& where)
    {
        std::string why;
        const bool clean = StoredTextsClean(offer.GetId(), why);
        tally.Add(
            "texts with entities of no character and control characters stored clean",
            clean && html.Contains(UI::HtmlPageText::Escape(wxString::FromUTF8(DemoSite::Pages::HostileParagraphText))),
            where + ": " + why);
    }

    DemoModel m_model;
    Site m_site;
    ContentService::ContentService m_service;
    ModelViewsHost m_viewsHost;
    int64_t m_start = 0;
    int64_t m_moved = 0;
};

} // namespace Dravnel::Test
