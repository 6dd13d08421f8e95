#include "database/SqlQueryBuilder.h"

#include "data/ArrayFavoriteFolders.h"
#include "data/ArraySizeT.h"
#include "data/FavoriteFolder.h"
#include "stringencoders/modp_numtoa.h"

#include <cstdint>

namespace Dravnel::Core
{

namespace
{

template <typename IdOf> wxString JoinIds(size_t count, IdOf idOf)
{
    wxString text;
    char buffer[16];
    for (size_t i = 0; i < count; ++i)
    {
        if (i > 0)
            text += ',';
        modp_uitoa10(static_cast<uint32_t>(idOf(i)), buffer);
        text += buffer;
    }
    return text;
}

} // namespace

wxString SqlQueryBuilder::GenarateINListIds(const ArraySizeT* ids) const
{
    return ids ? GenarateINListIds(*ids) : wxString();
}

wxString SqlQueryBuilder::GenarateINListIds(const ArraySizeT& ids) const
{
    return JoinIds(ids.GetCount(), [&ids](size_t i) { return ids[i]; });
}

wxString SqlQueryBuilder::GenarateINListIds(const ArrayFavoriteFolders& folders) const
{
    return JoinIds(folders.GetCount(), [&folders](size_t i) { return folders[i]->GetId(); });
}

} // namespace Dravnel::Core
