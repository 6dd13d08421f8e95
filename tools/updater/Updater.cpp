// Stand-in for the external update program, for the tests and the local demo. It does what
// the program needs of the real one while it works: it holds an exclusive lock on its own
// file (the sign that an update is at work), records how it was started in "Updater.args"
// next to itself (its own process id on the first line, then one argument a line,
// starting with its own path) and waits for the program that started it ("-pid=N") to end,
// at most a minute. It replaces nothing.
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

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

    const long parent = std::strtol(Option(argc, argv, "-pid=").c_str(), nullptr, 10);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (IsAlive(parent) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return 0;
}
