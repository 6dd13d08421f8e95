#include "commands/ExtractPageTextDataItemThread.h"

#include "commands/CommandsDataBaseProvider.h"
#include "commands/ExtractPageTextDataCommand.h"
#include "commands/LogExcerpt.h"
#include "commands/OfferProgress.h"
#include "commands/OfferTextLimit.h"
#include "commands/PageMemory.h"
#include "commands/PageText.h"
#include "commands/RefusedFiles.h"
#include "commands/SiteRequest.h"
#include "commands/Utils.h"
#include "commands/ValuePicture.h"
#include "data/CatalogItem.h"
#include "data/ClassValue.h"
#include "data/DetailInfo.h"
#include "data/DetailInfoHendler.h"
#include "data/Parameter.h"
#include "data/ParameterParseInfo.h"
#include "data/ParameterUI.h"
#include "data/ParameterValue.h"
#include "data/ProxiesInfo.h"
#include "data/ProxyData.h"
#include "data/Range.h"
#include "data/SearchCriteria.h"
#include "data/SearchCriteriaParameter.h"
#include "data/Session.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "data/metrics/Metrics.h"
#include "data/ocr/OCRBlock.h"
#include "data/ocr/OCRScript.h"
#include "data/parserscript/ParserScript.h"
#include "data/parserscript/Procedure.h"
#include "data/parserscript/SearchBudget.h"
#include "database/DataBaseProvider.h"
#include "factory/workflows/WorkflowContext.h"

#include <algorithm>
#include <memory>
#include <vector>
#include <wx/arrstr.h>
#include <wx/log.h>
#include <wx/tokenzr.h>

namespace Dravnel::Core
{

namespace
{

constexpr int ProgressReadAgain = 16;

/// The page procedures that must exist, in the order they are looked up.
const char* const PageProcedures[] = {"PS_GET_DESCRIPTION", "PS_GET_ADDRESS", "PS_IS_CAR_SOLD", "PS_DATE_PUBLISHED"};

/// Replacements of the description, in order, over the whole text.
const std::pair<const char*, const char*> DescriptionBreaks[] = {
    {"<br>", "\r\n"}, {"<br/>", "\r\n"}, {"<br />", "\r\n"}, {"<BR>", "\r\n"}, {"<BR/>", "\r\n"}, {"<BR />", "\r\n"},
    {"<p>", "\r\n"},  {"</p>", "\r\n"},  {"<P>", "\r\n"},    {"</P>", "\r\n"}, {"<li>", "\r\n-"}, {"<LI>", "\r\n-"}};

/// Marks an offer whose detail page must be read again.
void ReadAgain(CatalogItem* offer)
{
    offer->SetProgressStateId((offer->GetProgressStateId() & ~ProgressInWorkflow) | ProgressReadAgain);
}

/// The offer fails a check that counts it as unparsed.
CatalogItem* Unparsed(CatalogItem* offer)
{
    Metrics::GetInstance()->IncNumberOfUnparsedMessages(1);
    ReadAgain(offer);
    return offer;
}

/// Whether the catalog's value of a parameter and the detail page's agree: the same listed
/// value (both none for free text) with the same text. A free text is compared in the form
/// the offer keeps (a known value read from the stored offer is in that form already).
bool SameValue(const SearchCriteriaParameter& known, const SearchCriteriaParameter& found, wxString& knownText,
               wxString& foundText)
{
    const ParameterValue* a = known.GetValue();
    const ParameterValue* b = found.GetValue();
    knownText = a && b ? a->GetText() : CatalogItem::OwnText(known, known.GetString());
    foundText = a && b ? b->GetText() : CatalogItem::OwnText(found, found.GetString());
    return a == b && knownText == foundText;
}

/// The procedure's first result over the page, searched in place (a copy of a page takes
/// four bytes a character); false when it gives none.
bool FirstResultInPlace(const Procedure* procedure, wxString& page, wxString& out)
{
    wxArrayString results = procedure->ExecuteInPlace(page);
    if (results.empty())
        return false;
    out.swap(results[0]);
    return true;
}

} // namespace

ExtractPageTextDataItemThread::ExtractPageTextDataItemThread() { m_tags.Compile("<[^<]+>"); }

void ExtractPageTextDataItemThread::Init(ExtractPageTextDataCommand* command, const wxString& pageText, size_t slot)
{
    m_command = command;
    m_pageText = pageText;
    m_page = nullptr;
    m_slot = slot;
    SetWork(command, slot);
}

void ExtractPageTextDataItemThread::Init(ExtractPageTextDataCommand* command, const PageText& page, size_t slot)
{
    m_command = command;
    m_pageText.clear();
    m_page = &page;
    m_slot = slot;
    SetWork(command, slot);
}

void ExtractPageTextDataItemThread::Execute()
{
    ExtractPageTextDataCommand& command = *m_command;
    const int slot = static_cast<int>(m_slot);
    CatalogItem* offer = command.GetResult()->GetOutputData()[m_slot];
    const WorkflowContext* context = command.GetContext();
    const bool photos = !context || !context->IsDisableDownloadImages();
    // The page is the task's own: a pooled worker holds no page between its tasks. A page
    // kept as UTF-8 is made text again within its share of the memory of the pages in
    // flight, given back once the page is parsed; a stop while it waits leaves it unread.
    PageMemory::Reservation held;
    wxString page;
    page.swap(m_pageText);
    if (const PageText* kept = m_page)
    {
        m_page = nullptr;
        if (PageMemory::Reserve(PageMemory::CostOf(kept->GetBytes()), held, [&command] { return command.IsStopped(); }))
            page = kept->GetText();
    }

    if (page.empty())
    {
        command.SetThreadResultError(m_slot, "Content is empty");
        if (photos)
        {
            std::lock_guard<std::mutex> guard(command.GetLock());
            command.SetOutputValue(wxString::Format("DownloadFileUrl_%d", slot), new ClassValue(wxString()));
        }
        wxLogError("ExtractPageTextDataItemThread Content is empty.");
        ReadAgain(offer);
        command.UpdateItemOnFilterScreen(CatalogItemInformation{offer, CatalogItemInformation::CHANGE_STATE});
        m_command = nullptr;
        return;
    }

    m_firstPhoto.clear();
    m_picturesLater.clear();
    {
        // The page's pattern searches share one budget, which a stop ends too. A page that
        // runs out of it would do so again in this run: its offer keeps its catalog entry and
        // waits for a later start, or is given up once refused at enough starts.
        SearchBudget searches([&command] { return command.IsStopped(); });
        offer = ParseDetailPage(command.GetSearchCriteria(), page);
        if (searches.IsOver() && !searches.IsStopped())
        {
            CatalogItem* given = command.GetResult()->GetOutputData()[m_slot];
            RefusedFiles::RefusePage(*given, given->GetDetailUrls(), searches.GetReason());
            if (photos)
            {
                std::lock_guard<std::mutex> guard(command.GetLock());
                command.SetOutputValue(wxString::Format("DownloadFileUrl_%d", slot), new ClassValue(wxString()));
            }
            // No failure of the walk: the offer is stored as refused with the others.
            command.m_sql[m_slot] = RefusedPageStatement(*given);
            command.SetThreadResultOk(m_slot);
            command.UpdateItemOnFilterScreen(CatalogItemInformation{given, CatalogItemInformation::CHANGE_STATE});
            m_command = nullptr;
            return;
        }
    }
    wxString().swap(page);
    held.Release();
    if (!offer)
    {
        command.SetThreadResultError(m_slot, "Render error");
        m_command = nullptr;
        return;
    }
    const DataBaseProvider* database = CommandsDataBaseProvider::GetInstance()->GetDataBaseProvider();
    const int progress = offer->GetProgressStateId();
    if (progress & ProgressReadAgain)
    {
        offer->SetProgressStateId(progress & ~ProgressInWorkflow);
        if (database)
            command.m_sql[m_slot] = database->GetSqlQuerysToUpdateCatalogItem(offer);
        command.UpdateItemOnFilterScreen(CatalogItemInformation{offer, CatalogItemInformation::CHANGE_STATE |
                                                                           CatalogItemInformation::CHANGE_PICTURES});
        command.SetThreadResultOk(m_slot);
        m_command = nullptr;
        return;
    }
    // A value whose picture the site did not give costs that value only: the offer is stored
    // whole without it, and the picture is asked again alone.
    const int later = KeepPicturesLater(*offer);
    if (progress & ProgressPhotosLater)
    {
        offer->SetProgressStateId(
            ((progress | ProgressDetailRead) & ~(ProgressCatalogRead | ProgressInWorkflow | ProgressPicturesLater)) |
            later);
        if (database)
            command.m_sql[m_slot] = database->GetSqlQuerysToUpdateCatalogItem(offer);
        offer->SetFullInfo(DetailInfoHendler::CreateString(offer->GetDetailInfo()));
        command.UpdateItemOnFilterScreen(CatalogItemInformation{offer, CatalogItemInformation::CHANGE_DATA});
    }
    else if (context && !context->GetPhotosToFetch().empty())
    {
        // The refresh of an offer that has photos reads its page again for those that
        // failed: only their fresh addresses stay to be fetched, each in its place (the
        // photos it has leave an empty piece), and the first photo is not fetched again.
        std::lock_guard<std::mutex> guard(command.GetLock());
        command.SetOutputValue(wxString::Format("DownloadFileUrl_%d", slot), new ClassValue(wxString()));
        const std::vector<size_t>& wanted = context->GetPhotosToFetch();
        wxArrayString others = wxStringTokenize(offer->GetBigImagesUrls(), ";", wxTOKEN_RET_EMPTY);
        for (size_t i = 0; i < others.GetCount(); ++i)
            if (std::find(wanted.begin(), wanted.end(), i + 1) == wanted.end())
                others[i].clear();
        offer->SetBigImagesUrls(wxJoin(others, ';', 0));
        offer->SetProgressStateId(ProgressDetailRead | later);
        if (database)
            command.m_sql[m_slot] = database->GetSqlQuerysToUpdateCatalogItem(offer);
    }
    else if (!m_firstPhoto.empty() && database)
    {
        // Stored as an offer whose photos are still to come, with every photo address, until
        // the photo command stores its first photo: a run cut short in between (a stop, a
        // kill) leaves it to be completed, not complete without photos.
        const wxString others = offer->GetBigImagesUrls();
        offer->SetProgressStateId(ProgressDetailRead | ProgressPhotosLater | later);
        offer->SetBigImagesUrls(m_firstPhoto + (others.empty() ? wxString() : ";" + others));
        command.m_sql[m_slot] = database->GetSqlQuerysToUpdateCatalogItem(offer);
        offer->SetProgressStateId(ProgressDetailRead | later);
        offer->SetBigImagesUrls(others);
    }
    else
    {
        offer->SetProgressStateId(ProgressDetailRead | later);
        if (database)
            command.m_sql[m_slot] = database->GetSqlQuerysToUpdateCatalogItem(offer);
    }
    command.SetThreadResultOk(m_slot);
    m_command = nullptr;
}

bool ExtractPageTextDataItemThread::Stopped(CatalogItem* offer) const
{
    if (!m_command->IsStopped())
        return false;
    wxLogError("ExtractPageTextDataItemThread::RenderDetailPage - TestDestroy so set error status.");
    ReadAgain(offer);
    return true;
}

CatalogItem* ExtractPageTextDataItemThread::ParseDetailPage(SearchCriteria* criteria, wxString& pageText)
{
    ExtractPageTextDataCommand& command = *m_command;
    if (command.IsStopped() || !criteria || criteria->GetParameters().IsEmpty())
        return nullptr;
    const ParserScript* script = command.GetParserScript();
    const Procedure* procedures[std::size(PageProcedures)] = {};
    for (size_t i = 0; i < std::size(PageProcedures); ++i)
    {
        procedures[i] = script->GetProcedure(PageProcedures[i]);
        if (!procedures[i])
        {
            command.SetSharedError(MissingProcedure(PageProcedures[i]));
            return nullptr;
        }
    }
    const Procedure* description = procedures[0];
    const Procedure* address = procedures[1];
    const Procedure* sold = procedures[2];
    const Procedure* published = procedures[3];

    wxString addressPart;
    if (!address->IsEmpty())
        FirstResultInPlace(address, pageText, addressPart);
    wxString& addressText = addressPart.empty() ? pageText : addressPart;

    CatalogItem* offer = command.GetResult()->GetOutputData()[m_slot];
    if (Stopped(offer))
        return offer;
    const WebPage* page = criteria->GetPage();
    const WebSite* site = page ? page->GetWebSite() : nullptr;

    wxString text;
    if (FirstResultInPlace(description, pageText, text))
    {
        if (!offer->GetDetailInfo())
        {
            wxLogMessage(
                "DetailInfo is null for CatalogItem may be we do not save CatalogItem in DB. Try to add in DB...");
            if (const DataBaseProvider* database = CommandsDataBaseProvider::GetInstance()->GetDataBaseProvider())
                database->AddCatalogItem(offer);
            if (!offer->GetDetailInfo())
            {
                wxLogError("We did not init DetailInfo!");
                ReadAgain(offer);
                return offer;
            }
        }
        wxString clean = CleanDescription(text);
        OfferTextLimit::Bound(clean, OfferTextLimit::MaxDescriptionBytes, "Description");
        offer->GetDetailInfo()->AddExtendedItem("Description", clean, site ? site->GetSourceLandId() : 0);
    }
    if (Stopped(offer))
        return offer;

    std::vector<SearchCriteriaParameter*> browserParameters;
    wxString browserScript;
    for (SearchCriteriaParameter* parameter : criteria->GetParameters())
    {
        if (Stopped(offer))
            return offer;
        const Parameter* siteParameter = parameter->GetParameter();
        if (!siteParameter ||
            (siteParameter->GetRange() && siteParameter->GetId() != siteParameter->GetRange()->GetFrom()))
            continue;
        const ParameterParseInfo* parseInfo = siteParameter->GetParseInfo();
        const ParserScript* extract = parseInfo ? parseInfo->GetExtractScript() : nullptr;
        if (!extract)
        {
            const ParameterUI* ui = siteParameter->GetParameterUI();
            wxLogError("We do not have renderScript for parameter: '%s'", ui ? ui->GetText() : wxString());
            continue;
        }
        const Procedure* fromDetail = extract->GetProcedure("PS_GET_PARAM_FROM_DATAIL");
        const SearchCriteriaParameter* known = offer->GetIndexs()->Find(parameter);
        if (!fromDetail)
        {
            if (known)
                continue;
            wxLogError("%s", MissingProcedure("PS_GET_PARAM_FROM_DATAIL"));
            return Unparsed(offer);
        }
        if (fromDetail->IsEmpty())
            continue;
        const ParameterUI* ui = siteParameter->GetParameterUI();
        const bool addressArea = ui && ui->GetArea() == ParameterUI::AREA_DETAIL_EXTRA;
        wxArrayString values = fromDetail->ExecuteInPlace(addressArea ? addressText : pageText);
        if (Stopped(offer))
            return offer;
        const bool critical = parseInfo->IsCritical();
        wxString value;
        if (!values.empty())
            value = values[0];
        else if (critical)
        {
            wxLogError("Cannot find renderResults for critical parameter. Name: %s #%d, page %s",
                       siteParameter->GetName(), siteParameter->GetNumber(),
                       PageExcerpt(offer->GetDetailUrls(), pageText));
            return Unparsed(offer);
        }

        const Procedure* fromBrowser = extract->GetProcedure("PS_GET_PARAM_FROM_BROWSER");
        if (!fromBrowser)
            wxLogError("Can't find procedure %s in RenderScript for parameter %s #%d", "PS_GET_PARAM_FROM_BROWSER",
                       siteParameter->GetName(), siteParameter->GetNumber());
        else if (!fromBrowser->IsEmpty())
        {
            browserParameters.push_back(parameter);
            browserScript += value;
            continue;
        }
        if (OCRAction(&values, siteParameter))
            value = values[0];
        OfferTextLimit::Bound(value, OfferTextLimit::MaxFieldBytes, siteParameter->GetName());

        std::unique_ptr<SearchCriteriaParameter> index(
            CreateIndex(value, pageText, parameter, criteria, command.m_units));
        if (index && known)
        {
            wxString knownText;
            wxString foundText;
            if (SameValue(*known, *index, knownText, foundText))
                continue;
            wxLogError("Fake message. Value of parameter[Name:%s] is different '%s'!='%s'.", siteParameter->GetName(),
                       knownText, foundText);
            return Unparsed(offer);
        }
        if (index)
        {
            offer->AddIndex(index.release(), value);
            continue;
        }
        if (critical)
        {
            wxLogError("Cannot find critical parameter.");
            return Unparsed(offer);
        }
    }

    if (!browserParameters.empty())
    {
        // The page script runs in a hidden web view on the main thread, which at shut-down
        // waits for the workers: a stopped command asks nothing more of it.
        if (Stopped(offer))
            return offer;
        const wxString html = site ? site->ExecuteJavaInWebView(browserScript) : wxString();
        for (SearchCriteriaParameter* parameter : browserParameters)
        {
            if (Stopped(offer))
                return offer;
            const Parameter* siteParameter = parameter->GetParameter();
            const bool critical = siteParameter->GetParseInfo()->IsCritical();
            const Procedure* fromBrowser =
                siteParameter->GetParseInfo()->GetExtractScript()->GetProcedure("PS_GET_PARAM_FROM_BROWSER");
            wxArrayString values = fromBrowser->Execute(html);
            wxString value;
            if (!values.empty())
                value = values[0];
            else if (critical)
            {
                wxLogError("Cannot find renderResults for critical parameter.");
                return Unparsed(offer);
            }
            if (OCRAction(&values, siteParameter))
                value = values[0];
            OfferTextLimit::Bound(value, OfferTextLimit::MaxFieldBytes, siteParameter->GetName());
            if (SearchCriteriaParameter* index = CreateIndex(value, html, parameter, criteria, command.m_units))
                offer->AddIndex(index, value);
            else if (critical)
            {
                wxLogError("Cannot find critical parameter.");
                return Unparsed(offer);
            }
        }
    }

    const auto timeZone = static_cast<wxDateTime::TZ>(site ? site->GetTimeZone() : 0);
    if (!sold->IsEmpty() && FirstResultInPlace(sold, pageText, text))
        offer->SetStateId(static_cast<CatalogItem::CatalogCommerceState>(LeadingInteger(text)));
    if (!published->IsEmpty() && FirstResultInPlace(published, pageText, text))
        offer->SetDateCreated(GetLocalTime(timeZone, text));

    const Procedure* images = script->GetProcedure("PS_GET_IMAGES");
    if (!images)
    {
        command.SetSharedError(MissingProcedure("PS_GET_IMAGES"));
        ReadAgain(offer);
        return offer;
    }
    // Photo addresses are kept absolute: a later run fetches them without the page.
    wxArrayString photos = images->ExecuteInPlace(pageText);
    const int slot = static_cast<int>(m_slot);
    const ClassValue* pageUrl = command.HasVariable(slot, "DownloadPageUrl_%d")
                                    ? command.GetVariableValue(slot, "DownloadPageUrl_%d")
                                    : nullptr;
    size_t kept = 0;
    size_t keptBytes = 0;
    for (wxString& photo : photos)
    {
        photo = ResolveAddress(pageUrl ? pageUrl->GetString() : wxString(), photo);
        if (!OfferTextLimit::FitsAddress(photo, "photo address"))
            return Unparsed(offer);
        // So many photos that their addresses alone outgrow an offer: the first ones are kept.
        keptBytes += photo.utf8_str().length() + 1;
        if (keptBytes <= OfferTextLimit::MaxPhotoAddressesBytes)
            ++kept;
    }
    if (kept < photos.size())
    {
        wxLogWarning("The offer '%s' keeps %zu of its %zu photos: their addresses outgrow %zu bytes",
                     offer->GetDetailUrls(), kept, photos.size(), OfferTextLimit::MaxPhotoAddressesBytes);
        photos.resize(kept);
    }
    const WorkflowContext* context = command.GetContext();
    size_t first = 0;
    if (!context || !context->IsDisableDownloadImages())
    {
        std::lock_guard<std::mutex> guard(command.GetLock());
        command.SetOutputValue(wxString::Format("DownloadFileUrl_%d", static_cast<int>(m_slot)),
                               new ClassValue(photos.empty() ? wxString() : photos[0]));
        first = 1;
        if (!photos.empty())
            m_firstPhoto = photos[0];
    }
    wxString rest;
    for (size_t i = first; i < photos.size(); ++i)
        rest += (i > first ? ";" : "") + photos[i];
    offer->SetBigImagesUrls(rest);

    Metrics::GetInstance()->IncNumberOfParsedMessages(1);
    return offer;
}

bool ExtractPageTextDataItemThread::OCRAction(wxArrayString* values, const Parameter* parameter)
{
    const ParameterParseInfo* parseInfo = parameter ? parameter->GetParseInfo() : nullptr;
    const OCRScript* script = parseInfo ? parseInfo->GetScriptOCR() : nullptr;
    const OCRBlock* block = script ? script->GetFirstBlock() : nullptr;
    if (!block || !values || values->empty())
        return false;
    ExtractPageTextDataCommand& command = *m_command;
    const int slot = static_cast<int>(m_slot);

    const ClassValue* sessionValue = command.GlobalCmdValue("SessionCredantial");
    Session* session = sessionValue ? dynamic_cast<Session*>(sessionValue->GetObject()) : nullptr;
    const ClassValue* pageUrl = command.GetVariableValue(slot, "DownloadPageUrl_%d");

    wxString proxyHost;
    unsigned short proxyPort = 0;
    if (command.HasVariable(slot, "IndexProxyData_%d"))
    {
        const int position = command.GetVariableValue(slot, "IndexProxyData_%d")->GetInt();
        ProxiesInfo* proxies = ProxiesInfo::GetInstance();
        wxCriticalSectionLocker locker(proxies->GetLock());
        const Proxies* whiteList = proxies->GetWhiteList();
        if (position >= 0 && static_cast<size_t>(position) < whiteList->GetCount())
        {
            proxyHost = (*whiteList)[position]->GetHost();
            proxyPort = static_cast<unsigned short>((*whiteList)[position]->GetPort());
        }
    }

    ValuePicture pictures(session, pageUrl ? pageUrl->GetString() : wxString(), proxyHost, proxyPort,
                          command.GetParserScript());
    for (size_t i = 0; i < values->size(); ++i)
    {
        // The address of a picture is no value of the parameter: a picture that cannot be
        // read leaves the value empty rather than storing its address as, say, a phone number.
        wxString text;
        wxString address;
        const ValuePicture::Outcome outcome = pictures.Read((*values)[i], *block, parameter->GetName(), text, address);
        // The first value is the offer's: a picture the site did not give is asked again.
        if (outcome == ValuePicture::NOT_FETCHED && i == 0)
            m_picturesLater.push_back({parameter->GetId(), address});
        (*values)[i] = text;
    }
    return true;
}

int ExtractPageTextDataItemThread::KeepPicturesLater(CatalogItem& offer) const
{
    if (!offer.GetDetailInfo())
        offer.SetDetailInfo(new DetailInfo());
    DetailInfo& detail = *offer.GetDetailInfo();
    // A page read again keeps none of the pictures kept before but those it missed now.
    if (m_picturesLater.empty())
    {
        RefusedFiles::KeepPictures(detail, {});
        return 0;
    }
    const wxString what =
        wxString::Format("the picture '%s' of a value", m_picturesLater[0].address) +
        (m_picturesLater.size() > 1 ? wxString::Format(" and %zu more", m_picturesLater.size() - 1) : wxString());
    if (RefusedFiles::GiveUp(offer, what))
    {
        RefusedFiles::KeepPictures(detail, {});
        return 0;
    }
    wxLogWarning("The offer '%s' is stored without %zu of its values: %s is asked again at the next start",
                 offer.GetDetailUrls(), m_picturesLater.size(), what);
    RefusedFiles::KeepPictures(detail, m_picturesLater);
    return ProgressPicturesLater;
}

wxString ExtractPageTextDataItemThread::CleanDescription(const wxString& text) const
{
    wxString clean = text;
    for (const auto& [tag, replacement] : DescriptionBreaks)
        clean.Replace(tag, replacement);
    clean.Replace("\r\n\r\n", "\r\n");
    // The tags go in one pass over the text: a search from each match on (as wxRegEx's
    // replacing does) has the engine check the whole rest of the text again, which made a
    // description of many tags take time growing with their square.
    wxString plain;
    plain.reserve(clean.length());
    OffsetRegEx::Search tags(m_tags, clean);
    size_t offset = 0;
    size_t start = 0;
    size_t length = 0;
    while (offset < clean.length() && tags.Find(offset, &start, &length))
    {
        plain.append(clean, offset, start);
        offset += start + length;
    }
    plain.append(clean, offset, wxString::npos);
    // The page's own text: "&amp;" is the page's way of writing "&". Decoded after the tags
    // went, so that an escaped "&lt;b&gt;" stays text.
    return DecodeHtmlEntities(plain);
}

} // namespace Dravnel::Core
