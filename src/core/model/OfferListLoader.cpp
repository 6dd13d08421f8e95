#include "core/model/OfferListLoader.h"

#include "data/CatalogItems.h"
#include "database/DataBaseProvider.h"

#include <utility>

namespace Dravnel::Core
{

OfferListLoader::OfferListLoader(DataBaseProvider& provider) : m_provider(provider), m_worker([this] { Run(); }) {}

OfferListLoader::~OfferListLoader()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stop = true;
        m_pending.reset();
        if (m_running != 0)
            m_provider.InterruptReadAside();
    }
    m_wake.notify_one();
    m_worker.join();
}

uint64_t OfferListLoader::Read(const wxString& sql, std::unique_ptr<CatalogItems> rows, Done done)
{
    uint64_t ticket = 0;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        ticket = ++m_latest;
        auto job = std::make_unique<Job>();
        job->ticket = ticket;
        job->sql = sql;
        job->rows = std::move(rows);
        job->done = std::move(done);
        // A waiting older read is dropped (its list freed on the worker), a running one stops.
        if (m_pending)
            m_disposals.push_back(std::move(m_pending->rows));
        m_pending = std::move(job);
        if (m_running != 0)
            m_provider.InterruptReadAside();
    }
    m_wake.notify_one();
    return ticket;
}

void OfferListLoader::Dispose(std::unique_ptr<CatalogItems> rows)
{
    if (!rows)
        return;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_disposals.push_back(std::move(rows));
    }
    m_wake.notify_one();
}

uint64_t OfferListLoader::GetLatest() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_latest;
}

void OfferListLoader::Run()
{
    for (;;)
    {
        std::unique_ptr<Job> job;
        std::vector<std::unique_ptr<CatalogItems>> disposals;
        {
            std::unique_lock<std::mutex> lock(m_lock);
            m_wake.wait(lock, [this] { return m_stop || m_pending || !m_disposals.empty(); });
            disposals.swap(m_disposals);
            if (!m_stop)
            {
                job = std::move(m_pending);
                m_running = job ? job->ticket : 0;
            }
        }
        // The rows of old lists are freed here, away from the window.
        disposals.clear();
        if (!job)
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_stop && !m_pending && m_disposals.empty())
                return;
            continue;
        }
        const bool read = m_provider.GetCatalogItemsShortAside(job->sql, job->rows.get());
        if (read)
            job->rows->SettleLookups();
        bool current = false;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_running = 0;
            current = !m_stop && job->ticket == m_latest;
        }
        if (current)
            job->done(job->ticket, std::move(job->rows), read);
    }
}

} // namespace Dravnel::Core
