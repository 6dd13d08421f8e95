/*
 * Passes reads and position queries on to a standard stream and translates its state into wx's
 * terms. `Read` records the count and the error state after each call, and these are what
 * `LastRead` and the wx filters see. The `OnSys` hooks return 0 because the public methods
 * overridden here do not go through them.
 */
#include "wxpoco/wxPocoInputStream.h"

wxPocoInputStream::wxPocoInputStream(std::istream& stream) : m_stream(stream) {}

wxPocoInputStream::~wxPocoInputStream() { m_stream.clear(); }

char wxPocoInputStream::Peek()
{
    // Kept as `int_type` so that a 0xFF byte is not taken for the end; the end itself comes back
    // as 0, just like a NUL byte.
    const std::istream::int_type next = m_stream.peek();
    return next == std::istream::traits_type::eof() ? 0 : static_cast<char>(next);
}

wxInputStream& wxPocoInputStream::Read(void* buffer, size_t size)
{
    m_stream.read(static_cast<char*>(buffer), static_cast<std::streamsize>(size));
    m_lastRead = static_cast<size_t>(m_stream.gcount());
    // wx filters over this stream (zlib, the std stream bridge) look at the error state.
    m_lastcount = m_lastRead;
    // A short read sets the fail bit even at a normal end, so the end-of-file bit decides.
    if (m_lastRead < size)
        m_lasterror = m_stream.eof() ? wxSTREAM_EOF : wxSTREAM_READ_ERROR;
    else
        m_lasterror = wxSTREAM_NO_ERROR;
    return *this;
}

size_t wxPocoInputStream::LastRead() const { return m_lastRead; }

bool wxPocoInputStream::CanRead() const { return m_stream.good(); }

bool wxPocoInputStream::Eof() const { return m_stream.eof(); }

wxFileOffset wxPocoInputStream::SeekI(wxFileOffset pos, wxSeekMode mode)
{
    std::ios_base::seekdir direction = std::ios_base::beg;
    if (mode == wxFromCurrent)
        direction = std::ios_base::cur;
    else if (mode == wxFromEnd)
        direction = std::ios_base::end;
    m_stream.seekg(static_cast<std::streamoff>(pos), direction);
    return static_cast<wxFileOffset>(m_stream.tellg());
}

wxFileOffset wxPocoInputStream::TellI() const { return static_cast<wxFileOffset>(m_stream.tellg()); }

wxFileOffset wxPocoInputStream::OnSysSeek(wxFileOffset, wxSeekMode) { return 0; }

wxFileOffset wxPocoInputStream::OnSysTell() const { return 0; }

size_t wxPocoInputStream::OnSysRead(void*, size_t) { return 0; }
