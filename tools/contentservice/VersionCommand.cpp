// "getVersion": the site-cache vector, whether the service wants the usage report and,
// for a program older than the service's version, a message about the newer version with
// the SHA-256 digest of the update package that the service serves at "/mac_update.zip".
#include "CommandTable.h"
#include "ServiceData.h"
#include "ServiceText.h"

#include <Poco/DigestEngine.h>
#include <Poco/Net/HTMLForm.h>
#include <Poco/SHA2Engine.h>

namespace Dravnel::ContentService
{

namespace
{

std::string Sha256Hex(const std::string& bytes)
{
    Poco::SHA2Engine engine(Poco::SHA2Engine::SHA_256);
    engine.update(bytes);
    return Poco::DigestEngine::digestToHex(engine.digest());
}

CommandAnswer Version(const Poco::Net::HTMLForm& form, ServiceData& data)
{
    std::lock_guard<std::mutex> guard(data.lock);
    std::string answer = ResponseOk + "\n" +
                         Element("vec", Base64(std::string(data.vector.begin(), data.vector.end()))) +
                         Element("isUpdateInfo", data.wantsUsageReport ? "1" : "0");
    if (!data.version.empty() && form.get("clientVer", "") != data.version)
    {
        answer += Element("umsg", Element("tid", "1") + Element("head", "New version") +
                                      Element("msg", "Version " + data.version + " is available.") +
                                      Element("arg", data.version));
        if (!data.package.empty())
            answer += Element("updateSha256", Sha256Hex(data.package));
    }
    return {answer};
}

} // namespace

void RegisterVersionCommand(CommandTable& table) { table.Add("getVersion", Version, false); }

} // namespace Dravnel::ContentService
