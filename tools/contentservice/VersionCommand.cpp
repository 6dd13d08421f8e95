// "getVersion": the site-cache vector and whether the service wants the usage report.
#include "CommandTable.h"
#include "ServiceData.h"
#include "ServiceText.h"

#include <Poco/Net/HTMLForm.h>

namespace Dravnel::ContentService
{

namespace
{

CommandAnswer Version(const Poco::Net::HTMLForm&, ServiceData& data)
{
    std::lock_guard<std::mutex> guard(data.lock);
    return {ResponseOk + "\n" + Element("vec", Base64(std::string(data.vector.begin(), data.vector.end()))) +
            Element("isUpdateInfo", data.wantsUsageReport ? "1" : "0")};
}

} // namespace

void RegisterVersionCommand(CommandTable& table) { table.Add("getVersion", Version, false); }

} // namespace Dravnel::ContentService
