#pragma once

#include <cstddef>
#include <cstdint>
#include <wx/string.h>

namespace Dravnel::Core
{

/// The entry list of a seller chooser as the model keeps it in step with the contacts: one
/// entry per contact with its id, name and whether it is a private person. Every chooser
/// that follows the model holds the same entries in the same order, so a position found in
/// one is valid in all. Main thread only.
///
/// Choosers are never deleted through this interface: its destructor is not virtual.
class ISellerEntryList
{
public:
    /// Adds an entry for a car dealer or a private person at its place.
    virtual void AddDealer(const wxString& name, uint64_t contactId) = 0;
    virtual void AddPrivate(const wxString& name, uint64_t contactId) = 0;
    /// Removes the entry at the position.
    virtual void RemoveAt(size_t position) = 0;
    virtual size_t GetEntryCount() const = 0;
    virtual uint64_t GetEntryId(size_t position) const = 0;
    virtual wxString GetEntryName(size_t position) const = 0;
    virtual bool IsEntryPrivate(size_t position) const = 0;
    /// Renames the entry where it stands.
    virtual void SetEntryName(size_t position, const wxString& name) = 0;
    /// Makes the shown rows follow the entries after a change.
    virtual void UpdateItemCount() = 0;

protected:
    ISellerEntryList() = default;
    ~ISellerEntryList() = default;
    ISellerEntryList(const ISellerEntryList&) = default;
    ISellerEntryList& operator=(const ISellerEntryList&) = default;
};

} // namespace Dravnel::Core
