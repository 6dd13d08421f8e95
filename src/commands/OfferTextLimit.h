#pragma once

#include <cstddef>
#include <wx/string.h>

namespace Dravnel::Core
{

/// Bounds the texts that a site's page puts into an offer.
///
/// Every text taken from a page is stored with the offer (its description in the detail
/// text, each parameter's text in its index row and columns) and kept in memory while the
/// offer is worked on; a hostile or broken page could make one of them megabytes long. A
/// text above its limit is cut at a character boundary of its UTF-8 form, the form in which
/// it is stored, and the cut is logged with the field's name and the sizes. Addresses (of
/// the detail page and the photos) are not cut but refused whole: the offer that carries
/// one above its limit is not kept.
///
/// Static operations only; any thread may call them.
class OfferTextLimit
{
public:
    /// Most bytes (UTF-8) kept of an offer's description: some thirty pages of text.
    static constexpr size_t MaxDescriptionBytes = 64 * 1024;
    /// Most bytes (UTF-8) kept of any other text of an offer (a make, a price, an address).
    static constexpr size_t MaxFieldBytes = 4 * 1024;

    /// Most bytes (UTF-8) of an address an offer keeps (its detail page, each photo): far
    /// above any real one, and about the longest request line common servers accept.
    static constexpr size_t MaxAddressBytes = 8 * 1024;
    /// Most bytes (UTF-8) of an offer's photo addresses together, as they are kept for the
    /// photos fetched later.
    static constexpr size_t MaxPhotoAddressesBytes = 64 * 1024;

    OfferTextLimit() = delete;

    /// Cuts text to at most maxBytes bytes of UTF-8 without splitting a character; true,
    /// and logged naming `field`, when it was cut.
    static bool Bound(wxString& text, size_t maxBytes, const wxString& field);
    /// True when the address fits `MaxAddressBytes`; false when it is longer, logged as the
    /// refusal of its offer with the field's name, the size and the address's start. An
    /// address is never cut: a cut one names another page.
    static bool FitsAddress(const wxString& address, const wxString& field);
};

} // namespace Dravnel::Core
