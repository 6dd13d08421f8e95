#pragma once

namespace Dravnel::Core
{

class CatalogItem;

/// An update of one offer raised by a command. The receiver applies it to its own copy of
/// the offer, found by the offer id.
struct CatalogItemInformation
{
    /// Bits of `kind`.
    enum Change
    {
        /// The progress state.
        CHANGE_STATE = 1,
        /// The list picture, the picture list and the picture folder.
        CHANGE_PICTURES = 2,
        /// The photos, as with the pictures; an open detail view reloads them.
        CHANGE_PHOTOS = 4,
        /// The offer's data fields.
        CHANGE_DATA = 8
    };

    /// The command's own record, borrowed for the duration of the call.
    CatalogItem* item = nullptr;
    /// What changed, as flags: 1 the state, 2 or 4 the photos, 8 the rest of the data (the
    /// receiver copies the whole record); commands combine them (3, 10).
    int kind = 0;
};

} // namespace Dravnel::Core
