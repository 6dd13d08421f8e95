// The service's other commands: "getWebProxies", "getCurrencyRates", "getMailTemplate" and
// "sendMail", which keeps each relayed mail as a file for the tests and the demo.
#include "CommandTable.h"
#include "ServiceData.h"
#include "ServiceText.h"

#include <Poco/File.h>
#include <Poco/Net/HTMLForm.h>
#include <Poco/Path.h>
#include <Poco/StringTokenizer.h>
#include <fstream>

namespace Dravnel::ContentService
{

namespace
{

// Closes each proxy field and each rate record, the last one included, so it terminates rather
// than separates.
const char FieldEnd = '\x0B';

// Only the presence of "countries" is checked and its value is not used, so the request cannot
// narrow the list. An empty proxy list still gives a successful answer with an empty "wpxs"
// element.
CommandAnswer Proxies(const Poco::Net::HTMLForm& form, ServiceData& data)
{
    std::lock_guard<std::mutex> guard(data.lock);
    if (!form.has("countries"))
        return {ResponseInvalidData};
    std::string list;
    for (const std::string& record : data.proxies)
    {
        // Empty fields are kept so that the later ones hold their position: "h;;u;p" becomes four
        // terminated fields, the second of them empty.
        std::string fields;
        for (const std::string& field : Poco::StringTokenizer(record, ";", Poco::StringTokenizer::TOK_TRIM))
            fields += field + FieldEnd;
        list += Element("wpx", fields);
    }
    return {ResponseOk + "\n" + Element("wpxs", list)};
}

CommandAnswer CurrencyRates(const Poco::Net::HTMLForm& form, ServiceData& data)
{
    std::lock_guard<std::mutex> guard(data.lock);
    const std::string source = form.get("sourceID", "");
    bool known = false;
    // The id is the text before the first ';', so "7;Bank;x" matches a sourceID of "7". A record
    // without ';' is compared whole, because substr then receives npos.
    for (const std::string& record : data.rateSources)
        known = known || record.substr(0, record.find(';')) == source;
    if (!known)
        return {ResponseInvalidData};
    std::string records;
    for (const std::string& record : data.rates)
        records += record + FieldEnd;
    return {ResponseOk + "\n" + Element("crs", records)};
}

// The subject travels as plain text, while the body is compressed first and then encoded as
// Base64.
CommandAnswer MailTemplate(const Poco::Net::HTMLForm& form, ServiceData& data)
{
    std::lock_guard<std::mutex> guard(data.lock);
    if (!form.has("langID"))
        return {ResponseInvalidData};
    return {ResponseOk + "\n" + Element("subject", data.mailSubject) +
            Element("template", Base64(Compress(data.mailTemplate)))};
}

// The caller must hold data.lock, because the mail counter is advanced here. The first mail is
// "mail-1.txt"; counting restarts with each new ServiceData, so a later run on the same folder
// overwrites the earlier files.
void KeepMail(ServiceData& data, const std::string& to, const std::string& subject, const std::string& title,
              const std::string& text)
{
    if (data.mailFolder.empty())
        return;
    Poco::File(data.mailFolder).createDirectories();
    const std::string name = "mail-" + std::to_string(++data.mailsKept) + ".txt";
    std::ofstream file(Poco::Path(Poco::Path(data.mailFolder).makeDirectory(), name).toString(), std::ios::binary);
    file << "To: " << to << "\nSubject: " << subject << "\nTitle: " << title << "\n\n" << text;
}

/// Relays a mail of an account whose client id and token the service knows; the text
/// comes as Base64 of zlib data.
CommandAnswer SendMail(const Poco::Net::HTMLForm& form, ServiceData& data)
{
    std::lock_guard<std::mutex> guard(data.lock);
    const Account* account = data.FindAccount(form.get("email", ""));
    const std::string token = form.get("dedozizir", "");
    // An account's tokens stay empty until a login and a confirmation fill them, so an empty token
    // is refused before the comparison; otherwise it would match an account that never logged in.
    // The pending token counts too, which lets mail go out before the confirmation arrives.
    if (!account || account->clientId != form.get("clientID", "") || token.empty() ||
        (token != account->confirmedToken && token != account->pendingToken))
        return {ResponseDenied};
    std::string packed, text;
    if (!form.has("msgSubj") || !form.has("msgTitle") || !DecodeBase64(form.get("msgText", ""), packed) ||
        !Inflate(packed, text))
        return {ResponseInvalidData};
    // Comes after the checks, so a refused request leaves no file and uses up no number.
    KeepMail(data, account->email, form.get("msgSubj"), form.get("msgTitle"), text);
    return {ResponseOk};
}

} // namespace

void RegisterInfoCommands(CommandTable& table)
{
    table.Add("getWebProxies", Proxies, false);
    table.Add("getCurrencyRates", CurrencyRates, false);
    table.Add("getMailTemplate", MailTemplate, false);
    table.Add("sendMail", SendMail, false);
}

} // namespace Dravnel::ContentService
