/*
 * Two worker threads take work from one pending slot and one disposal list, all guarded by m_lock.
 * Read fills the slot and takes a new ticket, Run fills the job's list without the lock, and the
 * callback receives it only if its ticket is still the newest when the lock is taken again. Lists
 * that lose that race join the disposal list, which the workers empty when they have no job. New
 * jobs go to the thread that did not deliver last, so one fill runs at a time.
 */
#include "core/model/OfferListLoader.h"

#include "data/CatalogItems.h"
#include "database/DataBaseProvider.h"

#include <malloc.h>
#include <utility>

namespace Dravnel::Core
{

OfferListLoader::OfferListLoader(DataBaseProvider& provider)
    : m_provider(provider), m_workers{std::thread([this] { Run(0); }), std::thread([this] { Run(1); })}
{
}

OfferListLoader::~OfferListLoader()
{
    {
        // The flag is set under the lock, so a worker cannot test its wait condition and then miss
        // the wake-up. The interrupt keeps join from waiting for a long statement to end.
        std::lock_guard<std::mutex> lock(m_lock);
        m_stop = true;
        m_pending.reset();
        if (m_running != 0)
            m_provider.InterruptReadAside();
    }
    m_wake.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
}

uint64_t OfferListLoader::Read(const wxString& sql, std::unique_ptr<CatalogItems> rows, Done done)
{
    // The fill runs later on a worker, so it holds the provider itself and its own copy of the
    // statement. It ignores the superseded test: InterruptReadAside is what stops it early.
    DataBaseProvider& provider = m_provider;
    return Read([&provider, sql](CatalogItems& list, const std::function<bool()>&)
                { return provider.GetCatalogItemsShortAside(sql, &list); },
                std::move(rows), std::move(done));
}

uint64_t OfferListLoader::Read(Fill fill, std::unique_ptr<CatalogItems> rows, Done done, bool sharedOffers)
{
    uint64_t ticket = 0;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Counting starts at 1, which leaves 0 free to mean "no read" in m_latest and m_running.
        ticket = ++m_latest;
        auto job = std::make_unique<Job>();
        job->ticket = ticket;
        job->fill = std::move(fill);
        job->rows = std::move(rows);
        job->done = std::move(done);
        job->sharedOffers = sharedOffers;
        // With m_shownReader 0 the first read goes to thread 1; once delivered, the next goes to
        // thread 0. A superseded read leaves m_shownReader alone, so its successor waits for the
        // same thread.
        job->reader = 1 - m_shownReader;
        // A waiting older read is dropped (its list freed on the worker), a running one stops.
        if (m_pending)
            m_disposals.push_back({std::move(m_pending->rows), m_pending->sharedOffers});
        m_pending = std::move(job);
        if (m_running != 0)
            m_provider.InterruptReadAside();
    }
    // Both threads must wake: the job is for one of them, and waking only the other would leave it
    // lying.
    m_wake.notify_all();
    return ticket;
}

uint64_t OfferListLoader::Supersede()
{
    uint64_t ticket = 0;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // No job carries this ticket. If read 4 is running, this answers 5, read 4 fails its
        // ticket test, and the next Read gets 6.
        ticket = ++m_latest;
        if (m_pending)
            m_disposals.push_back({std::move(m_pending->rows), m_pending->sharedOffers});
        m_pending.reset();
        if (m_running != 0)
            m_provider.InterruptReadAside();
    }
    m_wake.notify_all();
    return ticket;
}

void OfferListLoader::Dispose(std::unique_ptr<CatalogItems> rows, bool sharedOffers)
{
    if (!rows)
        return;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_disposals.push_back({std::move(rows), sharedOffers});
    }
    m_wake.notify_all();
}

uint64_t OfferListLoader::GetLatest() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_latest;
}

bool OfferListLoader::IsSuperseded(uint64_t ticket) const
{
    // The mutex is not recursive, so this must not be called with m_lock held.
    std::lock_guard<std::mutex> lock(m_lock);
    return m_stop || ticket != m_latest;
}

void OfferListLoader::Run(int reader)
{
    for (;;)
    {
        std::unique_ptr<Job> job;
        std::vector<Disposal> disposals;
        {
            std::unique_lock<std::mutex> lock(m_lock);
            const auto mine = [this, reader] { return m_pending && m_pending->reader == reader; };
            m_wake.wait(lock, [&] { return m_stop || mine() || !m_disposals.empty(); });
            if (m_stop)
                disposals.swap(m_disposals);
            else if (mine())
            {
                job = std::move(m_pending);
                m_running = job->ticket;
            }
            else
                disposals.swap(m_disposals);
        }
        if (!job)
        {
            // The rows of old lists are freed here, away from the window, and only while no
            // read waits: freeing a million rows takes longer than the user waits for a list.
            if (!disposals.empty())
            {
                // Shared offers are taken out first, so that clearing frees only the rows.
                for (Disposal& disposal : disposals)
                    if (disposal.sharedOffers)
                        disposal.rows->TakeItems();
                disposals.clear();
                // The freed rows are given back to the system, not kept for the next list.
                malloc_trim(0);
            }
            // While stopping, the other thread may have queued its abandoned list meanwhile; the
            // loop goes on until nothing is left to free.
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_stop && !m_pending && m_disposals.empty())
                return;
            continue;
        }
        const uint64_t ticket = job->ticket;
        const bool read = job->fill(*job->rows, [this, ticket] { return IsSuperseded(ticket); });
        // A read superseded meanwhile stops here: its rows are freed once no read waits.
        const bool current = !IsSuperseded(job->ticket);
        if (read && current)
            job->rows->SettleLookups();
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_running = 0;
            // Tested again under the lock, because a newer read may have come during
            // SettleLookups. A failed read that is still the newest is delivered too, with read
            // false.
            if (!current || m_stop || job->ticket != m_latest)
            {
                m_disposals.push_back({std::move(job->rows), job->sharedOffers});
                continue;
            }
            m_shownReader = reader;
        }
        // Called without the lock, so the callback may itself call Read or Dispose.
        job->done(job->ticket, std::move(job->rows), read);
    }
}

} // namespace Dravnel::Core
