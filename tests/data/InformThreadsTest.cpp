// Workflow threads raise found offers through the relay into the sink while the main thread
// shows, mails and removes them, as in the running program. Built with ThreadSanitizer this
// pins that the queue and the texts are shared safely and that window work reaches the main
// thread only.

#include "InformFixture.h"
#include "data/ArraySizeT.h"
#include "data/Statistic.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>
#include <wx/app.h>
#include <wx/event.h>

namespace Dravnel::Test
{
namespace
{

/// Stands in for the pop-up notifier: the wake-up posts a show request, and the show reads
/// and marks the queue on the main thread.
class PostingNotifier : public wxEvtHandler, public IInformer
{
public:
    void ShowInformer() override
    {
        ++wakeups;
        if (wxIsMainThread())
            ++wakeupsOnMain;
        CallAfter([this] { Show(); });
    }

    std::atomic<int> wakeups{0};
    std::atomic<int> wakeupsOnMain{0};
    int shows = 0;
    int showsOffMain = 0;
    size_t offersSeen = 0;

private:
    void Show()
    {
        ++shows;
        if (!wxIsMainThread())
            ++showsOffMain;
        {
            wxCriticalSectionLocker locker(m_inform->GetLock());
            for (const CatalogItemsInformation* batch : m_inform->GetCatalogInformation())
                offersSeen += batch->GetCount();
        }
        m_inform->ClearErrorMessage();
        m_inform->ClearCatalogInformation(Inform::MARK_SHOWN, nullptr);
    }
};

/// Stands in for the tray icon: keeps the tool tip text, set on the main thread only.
class PostingTrayIcon : public wxEvtHandler, public IToolTipSink
{
public:
    void SetToolTip(const wxString& text, const wxString&) override
    {
        CallAfter(
            [this, text]
            {
                ++sets;
                if (!wxIsMainThread())
                    ++setsOffMain;
                shown = text;
            });
    }

    int sets = 0;
    int setsOffMain = 0;
    wxString shown;
};

/// Stands in for the search-request tree: passes a copy of each batch to the sink and frees
/// what it was handed.
class ForwardingTree
{
public:
    void OnItems(CatalogItemsInformation batch)
    {
        Inform::GetInstance()->AddCatalogInformation(batch.Clone());
        batch.DeleteOffers();
    }
    void OnItem(CatalogItemInformation) {}
};

void Pump()
{
    for (int i = 0; i < 100000 && wxTheApp->HasPendingEvents(); ++i)
        wxTheApp->ProcessPendingEvents();
}

using InformThreadsTest = InformFixture;

TEST_F(InformThreadsTest, WorkersAddWhileTheMainThreadMarksAndRemoves)
{
    ASSERT_NE(nullptr, wxTheApp);
    constexpr size_t workers = 4;
    constexpr size_t batches = 40;
    constexpr size_t errorEvery = 10;

    auto* notifier = new PostingNotifier();
    inform->SetInformer(notifier);
    PostingTrayIcon icon;
    inform->SetToolTipSink(&icon);
    Statistic relay;
    ForwardingTree tree;
    relay.Init(&tree, &ForwardingTree::OnItems, &ForwardingTree::OnItem);

    std::vector<std::unique_ptr<SearchCriteria>> criteria;
    for (size_t w = 0; w < workers; ++w)
        criteria.emplace_back(SiteBuilder::MakeCriteria(sites.page, 10 + w, "Audi"));

    std::atomic<size_t> finished{0};
    std::vector<std::thread> threads;
    for (size_t w = 0; w < workers; ++w)
        threads.emplace_back(
            [&, w]
            {
                for (size_t n = 0; n < batches; ++n)
                {
                    auto* items = new ArrayCatalogs();
                    for (size_t k = 0; k < 3; ++k)
                    {
                        auto* offer = new CatalogItem();
                        offer->SetId(w * 1000 + n * 10 + k);
                        items->Add(offer);
                    }
                    relay.Raise(CatalogItemsInformation(criteria[w].get(), items));
                    if (n % errorEvery == 0)
                        Inform::GetInstance()->AddErrorMessage(wxString::Format("worker %d failed", int(w)));
                }
                ++finished;
            });

    // The main thread's side: notifier shows, mails after each batch and deletions.
    size_t round = 0;
    while (finished < workers)
    {
        Pump();
        const CatalogItem* newestFirst = nullptr;
        {
            wxCriticalSectionLocker locker(inform->GetLock());
            if (!inform->IsEmpty())
                newestFirst = (*inform->Last()->items)[0];
        }
        if (newestFirst)
            inform->ClearCatalogInformation(Inform::MARK_MAILED, newestFirst);
        if (++round % 5 == 0)
        {
            ArraySizeT ids;
            for (size_t w = 0; w < workers; ++w)
                ids.Add(w * 1000 + (round % batches) * 10 + 1);
            inform->RemoveDataFromCatalogInformation(ids);
        }
        std::this_thread::yield();
    }
    for (std::thread& thread : threads)
        thread.join();
    Pump();

    const int additions = int(workers * (batches + batches / errorEvery));
    EXPECT_EQ(additions, notifier->wakeups.load());
    EXPECT_EQ(0, notifier->wakeupsOnMain.load());
    EXPECT_EQ(additions, notifier->shows);
    EXPECT_EQ(0, notifier->showsOffMain);
    EXPECT_GT(notifier->offersSeen, 0u);
    EXPECT_GT(icon.sets, 0);
    EXPECT_EQ(0, icon.setsOffMain);
    EXPECT_TRUE(inform->GetErrorMessage().empty());

    inform->ClearCatalogInformation(Inform::MARK_MAILED, nullptr);
    EXPECT_EQ(0u, inform->GetCount()) << "every batch was shown on the main thread";
    inform->SetToolTipSink(nullptr);
}

} // namespace
} // namespace Dravnel::Test
