// The site commands: "getAllSites" lists the site definitions (the global site first),
// "getSite" and "getSiteAdditionalData" send one definition or its additional data to an
// open session whose token the program confirmed.
#include "CommandTable.h"
#include "ServiceData.h"
#include "ServiceText.h"

#include <Poco/Net/HTMLForm.h>
#include <cstdlib>

namespace Dravnel::ContentService
{

namespace
{

const char SiteFieldSeparator = '\x07';

bool KnowsClient(const Poco::Net::HTMLForm& form, const ServiceData& data)
{
    for (const Account& account : data.accounts)
        if (account.clientId == form.get("clientID", "") && account.userId == form.get("userID", ""))
            return true;
    return false;
}

CommandAnswer SiteList(const Poco::Net::HTMLForm& form, ServiceData& data)
{
    std::lock_guard<std::mutex> guard(data.lock);
    if (!form.has("langID"))
        return {ResponseInvalidData};
    if (!KnowsClient(form, data))
        return {ResponseDenied};
    std::string fields;
    for (const SiteEntry& site : data.sites)
    {
        if (!fields.empty())
            fields += SiteFieldSeparator;
        fields += site.groupCaption + SiteFieldSeparator + std::to_string(site.siteId) + SiteFieldSeparator +
                  std::to_string(site.langId) + SiteFieldSeparator + site.siteCaption + SiteFieldSeparator +
                  std::to_string(site.listed);
    }
    return {ResponseOk + "\n" + Element("sites", fields)};
}

/// The site a site request names, for a session whose token was confirmed; an answer
/// token in `refusal` otherwise.
const SiteEntry* RequestedSite(const Poco::Net::HTMLForm& form, ServiceData& data, std::string& refusal)
{
    const Session* session =
        data.FindSession(form.get("session", ""), form.get("clientID", ""), form.get("dedozizir", ""));
    const Account* account = session ? data.FindAccount(session->email) : nullptr;
    if (!account || account->confirmedToken != session->token)
    {
        refusal = ResponseDenied;
        return nullptr;
    }
    const int siteId = std::atoi(form.get("websiteID", "").c_str());
    const int langId = std::atoi(form.get("langID", "").c_str());
    for (const SiteEntry& site : data.sites)
        if (site.siteId == siteId && site.langId == langId)
            return &site;
    refusal = ResponseInvalidData;
    return nullptr;
}

CommandAnswer Site(const Poco::Net::HTMLForm& form, ServiceData& data)
{
    std::lock_guard<std::mutex> guard(data.lock);
    std::string refusal;
    const SiteEntry* site = RequestedSite(form, data, refusal);
    return {site ? ResponseOk + "\n" + site->definition : refusal};
}

CommandAnswer SiteAdditionalData(const Poco::Net::HTMLForm& form, ServiceData& data)
{
    std::lock_guard<std::mutex> guard(data.lock);
    std::string refusal;
    const SiteEntry* site = RequestedSite(form, data, refusal);
    if (!site)
        return {refusal};
    if (!site->additionalData.empty())
        return {ResponseOk + "\n" + site->additionalData};
    // No further workflows: the site's ids and empty page and workflow sets.
    return {ResponseOk + "\n<site>" + std::to_string(site->siteId) + '\x0B' + std::to_string(site->langId) +
            "\x0B<pgs></pgs><wfs></wfs></site>"};
}

} // namespace

void RegisterSiteCommands(CommandTable& table)
{
    table.Add("getAllSites", SiteList, false);
    table.Add("getSite", Site, true);
    table.Add("getSiteAdditionalData", SiteAdditionalData, true);
}

} // namespace Dravnel::ContentService
