#pragma once

#include <memory>

namespace Poco
{
class ProcessHandle;
}

namespace Dravnel::Test
{

/// A window manager (openbox) on the test's display for as long as the object lives, for
/// what only means something under one: frames that take their part of a window's size,
/// placement, focus. The constructor waits until it manages the screen; the destructor ends
/// it by its process id and waits for it. Main thread.
class WindowManager
{
public:
    WindowManager();
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    /// True once it manages the screen.
    bool IsRunning() const { return m_running; }

private:
    std::unique_ptr<Poco::ProcessHandle> m_process;
    bool m_running = false;
};

} // namespace Dravnel::Test
