// The local demo classifieds site as a program, for the local demo:
//   demosite [--port N] [--seed N] [--offers N] [--log FILE] [--charset utf-8|windows-1251] [--no-gzip]
// Prints its address and serves until it receives SIGINT or SIGTERM.
#include "DemoSite.h"

#include <csignal>
#include <iostream>
#include <pthread.h>
#include <string>

namespace
{

void Usage()
{
    std::cerr << "usage: demosite [--port N] [--seed N] [--offers N] [--log FILE] [--charset utf-8|windows-1251] "
                 "[--no-gzip]\n";
}

} // namespace

int main(int argc, char** argv)
{
    Dravnel::DemoSite::DemoSite::Options options;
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

    // Block the stop signals before the server's threads start, so that only sigwait
    // below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    Dravnel::DemoSite::DemoSite site;
    std::string error;
    if (!site.Start(options, error))
    {
        std::cerr << "demosite: " << error << "\n";
        return 1;
    }
    std::cout << "Demo classifieds site listening on " << site.Address() << "/" << std::endl;
    int received = 0;
    sigwait(&stopSignals, &received);
    site.Stop();
    return 0;
}
