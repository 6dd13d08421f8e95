#pragma once

#include <functional>
#include <wx/buffer.h>
#include <wx/ipcbase.h>
#include <wx/string.h>

namespace Dravnel::Core
{

class ILoading;

/// One connection of the update program to the update service, topic "IPC UPDATE". Pokes
/// "Text" (the status line), "Progress" (units to move the bar by) and "ShutDown" (end the
/// program); requests "Width" (units left in the bar) and "Version" (the program version).
/// Item names are compared exactly; other pokes are ignored and other requests refused.
/// The handlers keep the toolkit's IPC connection's form; the connection's `UpdateStream`
/// calls them on the main thread. Owned by its `UpdateServer`.
class UpdateConnection
{
public:
    UpdateConnection() = default;
    ~UpdateConnection();
    UpdateConnection(const UpdateConnection&) = delete;
    UpdateConnection& operator=(const UpdateConnection&) = delete;

    /// The progress display the pokes drive; not owned, may be null (pokes are then ignored
    /// and "Width" refused).
    void SetNotify(ILoading* loading) { m_loading = loading; }
    /// What a "ShutDown" poke runs.
    void SetShutDown(std::function<void()> shutDown) { m_shutDown = std::move(shutDown); }
    /// What runs when the update program goes away.
    void SetDisconnected(std::function<void()> disconnected) { m_disconnected = std::move(disconnected); }

    /// The item of the advise loop the client started last; empty when none runs.
    const wxString& GetAdviseItem() const { return m_adviseItem; }

    bool OnExecute(const wxString& topic, const void* data, size_t size, wxIPCFormat format);
    /// The answer stays valid until the next request; `size` gets its length.
    const void* OnRequest(const wxString& topic, const wxString& item, size_t* size, wxIPCFormat format);
    bool OnPoke(const wxString& topic, const wxString& item, const void* data, size_t size, wxIPCFormat format);
    bool OnStartAdvise(const wxString& topic, const wxString& item);
    bool OnStopAdvise(const wxString& topic, const wxString& item);
    /// The client went away: the connection stays for its server to delete.
    bool OnDisconnect();

    /// Poke data as text by its format: UTF-8 (17), UTF-16 little-endian (13), 8-bit text in
    /// the C library's multibyte encoding (1); empty for any other format. A terminating zero
    /// and what follows it are not part of the text.
    static wxString DataText(const void* data, size_t size, wxIPCFormat format);
    /// The number at the start of the text as the C library's integer conversion reads it
    /// (leading blanks and a sign allowed, stops at the first non-digit); 0 without one.
    static int ProgressUnits(const wxString& text);

private:
    wxString m_adviseItem;
    /// The last request's answer, valid until the next request.
    wxCharBuffer m_answer;
    ILoading* m_loading = nullptr; // not owned
    std::function<void()> m_shutDown;
    std::function<void()> m_disconnected;
};

} // namespace Dravnel::Core
