// The site element, the two entry points of the site reader and the stamping of commands.
#include "core/handlers/Handlers.h"
#include "data/CommandData.h"
#include "data/NetworkSettings.h"
#include "data/Parameter.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "data/WorkflowData.h"

#include <cmath>
#include <memory>
#include <string>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

// w is the position in the given list, so it starts at 0 again for the site and for each page; a
// command is found by the three keys together.
void StampWorkflows(WorkflowsData& workflows, unsigned long siteIndex, size_t pageIndex)
{
    for (size_t w = 0; w < workflows.GetCount(); ++w)
        for (CommandData* command : workflows[w]->GetCommands())
        {
            command->SetWebSiteIndex(siteIndex);
            command->SetWorkflowIndex(w);
            command->SetPageIndex(pageIndex);
        }
}

/// Gives every command of the site's and its pages' workflows its keys.
void StampCommands(WebSite& site, unsigned long siteIndex)
{
    // The site's own workflows belong to no page and carry page index 0.
    StampWorkflows(site.GetWorkflows(), siteIndex, 0);
    for (size_t p = 0; p < site.GetWebPages().GetCount(); ++p)
        StampWorkflows(site.GetWebPages()[p]->GetWorkflows(), siteIndex, p);
}

/// Parameter ranges name parameters of the site; they become positions in its list. An id
/// that names nothing stays at position 0, the range's own parameter list being non-empty.
void ResolveParameterRanges(WebSite& site)
{
    // This has to wait until all parameters are read, since a range may name a later one; an id of
    // 0 is skipped.
    for (size_t i = 0; i < site.GetParameters().GetCount(); ++i)
    {
        Range* range = site.GetParameters()[i]->GetRange();
        if (!range)
            continue;
        bool found = false;
        if (range->GetTo() != 0)
            range->SetIndexTo(site.GetParametersIndexs().GetIndexByID(range->GetTo(), found));
        if (range->GetFrom() != 0)
            range->SetIndexFrom(site.GetParametersIndexs().GetIndexByID(range->GetFrom(), found));
    }
}

} // namespace

// Builds a site from its "<site>" element: header fields, optional elements, parameters, pages,
// then workflows. The order is that of the text, and the later parts look up what the earlier ones
// stored. Gives null, after discarding what was built, when a required part fails; otherwise the
// caller owns the site, and m_currentSite points to it.
WebSite* Handlers::GetWebSite(const char* text, unsigned long siteIndex)
{
    const char* at = GetTextFromTAGStepByStep("<site>", 6, text);
    if (!at)
    {
        wxLogError("Cannot find Site tag!");
        return nullptr;
    }
    const size_t id = ReadUnsigned(&at);
    const int langId = ReadNumber(&at);
    const int sourceLangId = ReadNumber(&at);
    const wxString name = ReadText(&at);
    const int type = ReadNumber(&at);
    const unsigned long number = ReadUnsigned(&at);
    const int timeZone = ReadNumber(&at);
    const unsigned long currencyId = ReadUnsigned(&at);
    const bool optimisticSearch = ReadFlag(&at);
    const bool secondFlag = ReadFlag(&at);
    // A power that is not a number would silently starve the site: it gets the neutral 1.
    const double power = ReadDecimal(&at, 1.0);
    const int minimumRefreshTime = ReadNumber(&at);
    const wxString proxyCountryIds = ReadText(&at);

    // These three elements are optional. A missing one leaves its default: no resources, no masks,
    // null settings.
    int length = 0;
    wxArrayString resources;
    if (const char* content = GetTextFromTAGStepByStep("ers", &at, length))
        resources = GetResourcesUrls(content, length);
    wxString masks;
    if (const char* content = GetTextFromTAGStepByStep("ocrMasks", &at, length))
        masks = ToText(std::string_view(content, static_cast<size_t>(length)));
    std::unique_ptr<NetworkSettings> settings;
    if (const char* content = GetTextFromTAGStepByStep("ns", &at, length))
        settings.reset(GetNetworkSettings(content));

    // The parameter list is looked for before the site is created, so this return has no site to
    // discard.
    const char* parameter = GetTextFromTAGStepByStep("<ps>", 4, at);
    if (!parameter)
    {
        wxLogError("Cannot find Parameters array for WebSite!");
        return nullptr;
    }
    // From here on a failure has to go through DiscardSite, because members and global pages may
    // already point to the site.
    auto* site = new WebSite(name, static_cast<WebSite::WebSiteType>(type), number, optimisticSearch,
                             new Priority(Priority::PRIORITY_TYPE_NONE, power), settings.release());
    site->SetSecondFlag(secondFlag);
    site->SetSourceLangId(sourceLangId);
    site->SetProxyCountryIDs(proxyCountryIds);
    site->SetMinimumRefreshTime(minimumRefreshTime);
    site->GetAjaxUrls() = resources;
    site->SetTimeZone(timeZone);
    // The masks come before the parameters, whose OCR blocks look them up by name in JoinMasks.
    if (!masks.empty())
        site->GetMainMasksHash().Parse(masks);
    site->SetId(id);
    site->SetLangId(langId);
    site->SetCurrencyId(static_cast<int>(currencyId));
    // The parameter and value readers consult m_currentSite, so it has to be set before the first
    // parameter.
    m_currentSite = site;
    // Done before the parameters too: GetParameter compares against m_globalSite to decide whether
    // to register values.
    if (site->GetType() == WebSite::WEB_SITE_GLOBAL)
        m_globalSite = site;

    // Held as double, so adding many int scores cannot overflow; the cut to int comes at the end.
    double sumMaxScore = 0;
    at = parameter;
    // Each round expects "<p>" exactly at the current place; the loop ends at the first other
    // text, normally "</ps>".
    while (const char* content = GetTextFromTAGStepByStep("<p>", 3, at))
    {
        int used = 0;
        Parameter* read = GetParameter(content, used, site);
        if (!read)
        {
            DiscardSite(site);
            return nullptr;
        }
        // used ends behind "</pvs>"; the 4 bytes are "</p>".
        at = StepOver(content + used, 4);
        // The count before adding is the new parameter's position.
        site->GetParametersIndexs().Add(read->GetId(), site->GetParameters().GetCount());
        site->GetParameters().Add(read);
        if (read->GetModelType() != Parameter::CMT_NONE)
        {
            sumMaxScore += read->GetMaxScore();
            // Leads from model type to parameter id; FindGlobalParameter then needs the index
            // above to get the position.
            site->GetModelTypeIndexs().Add(static_cast<size_t>(read->GetModelType()), read->GetId());
        }
    }
    ResolveParameterRanges(*site);
    // Steps over the 5 bytes of "</ps>".
    at = StepOver(at, 5);

    const char* pages = GetTextFromTAGStepByStep("pgs", &at, length);
    if (!pages)
    {
        wxLogError("Cannot find WebPages array for WebSite!");
        DiscardSite(site);
        return nullptr;
    }
    // The end is fixed from the element's length, so the loop stays inside "pgs" and does not run
    // into the site's workflows.
    const char* const pagesEnd = pages + length;
    for (const char* page = pages; page < pagesEnd;)
    {
        int pageLength = 0;
        const char* content = GetTextFromTAGStepByStep("pg", &page, pageLength);
        if (!content)
            break;
        WebPage* read = GetWebPage(content);
        if (!read)
        {
            DiscardSite(site);
            return nullptr;
        }
        site->GetWebPages().Add(read);
        // Ids are added in the same order as the pages.
        site->GetWebPageIds().Add(read->GetId());
    }

    // The workflows come last because their named values may bind to parameters of this site,
    // which have to be in place by then.
    const char* workflows = GetTextFromTAGStepByStep("wfs", &at, length);
    if (!workflows)
        wxLogError("Cannot find WorkflowsData array for WebSite!");
    if (!workflows || !ReadWorkflows(workflows, length, site->GetWorkflows()))
    {
        DiscardSite(site);
        return nullptr;
    }
    // Stamping needs the finished lists, since the keys are positions in them.
    StampCommands(*site, siteIndex);
    // The sum of whole numbers, each at most INT_MAX, is cut to the site's int.
    site->SetSumMaxScore(static_cast<int>(std::min(sumMaxScore, 2147483647.0)));
    return site;
}

// Adds workflows to a site that already exists, from a shorter text with just ids, pages and
// workflows. Both ids have to match before anything is added. On a later failure the workflows
// added so far stay. Named values bind through m_currentSite, which this method does not set.
bool Handlers::FillWorkflowsForWebSite(WebSite* site, const char* text, unsigned long siteIndex)
{
    if (!site)
    {
        wxLogError("Site is null!");
        return false;
    }
    const char* position = text;
    int length = 0;
    const char* at = GetTextFromTAGStepByStep("site", &position, length);
    if (!at)
    {
        wxLogError("Cannot find Site tag!");
        return false;
    }
    const size_t id = ReadUnsigned(&at);
    const int langId = ReadNumber(&at);
    if (id != site->GetId() || langId != site->GetLangId())
    {
        wxLogError("Error in FillWorkflows for site LangId or Id do not correspond!");
        return false;
    }
    const char* pages = GetTextFromTAGStepByStep("pgs", &at, length);
    if (!pages)
    {
        wxLogError("Cannot find WebPages array for WebSite!");
        return false;
    }
    const char* const pagesEnd = pages + length;
    size_t n = 0;
    // Pages are matched by position, n-th to n-th, and FillWorkflowsForWebPage then checks the id.
    // A text with more pages than the site has is an error; one with fewer is accepted.
    for (const char* page = pages; page < pagesEnd; ++n)
    {
        int pageLength = 0;
        const char* content = GetTextFromTAGStepByStep("pg", &page, pageLength);
        if (!content)
            break;
        if (n >= site->GetWebPages().GetCount())
        {
            wxLogError("Error in FillWorkflows for page Id does not correspond!");
            return false;
        }
        if (!FillWorkflowsForWebPage(site->GetWebPages()[n], content))
            return false;
    }
    const char* workflows = GetTextFromTAGStepByStep("wfs", &at, length);
    if (!workflows)
    {
        wxLogError("Cannot find WorkflowsData array for WebSite!");
        return false;
    }
    // The result is kept until after the stamping, so commands read before a failure get their
    // keys as well.
    const bool read = ReadWorkflows(workflows, length, site->GetWorkflows());
    StampCommands(*site, siteIndex);
    return read;
}

// Adds the workflows of one page once the written id proves to be that of the page.
bool Handlers::FillWorkflowsForWebPage(WebPage* page, const char* text)
{
    const char* at = text;
    // The null test comes first, as the id is compared through the page. Reading the id also moves
    // at on to the workflows.
    if (!page || ReadUnsigned(&at) != page->GetId())
    {
        wxLogError("Error in FillWorkflows for page Id does not correspond!");
        return false;
    }
    int length = 0;
    const char* workflows = GetTextFromTAGStepByStep("wfs", &at, length);
    if (!workflows)
    {
        wxLogError("Cannot find WorkflowsData array for WebPage!");
        return false;
    }
    return ReadWorkflows(workflows, length, page->GetWorkflows());
}

// Splits the element's content into its fields and drops the empty ones; null or empty content
// gives an empty array.
wxArrayString Handlers::GetResourcesUrls(const char* text, int length) const
{
    wxArrayString urls;
    if (!text || length <= 0)
        return urls;
    // The loop runs to a zero byte, which the content inside the larger text does not have at its
    // end; the copy supplies it.
    const std::string content(text, static_cast<size_t>(length));
    for (const char* at = content.c_str(); *at;)
    {
        const std::string_view field = ReadField(&at);
        if (!field.empty())
            urls.Add(ToText(field));
    }
    return urls;
}

// Appends the workflows of a "wfs" content. An empty list, or text that is no further "wf", ends
// the reading with success; a workflow that cannot be read gives false, and those added before it
// stay.
bool Handlers::ReadWorkflows(const char* text, int length, WorkflowsData& workflows)
{
    const char* const end = text + length;
    for (const char* at = text; at < end;)
    {
        int used = 0;
        const char* content = GetTextFromTAGStepByStep("wf", &at, used);
        if (!content)
            return true;
        WorkflowData* read = GetWorkflow(content);
        if (!read)
            return false;
        workflows.Add(read);
    }
    return true;
}

// Undoes the links to a half-built site and deletes it. This is the way out for failures after the
// site was created.
void Handlers::DiscardSite(WebSite* site)
{
    // Global pages keep their child pages in a list; without this step they would hold pointers to
    // deleted pages.
    for (WebPage* page : site->GetWebPages())
        if (WebPage* parent = page->GetGlobalPage())
            parent->GetChildren().Remove(page);
    // Both members are cleared when they point here, so that later lookups see "no site" instead
    // of a deleted one.
    if (m_currentSite == site)
        m_currentSite = nullptr;
    if (m_globalSite == site)
        m_globalSite = nullptr;
    delete site;
}

} // namespace Dravnel::Core
