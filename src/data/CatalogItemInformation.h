#pragma once

namespace Dravnel::Core
{

class CatalogItem;

/// An update of one offer raised by a command. The receiver applies it to its own copy of
/// the offer, found by the offer id.
struct CatalogItemInformation
{
    /// The command's own record, borrowed for the duration of the call.
    CatalogItem* item = nullptr;
    /// What changed, as flags: 1 the state, 2 or 4 the photos, 8 the rest of the data (the
    /// receiver copies the whole record); commands combine them (3, 10).
    int kind = 0;
};

} // namespace Dravnel::Core
