// The program "dravnel": the toolkit creates the application object and runs it.
#include "DravnelApp.h"

#include <wx/init.h>

wxIMPLEMENT_APP_NO_MAIN(Dravnel::DravnelApp);

int main(int argc, char** argv)
{
    const int result = wxEntry(argc, argv);
    // A start ended on request (SIGINT, SIGTERM) is an orderly end, not a failed start.
    return Dravnel::DravnelApp::WasShutDownAsked() ? 0 : result;
}
