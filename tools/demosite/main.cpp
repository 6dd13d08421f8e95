// The local demo classifieds site as a program, for the local demo:
//   demosite [--port N] [--seed N] [--offers N] [--log FILE] [--charset utf-8|windows-1251] [--no-gzip]
//            [--sitedef FOLDER] [--varied] [--session-pages N] [--add-after N --added N]
//            [--photo-host] [--refuse-expired-files] [--long-addresses N]
// Prints its address and serves until it receives SIGINT or SIGTERM. With --sitedef it first
// writes its site definition for its own address into FOLDER, with the service settings that
// the stand-in content service reads ("contentservice --accounts FOLDER/demosite.accounts").
#include "DemoSite.h"
#include "StopSignals.h"

#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Path.h>
#include <Poco/Process.h>
#include <Poco/String.h>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace
{

void Usage()
{
    std::cerr << "usage: demosite [--port N] [--seed N] [--offers N] [--log FILE] [--charset utf-8|windows-1251] "
                 "[--no-gzip] [--sitedef FOLDER] [--varied] [--session-pages N] [--add-after N --added N] "
                 "[--photo-host] [--refuse-expired-files] [--long-addresses N]\n";
}

/// Runs make_sitedef.py for the site's address and copies the service settings, with the
/// address filled in, next to its output; false with `error` set on failure.
bool WriteSiteDefinition(const std::string& folder, const std::string& address, std::string& error)
{
    const std::string sources = DRAVNEL_DEMOSITE_SITEDEF;
    try
    {
        Poco::File(folder).createDirectories();
        const Poco::Process::Args args = {DRAVNEL_MAKE_SITEDEF, sources + "/demosite.json", folder, "--address",
                                          address};
        const int status = Poco::Process::launch("python3", args).wait();
        if (status != 0)
        {
            error = "make_sitedef.py ended with status " + std::to_string(status);
            return false;
        }
        // The service settings name the site's address too (its rate source's page).
        std::ifstream in(sources + "/demosite.accounts", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string settings = text.str();
        Poco::replaceInPlace(settings, std::string("{address}"), address);
        std::ofstream out(Poco::Path(Poco::Path(folder).makeDirectory(), "demosite.accounts").toString(),
                          std::ios::binary);
        out << settings;
        if (!in || !out.flush())
        {
            error = "can't write the service settings into '" + folder + "'";
            return false;
        }
        return true;
    }
    catch (const Poco::Exception& e)
    {
        error = "can't write the site definition into '" + folder + "': " + e.displayText();
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    Dravnel::DemoSite::DemoSite::Options options;
    std::string sitedef;
    try
    {
        for (int i = 1; i < argc; ++i)
        {
            const std::string name = argv[i];
            if (name == "--no-gzip")
            {
                options.gzip = false;
                continue;
            }
            if (name == "--photo-host")
            {
                options.photoHost = true;
                continue;
            }
            if (name == "--refuse-expired-files")
            {
                options.refuseExpiredFiles = true;
                continue;
            }
            if (name == "--varied")
            {
                options.Vary(static_cast<int64_t>(std::time(nullptr)));
                continue;
            }
            if (i + 1 >= argc)
            {
                Usage();
                return 2;
            }
            const std::string value = argv[++i];
            if (name == "--port")
                options.port = static_cast<unsigned short>(std::stoul(value));
            else if (name == "--seed")
                options.seed = std::stoull(value);
            else if (name == "--offers")
                options.offers = std::stoul(value);
            else if (name == "--log")
                options.requestLog = value;
            else if (name == "--charset")
                options.charset = value;
            else if (name == "--sitedef")
                sitedef = value;
            else if (name == "--session-pages")
                options.sessionPages = std::stoul(value);
            else if (name == "--add-after")
                options.addAfterCatalogPages = std::stoul(value);
            else if (name == "--added")
                options.addedOffers = std::stoul(value);
            else if (name == "--long-addresses")
                options.longAddressEvery = std::stoul(value);
            else
            {
                Usage();
                return 2;
            }
        }
    }
    catch (const std::exception&)
    {
        Usage();
        return 2;
    }

    Dravnel::StandIn::StopSignals stopSignals;

    Dravnel::DemoSite::DemoSite site;
    std::string error;
    if (!site.Start(options, error))
    {
        std::cerr << "demosite: " << error << "\n";
        return 1;
    }
    if (!sitedef.empty() && !WriteSiteDefinition(sitedef, site.Address(), error))
    {
        std::cerr << "demosite: " << error << "\n";
        return 1;
    }
    std::cout << "Demo classifieds site listening on " << site.Address() << "/" << std::endl;
    stopSignals.Wait();
    site.Stop();
    return 0;
}
