#pragma once

#include "factory/commands/AbstractCommand.h"

#include <cstdint>
#include <vector>
#include <wx/dynarray.h>
#include <wx/string.h>

namespace Dravnel::Core
{

class CatalogItem;
class SearchCriteria;

/// The extract catalog data command (type 400): cuts the downloaded catalog page in
/// "CatalogPageText" into offers with the site's catalog script, reads each offer's
/// parameters, drops offers outside the price filter and offers already known on the page,
/// stores the new ones with their index rows, keys and counters, and chooses the next
/// command: detail pages, photos, the next catalog page, the session command or the end.
///
/// A known offer ends the walk only when the request's last whole walk found it stored
/// (WalkMarks): one stored since by another request or by a walk that did not end is passed
/// by. A walk that reaches such an end, the end of the list or the request's offer maximum
/// marks the request.
///
/// Threads: runs on its workflow thread only; the duplicate index and the counters guard
/// themselves. Several runs may walk the same page at once: a key is reserved in the index
/// when its offer is first seen, so only one of them stores the offer.
class ExtractCatalogTextDataCommand : public AbstractCommand
{
public:
    explicit ExtractCatalogTextDataCommand(CommandData* commandData);

    bool Stop() override;

    /// A new offer (owned by the caller) read from its catalog text, or null when it cannot
    /// be read. Parameters whose UI area is the detail extra are read from `addressText`,
    /// the others from `itemText`; `units` as `ExtractMeasures` gives them.
    CatalogItem* ParseCatalogItem(SearchCriteria* criteria, const wxString& itemText, const wxString& addressText,
                                  const wxArrayInt& units);
    /// The next catalog page after `pageNumber` (the current one, empty on a run's first
    /// page) from the command's script: true with the chosen number, address and POST
    /// parameters; false (number emptied) when there is none or a pager procedure is
    /// missing (logged).
    bool ParseNextCatalogPage(const wxString& pageText, wxString& pageNumber, wxString& nextUrl,
                              wxString& nextParameters);
    /// The site's unit per measure group, from the unit constants: position 0 for group 1,
    /// position k for group k * 100.
    void ExtractMeasures(wxArrayInt& units) const;

protected:
    bool OnExecuting() override;

private:
    struct PageWalk;
    /// How the walk over a page's offers ends, or that it goes on.
    enum WalkOutcome
    {
        WALK_FAILED,
        WALK_STORE,
        WALK_END_RUN,
        WALK_GO_ON
    };

    /// Walks the offer texts into the result's offer list: failed (error set), store what
    /// was found, or end the run with nothing new.
    WalkOutcome WalkOffers(const wxArrayString& items, PageWalk& walk);
    /// Stores the page's new offers and confirms their keys; false when storing failed.
    bool StoreOffers(PageWalk& walk);
    /// Drops the keys reserved for offers that were not stored.
    void ReleaseKeys(PageWalk& walk);
    /// The next command after a page (or a run's end), as its offers and pager decide.
    void ChooseNext(const wxString& pageText, const PageWalk& walk);
    /// With the offer maximum reached or a page of new offers: photos, detail pages or the
    /// first follower.
    void ChooseFollower();
    /// The no-offers path: the next page goes through the session command again.
    bool NoCatalogItems(const wxString& pageText);
    /// Reads the pager and keeps the number and parameters in the run's values; the
    /// address (empty for none) is returned and kept too.
    wxString FindNextPage(const wxString& pageText);
    /// The walk came to its end: every offer the request matches is stored down to here.
    void MarkWholeWalk();

    int ConstInt(const wxString& name, int fallback) const;
    int GlobalInt(const wxString& name) const;
    wxString GlobalText(const wxString& name) const;
    void SetGlobal(const wxString& name, const ClassValue& value);

    /// The run's walk over the catalog pages (the command lives as long as its run): the
    /// newest stored offer when it began, the offers it stored and the newest of them.
    bool m_walkBegun = false;
    uint64_t m_walkStart = 0;
    size_t m_walkStored = 0;
    uint64_t m_walkNewest = 0;
};

/// `in` with every "&amp;" replaced by "&".
void EncodeUrl(const wxString& in, wxString& out);
/// value / total * 100; 0 when total is 0 or less.
double ToPercent(double value, int total);
/// A new offer of the request (owned by the caller), not stored yet and in the hands of
/// the running workflow, with an empty image list in `imageFolder`.
CatalogItem* CreateEmptyCatalogItem(SearchCriteria* criteria, const wxString& imageFolder);

} // namespace Dravnel::Core
