#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>
#include <wx/string.h>

namespace Dravnel::Core
{

class CatalogItems;
class DataBaseProvider;

/// Reads offer lists on worker threads of its own, so that a list of a million offers does
/// not hold the main thread for seconds: the caller builds the statement and an empty list of
/// the same order on the main thread (`CatalogItems::MakeEmptyLike`), the worker runs the
/// statement on the provider's reading connection and fills the list, and hands it to the
/// caller's callback on the worker thread. A newer read supersedes an older one: the older
/// one is interrupted, or never started, and its callback is not called. Lists whose rows
/// nobody shows any more are freed on the same thread, between reads, and the memory they
/// held is given back to the system.
///
/// `Read`, `Dispose` and `GetLatest` are called from the main thread; the callback runs on
/// the worker. The provider must outlive the loader, whose destructor stops the worker.
class OfferListLoader
{
public:
    /// Called on the worker with the ticket of the read, its list and whether the statement
    /// ran to its end.
    using Done = std::function<void(uint64_t ticket, std::unique_ptr<CatalogItems> rows, bool read)>;

    explicit OfferListLoader(DataBaseProvider& provider);
    ~OfferListLoader();
    OfferListLoader(const OfferListLoader&) = delete;
    OfferListLoader& operator=(const OfferListLoader&) = delete;

    /// Fills `rows` on the worker; false when it could not. `superseded` tells whether a newer
    /// read came meanwhile, whose rows the user waits for: the fill may then stop.
    using Fill = std::function<bool(CatalogItems& rows, const std::function<bool()>& superseded)>;

    /// Reads the rows of `sql` into `rows` after any earlier read, which it supersedes.
    /// Answers the read's ticket, larger than every earlier one.
    uint64_t Read(const wxString& sql, std::unique_ptr<CatalogItems> rows, Done done);
    /// Read with another way of filling the rows (a sort of rows held in memory), superseding
    /// and superseded by reads alike. With `sharedOffers` the rows' offers are another list's:
    /// a superseded fill frees only its rows.
    uint64_t Read(Fill fill, std::unique_ptr<CatalogItems> rows, Done done, bool sharedOffers = false);
    /// Supersedes every read asked for so far, for a read that is being prepared: answers the
    /// ticket that GetLatest gives until another read or Supersede.
    uint64_t Supersede();
    /// Frees the list on the worker thread; with `sharedOffers` only its rows, the offers
    /// being another list's.
    void Dispose(std::unique_ptr<CatalogItems> rows, bool sharedOffers = false);
    /// Whether a newer read was asked for since the read of the ticket (or the loader
    /// stops): the read's work can stop. Any thread.
    bool IsSuperseded(uint64_t ticket) const;
    /// The ticket of the newest read asked for; 0 before the first.
    uint64_t GetLatest() const;

private:
    struct Job
    {
        uint64_t ticket = 0;
        Fill fill;
        std::unique_ptr<CatalogItems> rows;
        Done done;
        bool sharedOffers = false;
        /// The thread that runs it.
        int reader = 0;
    };

    /// The loop of reading thread `reader`.
    void Run(int reader);

    DataBaseProvider& m_provider;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    /// The newest read not started yet (an older one waiting is dropped for it).
    std::unique_ptr<Job> m_pending;
    struct Disposal
    {
        std::unique_ptr<CatalogItems> rows;
        bool sharedOffers = false;
    };
    std::vector<Disposal> m_disposals;
    uint64_t m_latest = 0;
    /// The ticket of the read the worker runs now; 0 between reads.
    uint64_t m_running = 0;
    bool m_stop = false;
    /// The reading thread whose rows were handed over last (so are shown, or about to be).
    int m_shownReader = 0;
    /// Started last: they run over every member above. Reads take turns between them: each
    /// thread's rows come from its own heap of the allocator, so that a list read while the
    /// shown one lives does not settle among its offers, and what the shown list held is
    /// given back whole once it is replaced.
    std::thread m_workers[2];
};

} // namespace Dravnel::Core
