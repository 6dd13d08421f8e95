#pragma once

#include <wx/arrstr.h>

namespace Dravnel::Core
{

/// The state, age and seller filter of one offer list. The offer list view sets it from
/// its filter panel; the database layer turns it into query conditions. Main thread only.
class CatalogFilter
{
public:
    /// How recently the offers were found.
    enum EGE_VALUES
    {
        EGE_ALL = 0,
        EGE_10_MINUTES = 1,
        EGE_60_MINUTES = 2,
        EGE_4_HOURS = 3,
        EGE_24_HOURS = 4
    };

    /// Unread offers have stateTypeId 0 or 2; read ones have bit 1 set.
    enum STAUS_VALUES
    {
        STATUS_ALL = 0,
        STATUS_NEW = 1,
        STATUS_READ = 2
    };

    /// Which caption list GetTextValues gives.
    enum TYPE
    {
        TYPE_AGE = 0,
        TYPE_STATUS = 1
    };

    /// Sellers the vendor id stands for when it is not a contact id.
    static constexpr long VENDOR_ALL = -1;
    /// Sellers whose filter seller type is 0.
    static constexpr long VENDOR_DEALERS = -2;
    /// Sellers whose filter seller type is 1.
    static constexpr long VENDOR_PRIVATE = -3;

    /// Everything shown: all ages, all states, every seller. Builds the shared caption
    /// lists on first use.
    CatalogFilter();

    void SetValue(EGE_VALUES age) { m_age = age; }
    void SetValue(STAUS_VALUES status) { m_status = status; }
    /// A contact id (0 or more) keeps only that seller's offers; see the VENDOR_ values.
    void SetVendorId(long vendorId) { m_vendorId = vendorId; }
    EGE_VALUES GetAgeValue() const { return m_age; }
    STAUS_VALUES GetStatusValue() const { return m_status; }
    long GetVendorId() const { return m_vendorId; }

    /// The translated captions of the filter controls, positioned by the enumeration
    /// values; null for an unknown type or before the first filter was made.
    static wxArrayString* GetTextValues(TYPE type);

private:
    EGE_VALUES m_age = EGE_ALL;
    STAUS_VALUES m_status = STATUS_ALL;
    long m_vendorId = VENDOR_ALL;
};

} // namespace Dravnel::Core
