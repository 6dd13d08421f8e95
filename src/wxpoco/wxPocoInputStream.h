#pragma once

#include <istream>
#include <wx/stream.h>

/// Makes a standard input stream (an HTTP response body, as a rule) readable as a wx
/// input stream. Reads go straight to the wrapped stream, without wx's buffering.
/// The wrapped stream is not owned and must outlive the adapter.
class wxPocoInputStream : public wxInputStream
{
public:
    explicit wxPocoInputStream(std::istream& stream);
    /// Clears the wrapped stream's error state so that it can be used again.
    ~wxPocoInputStream() override;
    wxPocoInputStream(const wxPocoInputStream&) = delete;
    wxPocoInputStream& operator=(const wxPocoInputStream&) = delete;

    char Peek() override;
    /// Reads up to `size` bytes; fewer come only at the end of the data or on an error.
    wxInputStream& Read(void* buffer, size_t size) override;
    size_t LastRead() const override;
    bool CanRead() const override;
    bool Eof() const override;
    /// A response body cannot seek: the standard stream's failure value comes back.
    wxFileOffset SeekI(wxFileOffset pos, wxSeekMode mode = wxFromStart) override;
    wxFileOffset TellI() const override;

protected:
    wxFileOffset OnSysSeek(wxFileOffset seek, wxSeekMode mode) override;
    wxFileOffset OnSysTell() const override;
    size_t OnSysRead(void* buffer, size_t size) override;

private:
    std::istream& m_stream; // not owned
    size_t m_lastRead = 0;
};
