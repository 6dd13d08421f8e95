// The second classifieds site as a program, to look at its pages or try a definition by hand:
//   secondsite [--port N] [--seed N] [--offers N] [--session-pages N] [--long-addresses N]
//              [--refuse-expired-files] [--photo-host]
// Prints its address and serves until it receives SIGINT or SIGTERM.
#include "SecondSite.h"
#include "StopSignals.h"

#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    Dravnel::SecondSite::SecondSite::Options options;
    try
    {
        for (int i = 1; i < argc; ++i)
        {
            const std::string name = argv[i];
            if (name == "--refuse-expired-files")
            {
                options.refuseExpiredFiles = true;
                continue;
            }
            if (name == "--photo-host")
            {
                options.photoHost = true;
                continue;
            }
            if (i + 1 >= argc)
                throw std::invalid_argument(name);
            const std::string value = argv[++i];
            if (name == "--port")
                options.port = static_cast<unsigned short>(std::stoul(value));
            else if (name == "--seed")
                options.seed = std::stoull(value);
            else if (name == "--offers")
                options.offers = std::stoul(value);
            else if (name == "--session-pages")
                options.sessionPages = std::stoul(value);
            else if (name == "--long-addresses")
                options.longAddressEvery = std::stoul(value);
            else
                throw std::invalid_argument(name);
        }
    }
    catch (const std::exception&)
    {
        std::cerr << "usage: secondsite [--port N] [--seed N] [--offers N] [--session-pages N] [--long-addresses N] "
                     "[--refuse-expired-files] [--photo-host]\n";
        return 2;
    }
    Dravnel::StandIn::StopSignals stopSignals;
    Dravnel::SecondSite::SecondSite site;
    std::string error;
    if (!site.Start(options, error))
    {
        std::cerr << "secondsite: " << error << "\n";
        return 1;
    }
    std::cout << "Second classifieds site listening on " << site.Address() << "/" << std::endl;
    stopSignals.Wait();
    site.Stop();
    return 0;
}
