/*
 * Prepares a workflow run in two stages whose order matters: first a usable site session, then the
 * input of the next command. DoInitSession tests the shared session's age and marks and fetches
 * the start page when they demand it, in a bounded number of rounds. InitInputData then reads the
 * progress bits of the context's offer to choose between its detail page, its waiting value
 * pictures and its photos. The chosen addresses leave as output values together with the next
 * command's type. The offer stays with the context until the end of InitInputData, where it moves
 * to the result's list.
 */
#include "commands/InitialCommand.h"

#include "commands/CommandsDataBaseProvider.h"
#include "commands/OfferProgress.h"
#include "commands/OfferTextLimit.h"
#include "commands/RefusedFiles.h"
#include "commands/SiteRequest.h"
#include "commands/Utils.h"
#include "commands/ValuePicture.h"
#include "data/CatalogItem.h"
#include "data/CatalogItemImagesHandler.h"
#include "data/ClassValue.h"
#include "data/CommandData.h"
#include "data/DetailInfo.h"
#include "data/DetailInfoHendler.h"
#include "data/Inform.h"
#include "data/ParameterParseInfo.h"
#include "data/ProxyData.h"
#include "data/SearchCriteria.h"
#include "data/SearchCriteriaParameter.h"
#include "data/Session.h"
#include "data/ShortIndexStruct.h"
#include "data/UrlFormatter.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "data/ocr/OCRBlock.h"
#include "data/ocr/OCRScript.h"
#include "database/DataBaseProvider.h"
#include "factory/workflows/WorkflowContext.h"
#include "wxpoco/DeadlineSession.h"
#include "wxpoco/LocaleText.h"
#include "wxpoco/RequestDeadline.h"

#include <Poco/Exception.h>
#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/NetException.h>
#include <Poco/URI.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

namespace Dravnel::Core
{

namespace
{

// Each round looks the session value up anew, so a session marked expired in one round can give
// way to another in the next.
constexpr int SessionRounds = 3;
/// Tries of one start-page download: the first and two repeats.
constexpr int DownloadRepeats = 2;
// These aliases name a progress bit by what is to be fetched next: an offer whose catalog entry
// was read needs its detail page, one whose detail page was read needs its photos.
constexpr int ProgressDetailPage = ProgressCatalogRead;
constexpr int ProgressPhotos = ProgressDetailRead;
constexpr int ProgressPhotosPending = ProgressAllPhotos;
constexpr int ProgressFirstPhotoOnly = ProgressPhotosLater;

// Gives null both for a missing value and for a value that holds an object of another type, so
// callers need one test only.
Session* SessionOf(ClassValue* value) { return value ? dynamic_cast<Session*>(value->GetObject()) : nullptr; }

void AddErrorMessage(const wxString& text) { Inform::GetInstance()->AddErrorMessage(text); }

} // namespace

InitialCommand::InitialCommand(CommandData* commandData) : AbstractCommand(commandData) {}

bool InitialCommand::Stop() { return AbstractCommand::Stop(); }

// With 30 minutes and a start at 10:00 the session counts as expired from 10:30 on. A start time
// that was never set counts as expired too, which forces the first fetch.
bool InitialCommand::IsCorruptSession(int minutes, const wxDateTime& start)
{
    if (!start.IsValid())
        return true;
    return wxDateTime::Now() >= start + wxTimeSpan::Minutes(minutes);
}

bool InitialCommand::OnExecuting()
{
    const ClassValue* script = GetConstValue("ParserScript");
    SetParserScript(script ? script->GetParserScript() : nullptr);
    ArrayCatalogs& offers = GetResult()->GetOutputData();
    // The result list holds plain pointers, so offers already in it are deleted before the list is
    // emptied.
    for (CatalogItem* offer : offers)
        delete offer;
    offers.Clear();
    if (!GetParserScript())
    {
        wxLogError("InitialCommand::OnExecuting Can't initalize the RenderScript!");
        SetResultError("Can't initalize the RenderScript!");
        return false;
    }
    // The input is prepared only once the session is usable, since reading the value pictures
    // already sends requests with it.
    return DoInitSession() && InitInputData();
}

// A round ends in success when the session is still good or its start page could be fetched.
// Otherwise the session is marked and the next round begins; a missing session value ends the
// command at once, as another round has nothing to work with.
bool InitialCommand::DoInitSession()
{
    for (int round = 0; round < SessionRounds; ++round)
    {
        Session* session = SessionOf(GlobalCmdValue("SessionCredantial"));
        if (!session)
        {
            wxLogError("Cannot find global cmd value %s", "SessionCredantial");
            return false;
        }
        if (!IsSessionCorrupted(session))
            return true;
        if (DownloadSessionId(session))
        {
            // The lock is taken only after the download. The expired mark is removed and the start
            // time set together under it, so that another thread holding the lock never sees one
            // without the other.
            wxCriticalSectionLocker locker(session->GetLock());
            session->SetExpired(false);
            session->SetStartTime(wxDateTime::Now());
            return true;
        }
        // IsSessionCorrupted reads this mark, so if the next round gets the same session it
        // fetches the start page again, whatever the age of the session.
        wxCriticalSectionLocker locker(session->GetLock());
        session->SetExpired(true);
        if (ProxyData* proxy = session->GetProxy())
            proxy->SetUsable(false);
    }
    return false;
}

// Besides testing, this changes the session: one that must be renewed leaves with its expired mark
// set. Without the time constant the limit is 0 minutes, so a session started at or before now
// counts as expired and each run fetches the start page.
bool InitialCommand::IsSessionCorrupted(Session* session)
{
    const ClassValue* minutes = GetConstValue("ExpiredSessionTimeInMin");
    wxCriticalSectionLocker locker(session->GetLock());
    const bool expired = IsCorruptSession(minutes ? minutes->GetInt() : 0, session->GetStartTime());
    bool broken = expired || session->IsExpired();
    if (broken || !session->IsInitialised())
    {
        // The parameter names are set once per session. A newly initialised session holds no
        // values from the site yet, so it is reported as broken even if its start time is recent.
        if (!session->IsInitialised())
            session->Init(ConstText("SessionParamNamesInUrl"), ConstText("SessionParamNamesInCookies"),
                          ConstText("SessionParamNamesInHeader"));
        session->SetExpired(true);
        broken = true;
    }
    return broken;
}

// Success means that the response headers arrived and were handed to FillSession; the page's body
// is not read here. The expired mark and start time are left to DoInitSession, which sets them by
// the returned value.
bool InitialCommand::DownloadSessionId(Session* session)
{
    const NetworkSettings* settings = CommandNetworkSettings(GetCommandData());
    const UrlFormatter* formatter = settings ? settings->GetFormater() : nullptr;
    if (!formatter)
    {
        SetResultError("InitialCommand::DownloadSessionId The command has no start address");
        return false;
    }
    Poco::Net::NameValueCollection noValues;
    const wxString address = formatter->FormatUrl(noValues);

    wxString userAgent;
    ProxyData* proxy = nullptr;
    {
        // What the request needs is taken under the lock, which is then released: a slow site
        // would otherwise block the workers sharing the session until the time-out.
        wxCriticalSectionLocker locker(session->GetLock());
        userAgent = session->GetUserAgent();
        proxy = session->GetProxy();
        session->SetStartUrl(address);
    }

    // A start address that does not parse or names a scheme without a session kind comes
    // from the site definition: the download fails with the address quoted, and is not
    // repeated.
    Poco::URI uri;
    try
    {
        uri = Poco::URI(std::string(address.utf8_str()));
    }
    catch (const Poco::Exception& e)
    {
        SetResultError(wxString::Format("InitialCommand::DownloadSessionId bad start address '%s': %s", address,
                                        wxString::FromUTF8(e.displayText())));
        return false;
    }

    // Counts only failures that may be repeated. With DownloadRepeats 2, the first and second
    // failures give 1 and 2 and go on, the third gives 3 and ends the download. The deadline,
    // client and request are built anew for each try, so no try inherits a broken connection or a
    // used-up time limit.
    for (int tries = 0;;)
    {
        RequestDeadline deadline;
        deadline.SetTimeout(Poco::Timespan(SessionTimeoutSeconds(settings), 0));
        std::unique_ptr<Poco::Net::HTTPClientSession> client;
        try
        {
            client = CreateDeadlineSession(uri, deadline);
        }
        catch (const Poco::Exception& e)
        {
            SetResultError(wxString::Format("InitialCommand::DownloadSessionId can't open '%s': %s", address,
                                            wxString::FromUTF8(e.displayText())));
            return false;
        }
        if (!client)
        {
            SetResultError(wxString::Format("InitialCommand::DownloadSessionId can't open '%s'", address));
            return false;
        }
        InitSession(uri, *client, settings);
        Poco::Net::HTTPRequest request;
        InitRequest(request, userAgent, settings);
        if (proxy)
        {
            client->setProxy(ToLocaleBytes(proxy->GetHost()), static_cast<Poco::UInt16>(proxy->GetPort()));
            client->setProxyCredentials(ToLocaleBytes(proxy->GetLogin()), ToLocaleBytes(proxy->GetPassword()));
        }
        // An address of a bare host has neither path nor query, but an HTTP request line needs at
        // least "/".
        const std::string target = uri.getPathAndQuery();
        request.setURI(target.empty() ? std::string("/") : target);
        try
        {
            // The time limit starts here, so setting up the client and the proxy does not use any
            // of it.
            deadline.Start();
            client->sendRequest(request);
            Poco::Net::HTTPResponse response;
            client->receiveResponse(response);
            UpdateProgressSpeed(static_cast<int>(response.getContentLength()));
            FillSession(response, GetParserScript(), session, true);
            return true;
        }
        catch (const Poco::Net::HostNotFoundException& e)
        {
            // HostNotFoundException derives from Poco's IOException, so its handler must stand
            // before that one; otherwise an unknown host would be repeated like a passing read
            // error.
            const wxString text = wxString::FromUTF8(e.displayText());
            wxLogMessage("InitialCommand::DownloadSessionId: Internet problem - Msg:%s", text);
            AddErrorMessage(_("Connection not available!") + " " + text);
            return false;
        }
        catch (const Poco::TimeoutException& e)
        {
            if (++tries <= DownloadRepeats)
                continue;
            const wxString text = wxString::FromUTF8(e.displayText());
            wxLogError("InitialCommand::DownloadSessionId Msg:%s", text);
            AddErrorMessage(RequestTitle() + " " + text);
            return false;
        }
        catch (const Poco::IOException& e)
        {
            // A read that the request's deadline cut short ends as a failed read: it is a
            // time-out, repeated at once.
            const bool timedOut = deadline.IsOver();
            if (++tries <= DownloadRepeats)
            {
                // The pause gives a connection that failed quickly time to recover; a timed-out
                // try has already waited long enough.
                if (!timedOut)
                    wxMilliSleep(200);
                continue;
            }
            const wxString text = wxString::FromUTF8(e.displayText());
            if (timedOut)
                wxLogError("InitialCommand::DownloadSessionId Msg:%s", text);
            else
                wxLogError("InitialCommand IOException: '%s'", text);
            AddErrorMessage(RequestTitle() + " " + text);
            return false;
        }
        catch (const Poco::Exception& e)
        {
            // Poco errors of other kinds are not expected to pass by themselves, so they end the
            // download at the first try.
            const wxString text = wxString::FromUTF8(e.displayText());
            wxLogError("InitialCommand::DownloadSessionId Msg:%s", text);
            AddErrorMessage(_("Connection not available!") + " " + text);
            return false;
        }
        catch (...)
        {
            SetResultError("unknown exception");
            wxLogError("InitialCommand::DownloadSessionId Unknown exception");
            return false;
        }
    }
}

// Chooses one task from the progress bits. The detail page excludes the other two, while value
// pictures may be followed by photos in the same run. A true result does not mean that a further
// command has work: it is also returned when there is no offer or nothing to fetch.
bool InitialCommand::InitInputData()
{
    CatalogItem* offer = GetContext() ? GetContext()->GetCatalog() : nullptr;
    if (!offer)
    {
        SetResultOk();
        return true;
    }
    // ProgressUnfinished and ProgressGivenUp are compared below as whole values, not as bits. An
    // offer with ProgressDetailRead and ProgressUnfinished therefore does not read its page again
    // but goes on to its photos, if images are enabled.
    const int progress = offer->GetProgressStateId();
    // An offer given up is read by no pass, but the user's own refresh reads its page again.
    const bool detailPage =
        (progress & ProgressDetailPage) != 0 || progress == ProgressUnfinished || progress == ProgressGivenUp;
    const bool pictures = !detailPage && (progress & ProgressPicturesLater) != 0;
    // An offer resumed for the pictures of its values asks photos only when it waits for its
    // first one too: its others wait for the user, as after a search run.
    const bool photos = !detailPage && (progress & ProgressPhotos) != 0 && !GetContext()->IsDisableDownloadImages() &&
                        (!pictures || (progress & (ProgressFirstPhotoOnly | ProgressUnfinished)) != 0);
    // Reset before the early returns, so that only the photo branch leaves the mark set.
    GetContext()->SetStoredPhotoAddress(false);
    if (!detailPage && !pictures && !photos)
    {
        // Nothing to fetch for this offer: the refresh is done, which is no failure.
        SetResultOk();
        return true;
    }
    // A run that asks the files the site did not give before is one more start of theirs.
    if (CatalogItem::WaitsForRefusedFile(progress))
        RefusedFiles::CountStart(*offer);

    const DataBaseProvider* database = CommandsDataBaseProvider::GetInstance()->GetDataBaseProvider();
    if (database)
        offer->SetShortIndex(database->GetShortIndex(offer->GetId()).release());
    // The detail info must be unpacked before ReadPicturesLater runs, which takes the list of
    // waiting pictures from it.
    offer->SetDetailInfo(DetailInfoHendler::CreateDetailInfo(offer->GetFullInfo()));
    offer->SetImageList(CatalogItemImagesHandler::GetImages(offer->GetImages()));
    // The pictures of values come first: their offer is stored with what they give before
    // its photos are asked for.
    if (pictures)
        ReadPicturesLater(*offer);

    if (detailPage)
    {
        // Despite its name, PageContent_0 carries the address of the detail page, and the page
        // count of 1 matches this single value.
        SetOutputConst("PageNumbers", new ClassValue(1));
        SetOutputConst(wxString::Format("PageContent_%d", 0), new ClassValue(offer->GetDetailUrls()));
        SetResultOk(COMMAND_TYPE_DOWNLOAD_HTML, true);
    }
    else if (photos)
    {
        // An empty piece between two ";" is an address of its own; a trailing ";" adds none.
        wxArrayString addresses = wxStringTokenize(offer->GetBigImagesUrls(), ";", wxTOKEN_RET_EMPTY);
        GetContext()->SetStoredPhotoAddress(true);
        // The progress is read again because ReadPicturesLater may have cleared or kept its bit
        // since the first reading.
        const int now = offer->GetProgressStateId();
        // An offer whose first photo failed before waits for it as one whose photos were put
        // off does: were all its photos asked for, the refresh would end it as one that has
        // them all, whether or not any came.
        if ((now & (ProgressFirstPhotoOnly | ProgressUnfinished)) != 0)
        {
            // The progress is replaced, not extended: this drops the waiting and unfinished marks
            // and keeps only a picture bit that is still set.
            offer->SetProgressStateId(ProgressPhotos | (now & ProgressPicturesLater));
            // The others wait for the user to open the offer's photos, as after a search run.
            if (addresses.GetCount() > 1)
            {
                // With the addresses "a;b;c", "a" is asked now and "b;c" goes back to the offer.
                // The 0 given to wxJoin turns off its escape character, so the addresses are
                // stored unaltered.
                wxArrayString others = addresses;
                others.RemoveAt(0);
                offer->SetBigImagesUrls(wxJoin(others, ';', 0));
                addresses.RemoveAt(1, addresses.GetCount() - 1);
            }
            else
                offer->SetBigImagesUrls(wxString());
        }
        else
            offer->SetProgressStateId(now | ProgressPhotosPending);
        for (size_t i = 0; i < addresses.GetCount(); ++i)
            SetOutputValue(wxString::Format("DownloadFileUrl_%d", static_cast<int>(i)), new ClassValue(addresses[i]));
        // The count must agree with the values set above, which are numbered from 0: three
        // addresses give DownloadFileUrl_0 to DownloadFileUrl_2.
        SetOutputConst("PageNumbers", new ClassValue(static_cast<int>(addresses.GetCount())));
        SetResultOk(COMMAND_TYPE_DOWNLOAD_FILE, true);
    }
    else
    {
        // The pictures were all the refresh had to ask for: it ends here.
        SetResultOk(CommandTypeID::GetEmpty());
        // The offer is not added to the result: ReadPicturesLater has already tried to store it,
        // and the context goes on owning it.
        return true;
    }
    // These end marks are cleared only now, because the choices above still depended on them. A
    // set ProgressPicturesLater bit stays for a later start.
    offer->SetProgressStateId(offer->GetProgressStateId() &
                              ~(ProgressUnfinished | ProgressGivenUp | ProgressGone | ProgressPageRefused));

    const WebPage* page = GetSearchCriteria() ? GetSearchCriteria()->GetPage() : nullptr;
    const WebSite* site = page ? page->GetWebSite() : nullptr;
    if (detailPage && site && offer->GetDetailInfo())
    {
        // The stored detail items are matched with the site's parameters first, since the index
        // values built below take their parameter and parameter value from each item.
        DetailInfoItems& items = offer->GetDetailInfo()->GetItems();
        items.Fill(site->GetParameters(), site->GetParametersIndexs());
        for (size_t i = 0; i < items.GetCount(); ++i)
        {
            const DetailInfoItem* item = items.Item(i);
            auto* value =
                new SearchCriteriaParameter(item->GetParameter(), item->GetParameterValue(), nullptr, 0, false);
            // The cast assigns the variant part alone: the text becomes the value, and what the
            // constructor set stays.
            static_cast<wxVariant&>(*value) = item->GetValueText();
            offer->GetIndexs()->Add(value);
        }
    }
    // The offer now travels with the run's result; until here the context owned it, so a
    // refresh that ends earlier (no session, nothing to fetch) frees it with the run.
    GetResult()->GetOutputData().Add(GetContext()->TakeCatalog().release());
    return true;
}

// Each kept picture ends in one of three ways: dropped when the site has no script to read it,
// kept as missed when it was not fetched, or read and added to the offer. The offer is then stored
// at once, so the texts gained do not depend on the photo downloads that may follow.
void InitialCommand::ReadPicturesLater(CatalogItem& offer)
{
    // The list of waiting pictures is both read from and written back to the detail info, so an
    // empty one is made when the offer has none.
    if (!offer.GetDetailInfo())
        offer.SetDetailInfo(new DetailInfo());
    DetailInfo& detail = *offer.GetDetailInfo();
    SearchCriteria* criteria = GetSearchCriteria();
    ValuePicture reader(SessionOf(GlobalCmdValue("SessionCredantial")), offer.GetDetailUrls(), wxString(), 0,
                        GetParserScript());
    // The pictures are of free texts (phone numbers): no measure to convert.
    const wxArrayInt units;
    std::vector<RefusedFiles::Picture> missed;
    for (const RefusedFiles::Picture& picture : RefusedFiles::KeptPictures(detail))
    {
        // The first parameter with the picture's id is used; without criteria or a match it stays
        // null, and the picture is dropped below.
        SearchCriteriaParameter* parameter = nullptr;
        for (size_t i = 0; criteria && !parameter && i < criteria->GetParameters().GetCount(); ++i)
            if (criteria->GetParameters()[i]->GetParameter() &&
                criteria->GetParameters()[i]->GetParameter()->GetId() == picture.parameterId)
                parameter = criteria->GetParameters()[i];
        const ParameterParseInfo* parseInfo = parameter ? parameter->GetParameter()->GetParseInfo() : nullptr;
        const OCRScript* script = parseInfo ? parseInfo->GetScriptOCR() : nullptr;
        const OCRBlock* block = script ? script->GetFirstBlock() : nullptr;
        if (!block)
        {
            // A dropped picture does not enter the missed list, so later starts do not ask for it
            // again.
            wxLogError("The offer '%s' drops its picture '%s': its site reads no parameter %zu from a picture",
                       offer.GetDetailUrls(), picture.address, picture.parameterId);
            continue;
        }
        const wxString name = parameter->GetParameter()->GetName();
        wxString text;
        wxString address;
        if (reader.Read(picture.address, *block, name, text, address) == ValuePicture::NOT_FETCHED)
        {
            missed.push_back(picture);
            continue;
        }
        // The text is bounded before the index is made, so the index and the offer receive the
        // same shortened text.
        OfferTextLimit::Bound(text, OfferTextLimit::MaxFieldBytes, name);
        if (SearchCriteriaParameter* index = CreateIndex(text, wxString(), parameter, criteria, units))
            offer.AddIndex(index, text);
    }
    // The bit is cleared first and set again only while missed pictures remain and are not given
    // up. Of three pictures, one read, one dropped and one missed, the missed one alone is kept
    // with the bit set; if it is given up, the list is emptied and the bit stays clear.
    int progress = offer.GetProgressStateId() & ~ProgressPicturesLater;
    if (!missed.empty() &&
        !RefusedFiles::GiveUp(offer, wxString::Format("the picture '%s' of a value", missed[0].address)))
        progress |= ProgressPicturesLater;
    else
        missed.clear();
    // The list and the bit are written together, so that the bit is set exactly when pictures
    // remain to be asked.
    RefusedFiles::KeepPictures(detail, missed);
    offer.SetProgressStateId(progress);
    const DataBaseProvider* database = CommandsDataBaseProvider::GetInstance()->GetDataBaseProvider();
    // A failed store is only logged: the offer in memory keeps its new texts, the screen is still
    // told, and the refresh goes on.
    if (!database || !database->RunQuery(database->GetSqlQuerysToUpdateCatalogItem(&offer)))
        wxLogError("The offer '%s' could not be stored with the pictures of its values", offer.GetDetailUrls());
    UpdateItemOnFilterScreen(CatalogItemInformation{&offer, CatalogItemInformation::CHANGE_DATA});
}

wxString InitialCommand::ConstText(const wxString& name) const
{
    const ClassValue* value = GetConstValue(name);
    return value ? value->GetString() : wxString();
}

// Site "shop" and request "cars" give "shop/cars"; without a page or site the result is "/cars",
// and without criteria it is empty.
wxString InitialCommand::RequestTitle() const
{
    const SearchCriteria* criteria = GetSearchCriteria();
    if (!criteria)
        return wxString();
    const WebPage* page = criteria->GetPage();
    const WebSite* site = page ? page->GetWebSite() : nullptr;
    return (site ? site->GetName() : wxString()) + "/" + criteria->GetName();
}

} // namespace Dravnel::Core
