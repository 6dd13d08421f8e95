/*
 * Turns one fetched catalog page into new offers: it cuts the page into entries with the site's
 * parser script, drops entries that are unreadable, filtered out or already known, stores the rest
 * and picks the command that runs next. Control goes from OnExecuting through WalkOffers and
 * StoreOffers to ChooseNext, with a PageWalk carrying the page's state between them. Keys reserved
 * in the shared hash during the walk must end up confirmed or released on each way out. Running
 * totals and the next page's address pass through global command values, while the m_walk fields
 * span the pages of one walk.
 */
#include "commands/ExtractCatalogTextDataCommand.h"

#include "commands/CommandsCounterHashProvider.h"
#include "commands/CommandsDataBaseProvider.h"
#include "commands/CommandsHashProvider.h"
#include "commands/LogExcerpt.h"
#include "commands/OfferProgress.h"
#include "commands/OfferTextLimit.h"
#include "commands/SiteRequest.h"
#include "commands/Utils.h"
#include "data/ArraySizeT.h"
#include "data/CatalogItem.h"
#include "data/CatalogItemImages.h"
#include "data/ClassValue.h"
#include "data/CommandData.h"
#include "data/CounterHash.h"
#include "data/ExistMessageHash.h"
#include "data/Parameter.h"
#include "data/ParameterParseInfo.h"
#include "data/ParameterUI.h"
#include "data/Range.h"
#include "data/SearchCriteria.h"
#include "data/SearchCriteriaParameter.h"
#include "data/SearchCriteriaParameters.h"
#include "data/ShortIndexStruct.h"
#include "data/ValueData.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "data/metrics/Metrics.h"
#include "data/parserscript/ParserScript.h"
#include "data/parserscript/Procedure.h"
#include "data/parserscript/SearchBudget.h"
#include "database/DataBaseProvider.h"
#include "factory/workflows/SharedData.h"
#include "factory/workflows/WorkflowContext.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <wx/filename.h>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

/// The single-offer update that asks the request's view to refresh photos and progress.
constexpr int UpdatePhotos = 2;

/// The offer procedures that must exist once a page has offers, in the order they are
/// looked up.
const char* const OfferProcedures[] = {"PS_DETAIL_URL",  "PS_DETAIL_PARAMETERS", "PS_GET_IMAGES",
                                       "PS_GET_ADDRESS", "PS_IS_CAR_SOLD",       "PS_DATE_PUBLISHED"};

/// The placeholder of a pager without numbered entries.
const char* const NoPageItem = "NO_PAGE_ITEM";
// Stands for the page number in the address of a NO_PAGE_ITEM entry; ParseNextCatalogPage replaces
// it with the current page plus one.
const char* const PagePlaceholder = "$PAGE$";

/// The dated folder of list pictures under the files root, with the trailing separator that
/// picture names are appended to; the file download makes it.
wxString CatalogImageFolder(const wxString& root)
{
    // DirName makes the whole root count as a directory, so its last part is not taken for a file
    // name. A root of /data gives /data/imgs/ followed by the current day as YYYY-MM-DD and a
    // closing separator.
    wxFileName folder = wxFileName::DirName(root);
    folder.AppendDir("imgs");
    folder.AppendDir(wxDateTime::Now().FormatISODate());
    return folder.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
}

} // namespace

/// What the walk over one page's offers collects.
struct ExtractCatalogTextDataCommand::PageWalk
{
    // The six procedures are filled by OnExecuting, which gives up if one is missing, so
    // WalkOffers uses them without null checks. A procedure may still be empty, which mostly means
    // that the site does not offer that piece.
    Procedure* detailUrl = nullptr;
    Procedure* detailParameters = nullptr;
    Procedure* images = nullptr;
    Procedure* address = nullptr;
    Procedure* sold = nullptr;
    Procedure* published = nullptr;
    int maxErrors = 51;
    int maxDuplicates = 1;
    // New offers stored by the run so far: read from a global value, raised by StoreOffers and
    // written back for the next page.
    int total = 0;
    /// The request's walk mark: known offers up to it end the walk.
    uint64_t mark = 0;
    // May be null, as may the page below; without either of them no key is reserved and no entry
    // is recognised as known.
    ExistMessageHash* hash = nullptr; // not owned
    CounterHash* counters = nullptr;  // not owned
    const WebPage* page = nullptr;
    /// The address the catalog page was fetched from.
    wxString pageUrl;
    wxArrayInt units;

    /// The page's new offers (owned by the result) and their reserved keys, in step.
    std::vector<CatalogItem*> offers;
    // An entry is empty when no key was reserved for the offer at the same index. The list is
    // cleared once the keys are settled, so settling them a second time does nothing.
    std::vector<wxString> keys;
    int duplicates = 0;
    /// Known offers passed by: stored after the request's last whole walk began.
    int passed = 0;
    /// The walk met the known offers that end it.
    bool ended = false;
    // A count kept as a double so that ToPercent divides without cutting off the fraction.
    double errors = 0.0;
};

ExtractCatalogTextDataCommand::ExtractCatalogTextDataCommand(CommandData* commandData) : AbstractCommand(commandData) {}

bool ExtractCatalogTextDataCommand::Stop() { return AbstractCommand::Stop(); }

// Handles one page from start to end. It returns false with an error text for a page or script it
// cannot use and for a failed store, and false without setting a text when the walk was stopped.
// Running out of offers or pages is a success with a different next command.
bool ExtractCatalogTextDataCommand::OnExecuting()
{
    const wxString pageName = "CatalogPageText";
    const ClassValue* pageValue = GetVariableValue(pageName);
    if (!pageValue)
    {
        SetResultError("The variable '" + pageName + "' is not init!");
        return false;
    }
    // A catalog page is a text of some hundred kilobytes: read where it is, not copied.
    const wxString converted = pageValue->GetType() == ClassValue::TYPE_STRING ? wxString() : pageValue->GetString();
    // For a value that is not a string this refers to the local `converted`, which therefore has
    // to live as long as the page text is used.
    const wxString& pageText = pageValue->GetType() == ClassValue::TYPE_STRING ? pageValue->GetText() : converted;
    if (pageText.empty())
    {
        SetResultError("The variable '" + pageName + "' is emply!");
        return false;
    }
    const ClassValue* scriptValue = GetConstValue("ParserScript");
    // Kept in the command because ParseNextCatalogPage fetches the script again through
    // GetParserScript.
    SetParserScript(scriptValue ? scriptValue->GetParserScript() : nullptr);
    const ParserScript* script = GetParserScript();
    if (!script)
    {
        SetResultError("Can't find render script RenderParserScript");
        return false;
    }
    const Procedure* catalogItems = script->GetProcedure("PS_CATALOG_ITEMS");
    if (!catalogItems)
    {
        SetResultError(MissingProcedure("PS_CATALOG_ITEMS"));
        return false;
    }
    ExistMessageHash* hash = CommandsHashProvider::GetInstance()->GetHash();
    // Taken on the first page only, before this walk stores anything. MarkWholeWalk later compares
    // the newest id with it; taking it again on each page would lose the offers stored from the
    // earlier pages.
    if (!m_walkBegun)
    {
        m_walkBegun = true;
        m_walkStart = hash ? hash->GetNewestId() : 0;
    }
    // The page's pattern searches share one budget, which a stop ends too; a page that
    // runs out of it is refused whole, as a page that cannot be read.
    SearchBudget searches([this] { return IsStopped(); });
    // Shared by the two places that look at the budget. It only sets the error, so keys already
    // reserved have to be released before it is called.
    const auto refused = [&]
    {
        SetResultError(wxString::Format("The catalog page of request %d is refused: %s",
                                        GetSearchCriteria() ? static_cast<int>(GetSearchCriteria()->GetId()) : 0,
                                        searches.GetReason()));
        return false;
    };
    // The budget is looked at before the list is. A search that was cut short may come back empty,
    // and NoCatalogItems would then take the page for the end of the catalog and could mark the
    // walk whole.
    const wxArrayString items = catalogItems->Execute(pageText);
    if (searches.IsOver())
        return refused();
    if (items.empty())
        return NoCatalogItems(pageText);

    PageWalk walk;
    // The order must match OfferProcedures entry by entry, as the loop below pairs the two lists
    // by index.
    Procedure** const slots[] = {&walk.detailUrl, &walk.detailParameters, &walk.images, &walk.address,
                                 &walk.sold,      &walk.published};
    for (size_t i = 0; i < std::size(OfferProcedures); ++i)
    {
        *slots[i] = script->GetProcedure(OfferProcedures[i]);
        if (!*slots[i])
        {
            SetResultError(MissingProcedure(OfferProcedures[i]));
            return false;
        }
    }

    walk.maxErrors = ConstInt("MaxErrorsItemsParsing", 51);
    walk.maxDuplicates = ConstInt("MaxDublicateCarsItems", 1);
    walk.total = GlobalInt("DownloadNewMessagesNumber");
    walk.hash = hash;
    walk.counters = CommandsCounterHashProvider::GetInstance()->GetHash();
    walk.page = GetSearchCriteria() ? GetSearchCriteria()->GetPage() : nullptr;
    // With a mark of 0 each known offer counts as passed by, so duplicates cannot end the walk and
    // it runs on to the last page or the offer limit.
    walk.mark = hash && GetSearchCriteria() ? hash->GetWalkMarks().Get(GetSearchCriteria()->GetId()) : 0;
    if (const ClassValue* pageUrl = HasVariable("CatalogPageUrl") ? GetVariableValue("CatalogPageUrl") : nullptr)
        walk.pageUrl = pageUrl->GetString();
    ExtractMeasures(walk.units);

    const WalkOutcome outcome = WalkOffers(items, walk);
    if (outcome == WALK_FAILED)
        return false;
    // A search that ran out inside the walk looks like an entry without a match, so the collected
    // offers cannot be relied on. Their keys are given back so that a later walk can take the same
    // offers as new.
    if (searches.IsOver())
    {
        ReleaseKeys(walk);
        return refused();
    }
    // Known offers ended the walk before anything new was found: there is nothing to store and no
    // key is held. The next page is not looked for, since what lies below was seen by an earlier
    // walk.
    if (outcome == WALK_END_RUN)
    {
        MarkWholeWalk();
        SetOutputConst("PageNumbers", new ClassValue(0));
        SetResultOk(CommandTypeID::GetEmpty());
        return true;
    }
    if (!StoreOffers(walk))
        return false;
    ChooseNext(pageText, walk);
    return true;
}

// Reads the entries in page order and collects the new offers in `walk`. WALK_FAILED means that
// the keys are already released, WALK_END_RUN that known offers came before any new one, and
// WALK_STORE that the collected offers, possibly none, are ready to be stored. WALK_GO_ON is used
// only between `checks` and the loop.
ExtractCatalogTextDataCommand::ExtractCatalogTextDataCommand::WalkOutcome
ExtractCatalogTextDataCommand::WalkOffers(const wxArrayString& items, PageWalk& walk)
{
    SearchCriteria* criteria = GetSearchCriteria();
    const WorkflowContext* context = GetContext();
    const WebSite* site = walk.page ? walk.page->GetWebSite() : nullptr;
    const auto timeZone = static_cast<wxDateTime::TZ>(site ? site->GetTimeZone() : 0);
    const size_t maximum = criteria ? criteria->GetMaxMessagesCount() : 0;

    // Whether the walk goes on after an offer was appended or failed to parse.
    const auto checks = [&]()
    {
        // The share of errors in the limit is compared with the limit itself. With 51, 26 errors
        // give 50.98 and pass, while 27 give 52.94 and fail the page. Entries given to `drop` only
        // raise the count; it is tested at the next entry that is appended or cannot be parsed.
        if (ToPercent(walk.errors, walk.maxErrors) > walk.maxErrors)
        {
            Metrics::GetInstance()->IncNumberOfUnparsedMessages(static_cast<size_t>(walk.errors));
            ReleaseKeys(walk);
            SetResultError("Rendering errors numbers exceeds the limit of errors numbers");
            return WALK_FAILED;
        }
        // The limit covers the whole run: with a maximum of 50 and 48 offers from earlier pages,
        // the second new offer of this page ends the walk.
        if (maximum == static_cast<size_t>(walk.total) + walk.offers.size())
            return WALK_STORE;
        return WALK_GO_ON;
    };
    // A dropped offer whose key was reserved gives the reservation back.
    const auto drop = [&](CatalogItem* item, const wxString& key)
    {
        // Only for offers not yet added to the result, which owns them from then on; deleting one
        // after that would free it twice.
        if (walk.hash && walk.page && !key.empty())
            walk.hash->ReleaseKey(walk.page->GetId(), key);
        delete item;
        walk.errors += 1;
    };

    for (const wxString& original : items)
    {
        if (IsStopped())
        {
            wxLogMessage("ExtractCatalogTextDataCommand get stop signal, return false");
            ReleaseKeys(walk);
            return WALK_FAILED;
        }
        wxString text = original;
        if (!walk.address->IsEmpty())
            FirstResult(walk.address, original, text);

        CatalogItem* item = ParseCatalogItem(criteria, text, text, walk.units);
        if (!item)
        {
            walk.errors += 1;
            const WalkOutcome next = checks();
            if (next != WALK_GO_ON)
                return next;
            continue;
        }
        // Filtered before a key is reserved, so an offer outside the range leaves no trace in the
        // hash and counts neither as an error nor as a duplicate. Both bounds are included: with
        // 1000 and 5000, offers at exactly these prices are kept.
        if (context && context->IsPriceFilterUsed() &&
            (item->GetPrice() > static_cast<double>(context->GetMorePrice()) ||
             item->GetPrice() < static_cast<double>(context->GetLessPrice())))
        {
            delete item;
            continue;
        }
        // The key is checked and reserved in one step: another run walking the same page
        // now finds it known, and it stays reserved until this page is stored or dropped.
        wxString key;
        uint64_t known = 0;
        if (walk.hash && walk.page && !walk.hash->ReserveKey(walk.page, item, key, known))
        {
            delete item;
            // Stored since the request's last whole walk began (or being stored by another
            // run now): offers this request matches may be missing below it.
            if (known == 0 || known > walk.mark)
            {
                wxLogMessage("The known offer %llu came after the last whole walk of request %zu: the walk goes on",
                             static_cast<unsigned long long>(known), criteria ? criteria->GetId() : size_t(0));
                ++walk.passed;
                continue;
            }
            // Only known offers at or below the mark are counted. With a limit of 1 the first of
            // them ends the walk; with 3 the first two are skipped and the third ends it.
            if (++walk.duplicates < walk.maxDuplicates)
                continue;
            walk.ended = true;
            wxLogMessage("Before finding of the identical message we found:%d new messages and we found %d duplicates",
                         static_cast<int>(walk.offers.size()), walk.duplicates);
            // New offers found above the duplicates still have to be stored; only a page without
            // any ends the run here.
            return walk.offers.empty() ? WALK_END_RUN : WALK_STORE;
        }

        wxString value;
        // The detail address is required: an offer without one is dropped, counted as an error and
        // its key released.
        if (!FirstResult(walk.detailUrl, text, value))
        {
            wxLogError("Cannot get pageDetailUrl for catalog: %s", PageExcerpt(walk.pageUrl, text));
            drop(item, key);
            continue;
        }
        // Kept absolute, as the photos: the detail page is fetched later, without this page.
        item->SetDetailUrls(ResolveAddress(walk.pageUrl, value));
        if (!OfferTextLimit::FitsAddress(item->GetDetailUrls(), "detail address"))
        {
            drop(item, key);
            continue;
        }
        wxString parameters;
        // An empty procedure means the site needs no parameters; one that is filled in but finds
        // nothing drops the offer.
        if (!walk.detailParameters->IsEmpty() && !FirstResult(walk.detailParameters, text, parameters))
        {
            drop(item, key);
            continue;
        }
        const bool photos = !context || !context->IsDisableDownloadImages();
        wxString photo;
        if (photos && !walk.images->IsEmpty())
        {
            if (FirstResult(walk.images, text, value))
                photo = ResolveAddress(walk.pageUrl, value);
            if (!OfferTextLimit::FitsAddress(photo, "photo address"))
            {
                drop(item, key);
                continue;
            }
        }
        // Written once the offer is kept: the next offer takes its place otherwise.
        const int n = static_cast<int>(walk.offers.size());
        if (!parameters.empty())
            SetOutputValue(wxString::Format("DownloadPostParameters_%d", n), new ClassValue(parameters));
        if (!walk.sold->IsEmpty() && FirstResult(walk.sold, text, value))
            item->SetStateId(static_cast<CatalogItem::CatalogCommerceState>(LeadingInteger(value)));
        if (!walk.published->IsEmpty() && FirstResult(walk.published, text, value))
            item->SetDateCreated(GetLocalTime(timeZone, value));
        if (photos)
        {
            // Written even when no photo was found, with an empty address, unlike the post
            // parameters, which are left out when empty.
            if (!walk.images->IsEmpty())
                SetOutputValue(wxString::Format("DownloadFileUrl_%d", n), new ClassValue(photo));
            item->SetProgressStateId(item->GetProgressStateId() | ProgressCatalogRead);
        }
        else
        {
            item->SetProgressStateId(item->GetProgressStateId() | ProgressCatalogRead | ProgressPhotosLater);
            UpdateItemOnFilterScreen(CatalogItemInformation{item, UpdatePhotos});
        }
        // From here on the result owns the offer, and `offers` and `keys` must grow together
        // because StoreOffers and ReleaseKeys pair them by index.
        GetResult()->GetOutputData().Add(item);
        walk.offers.push_back(item);
        walk.keys.push_back(key);
        const WalkOutcome next = checks();
        if (next != WALK_GO_ON)
            return next;
    }
    return WALK_STORE;
}

// Inserts the page's offers and only then confirms their keys, since a key is confirmed with the
// row id that the insert gives the offer. If the insert fails, the keys are settled by ReleaseKeys
// and no total is raised. A page without new offers skips the insert but still writes the totals.
bool ExtractCatalogTextDataCommand::StoreOffers(PageWalk& walk)
{
    if (!walk.offers.empty())
    {
        const DataBaseProvider* database = CommandsDataBaseProvider::GetInstance()->GetDataBaseProvider();
        if (!database || !database->AddCatalogItems(GetResult()->GetOutputData()))
        {
            wxLogError("AddCatalogItems failed for %d offers of request %d", static_cast<int>(walk.offers.size()),
                       GetSearchCriteria() ? static_cast<int>(GetSearchCriteria()->GetId()) : 0);
            ReleaseKeys(walk);
            SetResultError("Catalog Items is not inserted in database.");
            return false;
        }
        ArraySizeT ids;
        for (size_t i = 0; i < walk.offers.size(); ++i)
        {
            if (walk.hash && walk.page && !walk.keys[i].empty())
                walk.hash->ConfirmKey(walk.page->GetId(), walk.keys[i], walk.offers[i]->GetId());
            ids.Add(walk.offers[i]->GetId());
            // The newest id of this walk over all its pages; MarkWholeWalk uses it so that the
            // anchor is never older than the walk's own offers.
            m_walkNewest = std::max<uint64_t>(m_walkNewest, walk.offers[i]->GetId());
        }
        walk.keys.clear();
        if (walk.counters)
            walk.counters->AddNewMessages(GetSearchCriteria(), ids);
        Metrics::GetInstance()->IncNumberOfUnparsedMessages(static_cast<size_t>(walk.errors));
        walk.total += static_cast<int>(walk.offers.size());
        m_walkStored += walk.offers.size();
        UpdateProgressMessages(walk.offers.size());
        UpdateFilterScreen(static_cast<int>(walk.offers.size()));
    }
    SetGlobal("DownloadNewMessagesNumber", ClassValue(walk.total));
    SetOutputConst("PageNumbers", new ClassValue(static_cast<int>(walk.offers.size())));
    return true;
}

// Settles the reserved keys on the ways out that do not store the page. A key left reserved would
// make other walks treat the offer as known although it has no row.
void ExtractCatalogTextDataCommand::ReleaseKeys(PageWalk& walk)
{
    // An offer that did get its row (the index rows failed after the offers were stored)
    // keeps its key: the offer is in the database.
    for (size_t i = 0; i < walk.keys.size(); ++i)
    {
        if (!walk.hash || !walk.page || walk.keys[i].empty())
            continue;
        // CreateEmptyCatalogItem sets the id to 0, so any other value shows that the offer got its
        // row.
        const size_t id = walk.offers[i]->GetId();
        if (id != 0)
            walk.hash->ConfirmKey(walk.page->GetId(), walk.keys[i], id);
        else
            walk.hash->ReleaseKey(walk.page->GetId(), walk.keys[i]);
    }
    walk.keys.clear();
}

// Picks the next command after StoreOffers, which has already added this page's offers to
// `walk.total`. Pages with new offers go on to the photos or detail pages when more commands
// follow; pages without any skip those.
void ExtractCatalogTextDataCommand::ChooseNext(const wxString& pageText, const PageWalk& walk)
{
    const SearchCriteria* criteria = GetSearchCriteria();
    const size_t maximum = criteria ? criteria->GetMaxMessagesCount() : 0;
    if (maximum == static_cast<size_t>(walk.total))
    {
        MarkWholeWalk();
        if (IsLastCommand())
            SetResultOk(CommandTypeID::GetEmpty());
        else
            ChooseFollower();
        return;
    }
    // Called ahead of the branches below because it also writes the global values that hold the
    // next page's address.
    const wxString url = FindNextPage(pageText);
    if (walk.ended || url.empty())
        MarkWholeWalk();
    // Reached when some known offers were counted but too few to end the walk, such as one where
    // the limit is 3, and nothing new was found. The run ends here, but the walk is marked whole
    // only if there was no next page either.
    if (walk.offers.empty() && walk.duplicates > 0)
    {
        SetResultOk(CommandTypeID::GetEmpty());
        return;
    }
    // A page whose offers were all passed by (or dropped) has nothing for the detail pages:
    // the walk goes on to the next page, as after a page without offers.
    if (walk.offers.empty())
    {
        SetResultOk(url.empty() ? CommandTypeID::GetEmpty() : CommandTypeID(COMMAND_TYPE_INITIAL, 1));
        return;
    }
    if (!IsLastCommand())
        ChooseFollower();
    else
        ChooseNextPage(url);
}

void ExtractCatalogTextDataCommand::ChooseFollower()
{
    // The photo download is chosen only when it is the very next command: for command 3 it must be
    // number 4. Otherwise a later detail page download is taken if there is one, and failing that
    // the default result is set.
    if (GetNextCommandNumber(COMMAND_TYPE_DOWNLOAD_FILE) == GetCommandData()->GetNumber() + 1)
        SetResultOk(COMMAND_TYPE_DOWNLOAD_FILE, true);
    else if (HasNextCommand(COMMAND_TYPE_DOWNLOAD_HTML))
        SetResultOk(COMMAND_TYPE_DOWNLOAD_HTML, true);
    else
        SetResultOk();
}

// A page without entries is not a failure: the walk goes on if the pager still names a next page.
// Without one it has reached the end of the catalog, so it is marked whole and the run ends.
bool ExtractCatalogTextDataCommand::NoCatalogItems(const wxString& pageText)
{
    wxLogError("Can't detect any catalog item, so stop search.");
    const wxString url = FindNextPage(pageText);
    if (url.empty())
    {
        MarkWholeWalk();
        SetResultOk(CommandTypeID::GetEmpty());
    }
    else
        SetResultOk(CommandTypeID(COMMAND_TYPE_INITIAL, 1));
    return true;
}

// Records how far the next walk of this request has to go before known offers may end it. It must
// be called only when the walk ended by itself, since a mark set too early would hide the offers
// further down.
void ExtractCatalogTextDataCommand::MarkWholeWalk()
{
    ExistMessageHash* hash = CommandsHashProvider::GetInstance()->GetHash();
    const SearchCriteria* criteria = GetSearchCriteria();
    if (!hash || !criteria || criteria->GetId() == 0)
        return;
    // A walk that passed a page by has not seen its offers: the next walk must go on past
    // the offers this one stored, as after a walk cut short.
    if (const int passed = GlobalInt("CatalogPagesPassedBy"); passed > 0)
    {
        wxLogMessage("The walk of request %zu passed %d catalog pages by: it is not marked whole", criteria->GetId(),
                     passed);
        return;
    }
    // When the offers stored since the walk began are exactly this walk's own, they end the
    // next walk too; with another run's offers among them only those stored before it began.
    const uint64_t newest = hash->GetNewestId();
    // If the walk began at id 100 and stored 5 offers, a newest id of 105 becomes the mark. A
    // newest id of 108 means other offers came in between, so the mark stays at 100. The first
    // comparison keeps the unsigned subtraction from wrapping around.
    const uint64_t mark = newest >= m_walkStart && newest - m_walkStart == m_walkStored ? newest : m_walkStart;
    // The mark holds for a database that still has every offer stored up to now (those of
    // this walk included) as it was: it is anchored to the newest of them.
    const uint64_t anchor = std::max({mark, newest, m_walkNewest});
    const DataBaseProvider* database = CommandsDataBaseProvider::GetInstance()->GetDataBaseProvider();
    hash->GetWalkMarks().Set(criteria->GetId(), mark, anchor,
                             database && anchor > 0 ? database->GetOfferIdentity(anchor) : std::string());
}

// Returns the next page's absolute address, or an empty string at the end of the pager. The number
// and parameters are replaced only when a page was found, but the address is written in both
// cases, so that the address of the page before does not stay behind and get fetched again.
wxString ExtractCatalogTextDataCommand::FindNextPage(const wxString& pageText)
{
    wxString number = GlobalText("CatalogPageNumber");
    wxString url;
    wxString parameters;
    if (ParseNextCatalogPage(pageText, number, url, parameters))
    {
        // A pager writes its links relative to the page ("?page=2") as often as not.
        const ClassValue* pageUrl = HasVariable("CatalogPageUrl") ? GetVariableValue("CatalogPageUrl") : nullptr;
        url = ResolveAddress(pageUrl ? pageUrl->GetString() : wxString(), url);
        SetGlobal("CatalogPageNumber", ClassValue(number));
        SetGlobal("NextCatalogPageParameters", ClassValue(parameters));
    }
    SetGlobal("NextCatalogPageUrl", ClassValue(url));
    return url;
}

// Finds the pager entry to follow and returns true only with an address, filling all three outputs
// together. `pageNumber` is both input and output: the current page comes in, where empty means
// the first page, and the chosen one goes out.
bool ExtractCatalogTextDataCommand::ParseNextCatalogPage(const wxString& pageText, wxString& pageNumber,
                                                         wxString& nextUrl, wxString& nextParameters)
{
    const ParserScript* script = GetParserScript();
    if (!script)
        return false;
    // A missing pager procedure is a fault of the site's script: the page's offers are
    // stored already and keep going to the detail pages and photos; there is just no
    // next page.
    const Procedure* itemProcedure = script->GetProcedure("PS_NEXT_CATALOG_PAGE_ITEM");
    if (!itemProcedure)
    {
        wxLogError("%s", MissingProcedure("PS_NEXT_CATALOG_PAGE_ITEM"));
        return false;
    }
    const wxArrayString entries = itemProcedure->Execute(pageText);
    if (entries.empty())
        return false;
    const Procedure* numberProcedure = script->GetProcedure("PS_CATALOG_PAGE_NUMBER");
    const Procedure* urlProcedure = script->GetProcedure("PS_NEXT_CATALOG_PAGE_URL");
    const Procedure* parametersProcedure = script->GetProcedure("PS_NEXT_CATALOG_PAGE_PARAMS");
    for (const auto& [procedure, name] : {std::make_pair(numberProcedure, "PS_CATALOG_PAGE_NUMBER"),
                                          std::make_pair(urlProcedure, "PS_NEXT_CATALOG_PAGE_URL"),
                                          std::make_pair(parametersProcedure, "PS_NEXT_CATALOG_PAGE_PARAMS")})
        if (!procedure)
        {
            wxLogError("%s", MissingProcedure(name));
            return false;
        }

    // An empty number stands for page 1, so a pager without numbered entries leads from the first
    // page to page 2.
    const long current = pageNumber.empty() ? 1 : LeadingInteger(pageNumber);
    bool found = false;
    wxString url;
    wxString parameters;
    wxString number;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const wxString& entry = entries[i];
        if (!FirstResult(numberProcedure, entry, number))
            continue;
        const bool noPager = entry == NoPageItem;
        // Such an entry has no number of its own, so the next one is worked out. A wrong
        // placeholder is only logged, as the number is replaced anyway.
        if (noPager)
        {
            if (number != PagePlaceholder)
                wxLogError("Invalid placeholder for page");
            number = wxString::Format("%ld", current + 1);
        }
        if (!found)
        {
            found = pageNumber.empty() || LeadingInteger(number) > current;
            if (i + 1 < entries.size())
                continue;
        }
        if (!found)
            break;
        wxString address;
        // An entry without an address is passed over and the following one is tried.
        if (!FirstResult(urlProcedure, entry, address))
            continue;
        EncodeUrl(address, url);
        if (noPager)
        {
            if (!url.Contains(PagePlaceholder))
                wxLogError("NextCalog Page Url must have placeholder:'%s'", PagePlaceholder);
            url.Replace(PagePlaceholder, number);
        }
        if (!parametersProcedure->IsEmpty())
            FirstResult(parametersProcedure, entry, parameters);
        break;
    }
    // The loop found nothing to follow. `nextUrl` and `nextParameters` keep what the caller passed
    // in.
    if (url.empty())
    {
        pageNumber.clear();
        return false;
    }
    pageNumber = number;
    nextUrl = url;
    nextParameters = parameters;
    return true;
}

// Builds an offer from one entry by turning each parameter of the request into an index. The
// caller owns the result; null means that the entry cannot be used, and WalkOffers counts it as an
// error. Parameters whose value needs a browser are put aside in the first loop and read together
// in the second, so the web view is asked once per offer at most.
CatalogItem* ExtractCatalogTextDataCommand::ParseCatalogItem(SearchCriteria* criteria, const wxString& itemText,
                                                             const wxString& addressText, const wxArrayInt& units)
{
    if (!criteria || criteria->GetParameters().IsEmpty())
        return nullptr;
    const wxString root = GetContext() ? GetContext()->GetFilesRootPath() : wxString();
    std::unique_ptr<CatalogItem> item(CreateEmptyCatalogItem(criteria, CatalogImageFolder(root)));
    item->SetShortIndex(new ShortIndexStruct());
    std::vector<SearchCriteriaParameter*> browserParameters;
    wxString browserScript;

    for (SearchCriteriaParameter* parameter : criteria->GetParameters())
    {
        if (SearchCriteriaParameter* index = OptimisticCreateIndex(parameter, criteria))
        {
            item->AddIndex(index, wxString());
            continue;
        }
        const Parameter* site = parameter->GetParameter();
        // Of the parameters forming a range only the one it starts from is read: for a range from
        // id 10, parameter 10 is handled and 11 is skipped.
        if (!site || (site->GetRange() && site->GetId() != site->GetRange()->GetFrom()))
            continue;
        const ParameterParseInfo* parseInfo = site->GetParseInfo();
        const ParserScript* script = parseInfo ? parseInfo->GetExtractScript() : nullptr;
        if (!script)
            continue;
        const Procedure* fromCatalog = script->GetProcedure("PS_GET_PARAM_FROM_CATALOG");
        if (!fromCatalog)
        {
            wxLogError("Can't find procedure %s in RenderScript", "PS_GET_PARAM_FROM_CATALOG");
            return nullptr;
        }
        // An empty procedure means that the catalog page does not show this parameter, which is no
        // error even for a critical one.
        if (fromCatalog->IsEmpty())
            continue;
        const ParameterUI* ui = site->GetParameterUI();
        const bool detailArea = ui && ui->GetArea() == ParameterUI::AREA_DETAIL_EXTRA;
        wxString value;
        // A missing value rejects the offer only for a critical parameter; for others the work
        // goes on and CreateIndex decides.
        if (!FirstResult(fromCatalog, detailArea ? addressText : itemText, value) && parseInfo->IsCritical())
        {
            wxLogError("Can't render critical parameter: %s", site->GetName());
            return nullptr;
        }
        const Procedure* fromBrowser = script->GetProcedure("PS_GET_PARAM_FROM_BROWSER");
        if (!fromBrowser)
            wxLogError("Can't find procedure %s in RenderScript for parameter %s #%d", "PS_GET_PARAM_FROM_BROWSER",
                       site->GetName(), site->GetNumber());
        else if (!fromBrowser->IsEmpty())
        {
            browserParameters.push_back(parameter);
            // For these parameters the catalog procedure yields a piece of page script rather than
            // a value. The pieces are joined in parameter order and run as one script.
            browserScript += value;
            continue;
        }
        OfferTextLimit::Bound(value, OfferTextLimit::MaxFieldBytes, site->GetName());
        std::unique_ptr<SearchCriteriaParameter> index(CreateIndex(value, itemText, parameter, criteria, units));
        if (!index)
        {
            if (parseInfo->IsCritical())
            {
                wxLogError("Can't create index for critical parameter: %s", site->GetName());
                return nullptr;
            }
            continue;
        }
        // An index without a value is not added; it is freed at the end of the loop pass because
        // it was not released to the offer.
        if (!value.empty())
            item->AddIndex(index.release(), value);
    }

    if (browserParameters.empty())
        return item.release();
    // The page script runs in a hidden web view on the main thread, which at shut-down waits
    // for the workflows: a stopped command asks nothing more of it.
    if (IsStopped())
        return nullptr;
    const WebPage* page = criteria->GetPage();
    const WebSite* site = page ? page->GetWebSite() : nullptr;
    const wxString html = site ? site->ExecuteJavaInWebView(browserScript) : wxString();
    for (SearchCriteriaParameter* parameter : browserParameters)
    {
        const Parameter* siteParameter = parameter->GetParameter();
        const bool critical = siteParameter->GetParseInfo()->IsCritical();
        // No null checks are needed along this chain: only parameters whose script and browser
        // procedure the first loop had found were put aside.
        const Procedure* fromBrowser =
            siteParameter->GetParseInfo()->GetExtractScript()->GetProcedure("PS_GET_PARAM_FROM_BROWSER");
        wxString value;
        if (!FirstResult(fromBrowser, html, value) && critical)
        {
            wxLogError("Cannot find RenderResults for critical parameter.");
            return nullptr;
        }
        OfferTextLimit::Bound(value, OfferTextLimit::MaxFieldBytes, siteParameter->GetName());
        SearchCriteriaParameter* index = CreateIndex(value, html, parameter, criteria, units);
        if (!index)
        {
            if (critical)
            {
                wxLogError("Cannot find critical parameter.");
                return nullptr;
            }
            continue;
        }
        item->AddIndex(index, value);
    }
    return item.release();
}

// Constants that are not set are read as 0.
void ExtractCatalogTextDataCommand::ExtractMeasures(wxArrayInt& units) const
{
    ExtractUnits([this](const wxString& name) { return ConstInt(name, 0); }, units);
}

int ExtractCatalogTextDataCommand::ConstInt(const wxString& name, int fallback) const
{
    const ClassValue* value = GetConstValue(name);
    return value ? value->GetInt() : fallback;
}

// A value not set yet reads as 0, so the first page of a run starts with no stored offers and no
// pages passed by.
int ExtractCatalogTextDataCommand::GlobalInt(const wxString& name) const
{
    const ClassValue* value = GlobalCmdValue(name);
    return value ? value->GetInt() : 0;
}

// A missing value reads as empty text, which ParseNextCatalogPage takes as being on the first
// page.
wxString ExtractCatalogTextDataCommand::GlobalText(const wxString& name) const
{
    const ClassValue* value = GlobalCmdValue(name);
    return value ? value->GetString() : wxString();
}

void ExtractCatalogTextDataCommand::SetGlobal(const wxString& name, const ClassValue& value)
{
    SetGlobalCmdValue(name, value);
}

// Addresses cut out of HTML have their ampersands written as entities: list?a=1&amp;page=2 becomes
// list?a=1&page=2. Nothing else is changed or escaped.
void EncodeUrl(const wxString& in, wxString& out)
{
    out = in;
    out.Replace("&amp;", "&");
}

// A total of 0 or less gives 0 instead of dividing by it, so an error limit of 0 is never
// exceeded.
double ToPercent(double value, int total) { return total <= 0 ? 0.0 : value / total * 100.0; }

// Makes an offer with the fields known before its text is read. `criteria` must not be null, while
// its page and site may be missing. The caller owns the offer.
CatalogItem* CreateEmptyCatalogItem(SearchCriteria* criteria, const wxString& imageFolder)
{
    auto* item = new CatalogItem();
    // A request that has a parent files its offers under the parent's id.
    item->SetSearchCriteriaId(criteria->GetParentId() != 0 ? criteria->GetParentId() : criteria->GetId());
    item->SetId(0);
    item->SetProgressStateId(CatalogItem::PROGRESS_IN_PROCESS);
    const WebPage* page = criteria->GetPage();
    const WebSite* site = page ? page->GetWebSite() : nullptr;
    if (site)
        item->SetLangID(site->GetLangId());
    // A stand-by value: WalkOffers replaces it when the entry shows a publishing date.
    item->SetDateCreated(wxDateTime::Now());
    if (page)
    {
        item->SetPageID(page->GetId());
        item->SetGlobalPageId(page->GetGlobalPageId());
    }
    item->SetImageList(new CatalogItemImages(imageFolder));
    return item;
}

} // namespace Dravnel::Core
