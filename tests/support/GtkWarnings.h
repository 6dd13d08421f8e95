#pragma once

#include <atomic>
#include <cstring>
#include <glib.h>
#include <string>
#include <thread>
#include <vector>

namespace Dravnel::Test
{

/// Collects the warnings and criticals of GTK, GDK and GLib written on the main thread while
/// it lives; they still go to the terminal as well.
class GtkWarnings
{
public:
    GtkWarnings() : m_previous(Active().load())
    {
        // GTK writes its warnings ("Negative content height") through GLib's structured log,
        // which handlers set for a domain never see: only the criticals of argument checks
        // reached them. The process's log writer is replaced once (GLib allows no second
        // time) and reports to the collector that lives.
        static const bool installed = (g_log_set_writer_func(&GtkWarnings::Write, nullptr, nullptr), true);
        static_cast<void>(installed);
        Active().store(this);
    }
    ~GtkWarnings() { Active().store(m_previous); }
    GtkWarnings(const GtkWarnings&) = delete;
    GtkWarnings& operator=(const GtkWarnings&) = delete;

    std::vector<std::string> lines;

private:
    /// Read by whichever thread logs.
    static std::atomic<GtkWarnings*>& Active()
    {
        static std::atomic<GtkWarnings*> active{nullptr};
        return active;
    }

    static std::string Field(const GLogField* fields, gsize count, const char* key)
    {
        for (gsize i = 0; i < count; ++i)
            if (std::strcmp(fields[i].key, key) == 0 && fields[i].value)
                return fields[i].length < 0 ? std::string(static_cast<const char*>(fields[i].value))
                                            : std::string(static_cast<const char*>(fields[i].value),
                                                          static_cast<size_t>(fields[i].length));
        return std::string();
    }

    static GLogWriterOutput Write(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data)
    {
        GtkWarnings* active = Active().load();
        if (active && active->m_thread == std::this_thread::get_id() &&
            (level & (G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL)) != 0)
        {
            const std::string domain = Field(fields, count, "GLIB_DOMAIN");
            if (domain == "Gtk" || domain == "Gdk" || domain == "GLib" || domain == "GLib-GObject")
                active->lines.push_back(domain + ": " + Field(fields, count, "MESSAGE"));
        }
        return g_log_writer_default(level, fields, count, data);
    }

    GtkWarnings* m_previous;
    std::thread::id m_thread = std::this_thread::get_id();
};

} // namespace Dravnel::Test
