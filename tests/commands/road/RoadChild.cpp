// The road in a process of its own, for the tests that kill it:
//   road_child <site address> <folder> <photos 0|1> [<definition source> <site file>]
// runs the search request once into the folder's database and ends; prints "started" when
// the engine runs and "finished" after the run. Without a definition it runs the demo site's.

#include "Road.h"
#include "support/BuildFolder.h"
#include "workflowcore/Manager.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

namespace
{

class ChildApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

} // namespace

wxIMPLEMENT_APP_NO_MAIN(ChildApp);

int main(int argc, char** argv)
{
    if ((argc != 4 && argc != 6) || !Dravnel::Test::EnterBuildFolder())
        return 2;
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
        return 2;
    wxInitAllImageHandlers();
    // Logged lines go to a file in the folder, never to a log window.
    const std::string logFile = std::string(argv[2]) + "/child.log";
    FILE* log = std::fopen(logFile.c_str(), "w");
    delete wxLog::SetActiveTarget(new wxLogStderr(log));

    Dravnel::Test::Road::Options options;
    options.address = argv[1];
    options.folder = wxString::FromUTF8(argv[2]);
    options.photos = std::string(argv[3]) == "1";
    if (argc == 6)
    {
        options.definition = argv[4];
        options.siteFile = argv[5];
    }
    int result = 0;
    {
        Dravnel::Test::Road road(options);
        std::string error;
        if (!road.Prepare(error) || !road.Start())
        {
            std::cerr << "road_child: " << error << std::endl;
            result = 1;
        }
        else
        {
            std::cout << "started" << std::endl;
            while (road.Scheduler()->GetFinishedRuns() < 1)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            road.Stop();
            std::cout << "finished" << std::endl;
        }
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    if (log)
        std::fclose(log);
    return result;
}
