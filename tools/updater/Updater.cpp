// Stand-in for the external update program, for the tests and the local demo. It does what
// the program needs of the real one while it works: it holds an exclusive lock on its own
// file (the sign that an update is at work), records how it was started in "Updater.args"
// next to itself (its own process id on the first line, then one argument a line,
// starting with its own path) and waits for the program that started it ("-pid=N") to end,
// at most a minute. It replaces nothing.
//
// While the program waits, the stand-in reports to the program's update service as the real
// update program does: it connects to 127.0.0.1 at the port in DRAVNEL_UPDATE_PORT (4242 when
// unset), topic "IPC UPDATE", a blank and the one-time key the program put in
// DRAVNEL_UPDATE_KEY (the service refuses any other topic), pokes "Text" and "Progress" ("12"), requests "Width",
// "width" and "Version", and writes what it was answered into "Updater.ipc" next to itself, one
// "<item>=<answer>" line each ("<item> refused" for a refusal). Then it pokes "ShutDown", or
// only disconnects when DRAVNEL_UPDATER_END is "disconnect".
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <string>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <wx/init.h>
#include <wx/sckipc.h>

namespace
{

std::string OwnPath()
{
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

std::string Option(int argc, char** argv, const std::string& prefix)
{
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).rfind(prefix, 0) == 0)
            return std::string(argv[i]).substr(prefix.size());
    return std::string();
}

std::string Environment(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

/// One request's line for the record.
std::string Answer(wxConnectionBase& connection, const char* item)
{
    size_t size = 0;
    const void* data = connection.Request(item, &size, wxIPC_TEXT);
    if (!data)
        return std::string(item) + " refused";
    const char* text = static_cast<const char*>(data);
    return std::string(item) + "=" + std::string(text, ::strnlen(text, size));
}

/// Talks to the program's update service; false when it cannot be reached.
bool Report(const std::string& record)
{
    wxInitializer toolkit;
    if (!toolkit.IsOk())
        return false;
    wxTCPClient client;
    const std::string topic = "IPC UPDATE " + Environment("DRAVNEL_UPDATE_KEY", "");
    std::unique_ptr<wxConnectionBase> connection(
        client.MakeConnection("127.0.0.1", Environment("DRAVNEL_UPDATE_PORT", "4242"), topic));
    if (!connection)
    {
        std::fprintf(stderr, "Updater: the program's update service does not answer\n");
        return false;
    }
    connection->Poke("Text", "Installing the update...");
    connection->Poke("Progress", "12");
    std::ofstream out(record + ".part");
    out << Answer(*connection, "Width") << '\n';
    out << Answer(*connection, "width") << '\n';
    out << Answer(*connection, "Version") << '\n';
    if (!out.flush())
        return false;
    out.close();
    std::rename((record + ".part").c_str(), record.c_str());
    if (Environment("DRAVNEL_UPDATER_END", "shutdown") != "disconnect")
        connection->Poke("ShutDown", "");
    connection->Disconnect();
    return true;
}

bool IsAlive(long pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

} // namespace

int main(int argc, char** argv)
{
    const std::string self = OwnPath();
    // Kept open (and locked) until the process ends.
    const int lock = ::open(self.c_str(), O_RDONLY | O_CLOEXEC);
    if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0)
    {
        std::fprintf(stderr, "Updater: cannot lock %s\n", self.c_str());
        return 1;
    }

    // Written under another name and renamed, so a reader never sees half a record.
    const std::string folder = self.substr(0, self.rfind('/') + 1);
    const std::string record = folder + "Updater.args";
    {
        std::ofstream out(record + ".part");
        out << ::getpid() << '\n';
        for (int i = 0; i < argc; ++i)
            out << argv[i] << '\n';
        if (!out.flush())
            return 1;
    }
    if (std::rename((record + ".part").c_str(), record.c_str()) != 0)
        return 1;

    Report(folder + "Updater.ipc");

    const long parent = std::strtol(Option(argc, argv, "-pid=").c_str(), nullptr, 10);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (IsAlive(parent) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return 0;
}
