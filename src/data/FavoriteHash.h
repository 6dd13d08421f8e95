#pragma once

#include "data/ArraySortedSizeT.h"

#include <cstdint>

namespace Dravnel::Core
{

/// The process-wide index of favourite offers: one entry per link of an offer to a
/// favourites folder, so an offer kept in two folders is there twice. Main thread only:
/// it takes no lock.
class FavoriteHash
{
public:
    FavoriteHash() = default;
    /// Empties the list and forgets the single instance if this is it.
    ~FavoriteHash();
    FavoriteHash(const FavoriteHash&) = delete;
    FavoriteHash& operator=(const FavoriteHash&) = delete;

    /// Created empty on first use.
    static FavoriteHash* GetInstance();
    /// Makes `index` the single instance, owned from then on, when there is none yet;
    /// otherwise nothing changes, the caller keeps it and false is returned.
    static bool SetInstance(FavoriteHash* index);
    /// Deletes the single instance at shut-down.
    static void Free();

    /// The ids themselves, for the database layer to fill at start-up.
    ArraySortedSizeT& GetHash() { return m_ids; }
    /// Adds one link of the offer.
    void AddToHash(uint64_t id) { m_ids.Add(id); }
    /// Removes one link of the offer; nothing when there is none.
    void RemoveFromHash(uint64_t id) { m_ids.Remove(id); }
    /// True while at least one link of the offer remains.
    bool IsFavotite(uint64_t id) const { return m_ids.Index(id) >= 0; }

private:
    ArraySortedSizeT m_ids{CompareSizeT};

    static FavoriteHash* m_instance;
};

} // namespace Dravnel::Core
