// Pings a window the way a window manager does (_NET_WM_PING) and prints each answer's round
// trip: how long the program's main loop takes to answer input at that moment.
//   bench_window_ping WINDOW_ID INTERVAL_MS
// Runs until its standard input closes or a line arrives on it. Each answer is printed as
// "SENT_MS ROUND_TRIP_MS" (milliseconds since the start), unanswered pings at the end as
// "SENT_MS -1". A ping is sent every INTERVAL_MS milliseconds, also while earlier ones wait:
// a main loop held for a second answers a run of pings late, each by what remained of it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <poll.h>
#include <unistd.h>

namespace
{

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s WINDOW_ID INTERVAL_MS\n", argv[0]);
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const int interval = std::atoi(argv[2]);
    Display* display = XOpenDisplay(nullptr);
    if (!display)
    {
        std::fprintf(stderr, "bench_window_ping: no display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    // The answers go to the root window, to whoever selects its substructure events.
    XSelectInput(display, root, SubstructureNotifyMask);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    const auto start = Clock::now();
    std::map<long, Clock::time_point> waiting;
    long serial = 1;
    auto next = Clock::now();
    const int connection = ConnectionNumber(display);
    for (;;)
    {
        const auto now = Clock::now();
        if (now >= next)
        {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = protocols;
            event.xclient.format = 32;
            event.xclient.data.l[0] = static_cast<long>(ping);
            // The token: a timestamp as the protocol has it, unique per ping.
            event.xclient.data.l[1] = serial;
            event.xclient.data.l[2] = static_cast<long>(window);
            XSendEvent(display, window, False, NoEventMask, &event);
            XFlush(display);
            waiting[serial++] = now;
            next += std::chrono::milliseconds(interval);
        }
        while (XPending(display) > 0)
        {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != ClientMessage || event.xclient.message_type != protocols ||
                static_cast<Atom>(event.xclient.data.l[0]) != ping)
                continue;
            const auto found = waiting.find(event.xclient.data.l[1]);
            if (found == waiting.end())
                continue;
            std::printf("%.1f %.1f\n", Ms(found->second - start), Ms(Clock::now() - found->second));
            waiting.erase(found);
        }
        std::fflush(stdout);
        pollfd fds[2] = {{connection, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        const int wait = static_cast<int>(std::max<double>(0.0, Ms(next - Clock::now())));
        poll(fds, 2, wait);
        if (fds[1].revents != 0)
            break;
    }
    for (const auto& [token, sent] : waiting)
        std::printf("%.1f -1\n", Ms(sent - start));
    XCloseDisplay(display);
    return 0;
}
