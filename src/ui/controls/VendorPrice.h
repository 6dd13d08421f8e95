#pragma once

namespace Dravnel::UI
{

/// The dealer's price line that the print list adds after an offer's price, stored as the
/// setting "PrintScreen"."VendorPrice" in this order.
enum VendorPrice : int
{
    /// "Don't show": no line.
    VENDOR_PRICE_NONE = 0,
    /// "Show seller's price": the price text alone, no line.
    VENDOR_PRICE_SELLER = 1,
    /// "Show seller price + your profit": the offer's price times one plus the profit, in
    /// the offer's currency.
    VENDOR_PRICE_PROFIT = 2,
    /// "Show your price": the custom price, in the display currency.
    VENDOR_PRICE_CUSTOM = 3
};

} // namespace Dravnel::UI
