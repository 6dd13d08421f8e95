// The local stand-in content service as a program, for the local demo:
//   contentservice [--port N] [--accounts FILE] [--log FILE] [--mail FOLDER] [--cert FILE --key FILE]
// Serves until it receives SIGINT or SIGTERM.
#include "ContentService.h"
#include "StopSignals.h"

#include <cstring>
#include <iostream>
#include <string>

namespace
{

void Usage()
{
    std::cerr
        << "usage: contentservice [--port N] [--accounts FILE] [--log FILE] [--mail FOLDER] [--cert FILE --key FILE]\n";
}

} // namespace

int main(int argc, char** argv)
{
    // The build's paths for the accounts, certificate and key stand in first, so an option on the
    // command line replaces its default and the program also runs with no argument.
    Dravnel::ContentService::ContentService::Options options;
    options.accountsFile = DRAVNEL_CONTENTSERVICE_ACCOUNTS;
    options.certificateFile = DRAVNEL_CONTENTSERVICE_CERT;
    options.keyFile = DRAVNEL_CONTENTSERVICE_KEY;
    for (int i = 1; i < argc; ++i)
    {
        const std::string name = argv[i];
        // Options come as pairs of a name and a value: a name at the very end has nothing to pair
        // with and ends the program with status 2, as an unknown name does.
        if (i + 1 >= argc)
        {
            Usage();
            return 2;
        }
        const std::string value = argv[++i];
        if (name == "--port")
            options.port = static_cast<unsigned short>(std::stoul(value));
        else if (name == "--accounts")
            options.accountsFile = value;
        else if (name == "--log")
            options.requestLog = value;
        else if (name == "--mail")
            options.mailFolder = value;
        else if (name == "--cert")
            options.certificateFile = value;
        else if (name == "--key")
            options.keyFile = value;
        else
        {
            Usage();
            return 2;
        }
    }

    Dravnel::StandIn::StopSignals stopSignals;

    Dravnel::ContentService::ContentService service;
    std::string error;
    // A start that fails ends with status 1 and the reason on the error stream.
    if (!service.Start(options, error))
    {
        std::cerr << "contentservice: " << error << "\n";
        return 1;
    }
    // std::endl also flushes, so a script that reads this output through a pipe gets the address
    // before the program blocks in the wait below.
    std::cout << "Content service listening on " << service.Url() << std::endl;
    stopSignals.Wait();
    service.Stop();
    return 0;
}
