#pragma once

#include <glib.h>
#include <string>
#include <utility>
#include <vector>

namespace Dravnel::Test
{

/// Collects the warnings and criticals of GTK, GDK and GLib while it lives (main thread).
class GtkWarnings
{
public:
    GtkWarnings()
    {
        for (const char* domain : {"Gtk", "Gdk", "GLib", "GLib-GObject"})
            m_handlers.emplace_back(
                domain,
                g_log_set_handler(domain, static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL),
                                  &GtkWarnings::Handle, this));
    }
    ~GtkWarnings()
    {
        for (const auto& [domain, id] : m_handlers)
            g_log_remove_handler(domain, id);
    }
    GtkWarnings(const GtkWarnings&) = delete;
    GtkWarnings& operator=(const GtkWarnings&) = delete;

    std::vector<std::string> lines;

private:
    static void Handle(const gchar* domain, GLogLevelFlags, const gchar* message, gpointer self)
    {
        static_cast<GtkWarnings*>(self)->lines.push_back(std::string(domain ? domain : "") + ": " + message);
    }
    std::vector<std::pair<const char*, guint>> m_handlers;
};

} // namespace Dravnel::Test
