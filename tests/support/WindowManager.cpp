#include "support/WindowManager.h"

#include <Poco/Exception.h>
#include <Poco/Process.h>
#include <X11/Xlib.h>
#include <cstdio>
#include <gdk/gdkx.h>
#include <wx/evtloop.h>
#include <wx/time.h>

namespace Dravnel::Test
{

namespace
{

/// The manager of the default screen owns the selection "WM_S<screen>" (ICCCM).
bool ScreenIsManaged()
{
    Display* display = gdk_x11_get_default_xdisplay();
    if (!display)
        return false;
    char name[32];
    snprintf(name, sizeof(name), "WM_S%d", DefaultScreen(display));
    return XGetSelectionOwner(display, XInternAtom(display, name, False)) != None;
}

} // namespace

WindowManager::WindowManager()
{
    try
    {
        m_process = std::make_unique<Poco::ProcessHandle>(
            Poco::Process::launch("openbox", {"--sm-disable"}, nullptr, nullptr, nullptr));
    }
    catch (const Poco::Exception& e)
    {
        fprintf(stderr, "openbox cannot start: %s\n", e.displayText().c_str());
        return;
    }
    // Events are dispatched while waiting, so the program's windows get what the manager
    // sends them as it takes them over.
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    const wxLongLong deadline = wxGetLocalTimeMillis() + 10000;
    while (!(m_running = ScreenIsManaged()) && loop && wxGetLocalTimeMillis() < deadline)
        loop->DispatchTimeout(20);
}

WindowManager::~WindowManager()
{
    if (!m_process)
        return;
    Poco::Process::requestTermination(m_process->id());
    m_process->wait();
}

} // namespace Dravnel::Test
