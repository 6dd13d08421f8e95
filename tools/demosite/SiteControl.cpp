/*
 * Turns URL-encoded control requests into calls on the running demo site and words the answer.
 * Control gathers the fields of query and body in one form, and the path then picks what to do;
 * fault requests go on to ControlFault, which builds a Fault from the fields. Fields are checked
 * before the site is called, so a refused request changes nothing. No request state is kept here:
 * settings, faults, offers and the request log all belong to the DemoSite passed in.
 */
#include "SiteControl.h"

#include <Poco/Exception.h>
#include <Poco/Net/HTMLForm.h>
#include <Poco/NumberParser.h>
#include <map>

namespace Dravnel::DemoSite
{

namespace
{

ControlAnswer Refuse(const std::string& reason) { return {false, reason + "\n"}; }

const ControlAnswer Ok{true, "OK\n"};

/// Reads an optional integer field; false when it is there but not a number.
bool IntField(const Poco::Net::HTMLForm& form, const std::string& name, int& value)
{
    // A missing field counts as success and leaves `value` alone, so the caller's initial value
    // serves as the default: without "count" the fault keeps its own count, while "count=abc"
    // makes the request fail.
    return !form.has(name) || Poco::NumberParser::tryParse(form.get(name), value);
}

ControlAnswer ControlFault(DemoSite& site, const Poco::Net::HTMLForm& form)
{
    // Starts with the defaults of Fault; the optional number fields overwrite them only when they
    // are sent.
    Fault fault;
    const std::string prefix = form.get("prefix", "");
    // The empty test comes first, so that prefix[0] is read only when there is a character.
    if (prefix.empty() || prefix[0] != '/')
        return Refuse("the prefix '" + prefix + "' does not start with '/'");
    if (!FaultKindOf(form.get("kind", ""), fault.kind))
        return Refuse("unknown fault kind '" + form.get("kind", "") + "'");
    // Read as an int and converted afterwards, because hugeBytes is a size_t and IntField fills an
    // int. Zero, a negative number or a missing field keeps the default of hugeBytes.
    int bytes = 0;
    if (!IntField(form, "count", fault.count) || !IntField(form, "delay", fault.delayMs) ||
        !IntField(form, "status", fault.status) || !IntField(form, "bytes", bytes))
        return Refuse("a number field is not a number in '" + form.get("count", "") + "', '" + form.get("delay", "") +
                      "', '" + form.get("status", "") + "' or '" + form.get("bytes", "") + "'");
    if (bytes > 0)
        fault.hugeBytes = static_cast<size_t>(bytes);
    fault.location = form.get("location", "");
    // Just the exact text "1" switches this on; "true" or "yes" counts as off.
    fault.absolute = form.get("absolute", "") == "1";
    fault.proxyName = form.get("proxy", "");
    fault.charset = form.get("charset", "");
    // Any mode but "add", a misspelt one included, takes the SetFault branch.
    if (form.get("mode", "set") == "add")
        site.AddFault(prefix, fault);
    else
        site.SetFault(prefix, fault);
    return Ok;
}

} // namespace

// Looks the name up in a table built on the first call; C++ makes that initialisation safe between
// threads, and afterwards the table is only read. The match is exact and case-sensitive, so a
// missing kind, which arrives as an empty name, is refused. `kind` is written only on success. A
// new kind needs an entry here to be reachable by a control request.
bool FaultKindOf(const std::string& name, FaultKind& kind)
{
    static const std::map<std::string, FaultKind> kinds = {{"slow", FaultKind::Slow},
                                                           {"redirect", FaultKind::Redirect},
                                                           {"forbidden", FaultKind::Forbidden},
                                                           {"notfound", FaultKind::NotFound},
                                                           {"servererror", FaultKind::ServerError},
                                                           {"empty", FaultKind::EmptyBody},
                                                           {"truncatedgzip", FaultKind::TruncatedGzip},
                                                           {"bigpage", FaultKind::BigPage},
                                                           {"repeatedopenings", FaultKind::RepeatedOpenings},
                                                           {"wrongcharset", FaultKind::WrongCharset},
                                                           {"huge", FaultKind::HugePage},
                                                           {"drop", FaultKind::Drop},
                                                           {"straybytes", FaultKind::StrayBytes},
                                                           {"undefinedbyte", FaultKind::UndefinedByte},
                                                           {"latin1text", FaultKind::Latin1Text},
                                                           {"hostiletext", FaultKind::HostileText},
                                                           {"windows1252text", FaultKind::Windows1252Text}};
    const auto found = kinds.find(name);
    if (found == kinds.end())
        return false;
    kind = found->second;
    return true;
}

ControlAnswer Control(DemoSite& site, const std::string& path, const std::string& query, const std::string& body)
{
    // Both sources fill the same form, so a field may come in the address or in the body.
    Poco::Net::HTMLForm form;
    try
    {
        form.read(query);
        if (!body.empty())
            form.read(body);
    }
    catch (const Poco::Exception& e)
    {
        return Refuse("unreadable parameters '" + query + "': " + e.displayText());
    }
    if (path == "/control/fault")
        return ControlFault(site, form);
    if (path == "/control/clear")
    {
        site.ClearFaults();
        return Ok;
    }
    if (path == "/control/gzip")
    {
        // Without "on" the setting is switched on; any value other than "1" switches it off.
        // "refuse" below works the same way.
        site.SetGzip(form.get("on", "1") == "1");
        return Ok;
    }
    if (path == "/control/expiredfiles")
    {
        site.SetRefuseExpiredFiles(form.get("refuse", "1") == "1");
        return Ok;
    }
    if (path == "/control/longaddresses")
    {
        int every = 0;
        // Negative numbers are refused before the cast, since -1 as a size_t would become a huge
        // count. A missing field passes 0.
        if (!IntField(form, "every", every) || every < 0)
            return Refuse("bad number of offers '" + form.get("every", "") + "'");
        site.SetLongAddressEvery(static_cast<size_t>(every));
        return Ok;
    }
    if (path == "/control/offers")
    {
        int add = 0;
        if (!IntField(form, "add", add) || add < 0)
            return Refuse("bad number of offers '" + form.get("add", "") + "'");
        site.AddOffers(static_cast<size_t>(add));
        // The count is taken after the addition. A request without "add" passes 0 and so serves to
        // ask for the count.
        return {true, std::to_string(site.OfferCount()) + "\n"};
    }
    if (path == "/control/requests")
    {
        // One line per logged request; with an empty log the answer is an empty text that still
        // counts as ok.
        std::string text;
        for (const LoggedRequest& request : site.Requests())
            text += LogLine(request) + "\n";
        return {true, text};
    }
    // Paths are compared whole, so "/control/gzip/" with a trailing slash ends here too.
    return Refuse("unknown control address '" + path + "'");
}

} // namespace Dravnel::DemoSite
