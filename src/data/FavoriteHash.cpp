/*
 * Manages the lifetime of the single favourites index: GetInstance or SetInstance, whichever comes
 * first, establishes it and Free destroys it.
 */
#include "data/FavoriteHash.h"

namespace Dravnel::Core
{

static_assert(sizeof(size_t) >= sizeof(uint64_t), "offer ids are kept as size_t");

FavoriteHash* FavoriteHash::m_instance = nullptr;

FavoriteHash::~FavoriteHash()
{
    m_ids.Clear();
    if (m_instance == this)
        m_instance = nullptr;
}

FavoriteHash* FavoriteHash::GetInstance()
{
    if (!m_instance)
        m_instance = new FavoriteHash();
    return m_instance;
}

bool FavoriteHash::SetInstance(FavoriteHash* index)
{
    if (m_instance)
        return false;
    m_instance = index;
    return true;
}

// The destructor resets the pointer, so a repeated call deletes null, which does nothing.
void FavoriteHash::Free() { delete m_instance; }

} // namespace Dravnel::Core
