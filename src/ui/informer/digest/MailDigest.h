#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>
#include <wx/datetime.h>
#include <wx/string.h>

namespace Dravnel::Core
{
class CatalogItem;
class Inform;
} // namespace Dravnel::Core

namespace Dravnel::UI
{

/// The e-mail digest of the offers found since the last mail: subject, title and an HTML
/// table of the offers grouped by search request, built from the found-offer queue of
/// `Core::Inform`, newest batch first. Texts taken from the sites are escaped; the
/// program's own texts (prices with their currency entity, mileage, power, year, its
/// labels) are written as they are. Main thread: the queue is read under its lock.
class MailDigest
{
public:
    /// What one build produced.
    struct Mail
    {
        wxString subject;
        wxString title;
        /// Empty when there is nothing new to mail.
        wxString body;
        /// Offers the batches found, written or not: the limit may leave some out, and the
        /// queue may have freed the copies of others (they count, though no row shows them).
        size_t count = 0;
        /// Ids of the offers written, newest first; the first is the "first mailed offer".
        std::vector<size_t> mailedIds;
        /// The number of the newest batch the digest covers (`CatalogItemsInformation::serial`).
        uint64_t newestBatch = 0;
    };

    /// Builds the digest of the batches not yet mailed, at most `limit` offer rows; the
    /// note's link starts with `baseUrl` (the maker's site in the interface language);
    /// `now` goes into the title. Every offer of the batches counts in the subject, the title
    /// and the note on the offers left out, rows or not. Fills the offers' display texts.
    /// False, with an empty body and subject and title unchanged, when nothing new waits.
    static bool Generate(Core::Inform& inform, size_t limit, const wxString& baseUrl, const wxDateTime& now,
                         Mail& mail);
    /// Marks the mailed batches once a mail was accepted: from the newest batch the mail
    /// covered (`Mail::newestBatch`, a number that outlives the offer copies the cap may
    /// free while the mail is under way) down to the first batch already mailed. Batches
    /// that came during the send stay waiting; 0 marks nothing.
    static void MarkMailed(Core::Inform& inform, uint64_t newestBatch);

    /// The time column: the date alone for an offer stored at exactly midnight, else the
    /// time of day, in the locale's formats (local time); "-" without a valid time.
    static wxString OfferTime(const wxDateTime& created);
    /// The information column (power, colour, metallic, fuel or gearbox); "-" when empty.
    static wxString Information(const Core::CatalogItem& offer);
    /// The address column: short address and postal code; "-" when both are empty.
    static wxString Address(const Core::CatalogItem& offer);
    /// True for an address that may be a link target: http or https only.
    static bool IsWebAddress(const wxString& url);
};

} // namespace Dravnel::UI
