// The program "dravnel": the toolkit creates the application object and runs it.
#include "DravnelApp.h"
#include "data/PrivateFiles.h"

#include <sys/stat.h>
#include <wx/init.h>

wxIMPLEMENT_APP_NO_MAIN(Dravnel::DravnelApp);

int main(int argc, char** argv)
{
    // Everything the program writes is its user's alone, whatever umask it was started with.
    // Set here, before any thread exists: a umask change while threads create files is a race.
    ::umask(Dravnel::Core::PrivateFiles::ProcessUmask);
    const int result = wxEntry(argc, argv);
    // A start ended on request (SIGINT, SIGTERM) or by the user's "Exit" in a start-up
    // dialog is an orderly end, not a failed start.
    return Dravnel::DravnelApp::WasShutDownAsked() || Dravnel::DravnelApp::WasEndedByUser() ? 0 : result;
}
