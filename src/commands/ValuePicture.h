#pragma once

#include <Poco/Net/NameValueCollection.h>
#include <wx/string.h>

namespace Dravnel::Core
{

class OCRBlock;
class ParserScript;
class Session;
class SimpleReader;

/// The pictures a site draws values in (a phone number shown as a picture): each is fetched
/// with the site session's cookies and browser identification, from the page it is on, and
/// read with the masks of an OCR block. A picture the site refuses as in an expired session
/// renews the session and is asked once more, as pages are.
///
/// Threads: one object serves the pictures of one page (or one offer) on one thread; the
/// session is shared with the other workers of its workflow and read and renewed under its
/// locks.
class ValuePicture
{
public:
    /// What became of one picture.
    enum Outcome
    {
        /// Fetched, and symbols read from it.
        READ,
        /// Fetched, but no symbol could be read: the value is empty for good.
        NOTHING_READ,
        /// The site did not give it: the value is empty, the picture may come at a later ask.
        NOT_FETCHED
    };

    /// `session` (may be null: no cookies, no renewal) and `script` (the site's page
    /// procedures, for a renewal) are borrowed. `page` is the address of the page the
    /// pictures are on, sent as the referer and resolving relative picture addresses; empty:
    /// the session's last requested address. `proxyHost` empty: no proxy.
    ValuePicture(Session* session, const wxString& page, const wxString& proxyHost, unsigned short proxyPort,
                 const ParserScript* script);

    /// The picture at `value` (an address as the page gives it) read with the block's masks
    /// and threshold: on READ `text` holds the recognised lines without blanks at their ends,
    /// joined by "," (the separator of an offer's numbers), else it is empty. `address` is
    /// set to the absolute address asked. Failures are logged with the parameter's name; the
    /// temporary file is deleted in every case.
    Outcome Read(const wxString& value, const OCRBlock& block, const wxString& parameterName, wxString& text,
                 wxString& address);

    /// Reads a picture file with the reader's masks (dark pixels are ink, light level 127)
    /// and appends the text; returns the characters read. Needs wx core for the picture
    /// decoders, so it is defined in the commands' picture library; no display.
    static int ReadFile(SimpleReader& reader, const wxString& file, wxString& text, double threshold);

private:
    /// Takes the session as it stands now: a renewal by another worker brings new cookies.
    void TakeSession();
    /// The picture's temporary file, or empty when it did not download; the answer's status
    /// and redirect go to `status` and `location`.
    wxString Fetch(const wxString& address, int& status, std::string& location);

    Session* m_session;           // not owned; may be null
    const ParserScript* m_script; // not owned
    wxString m_proxyHost;
    unsigned short m_proxyPort;
    wxString m_referer;
    wxString m_userAgent;
    wxString m_startUrl;
    unsigned m_renewals = 0;
    Poco::Net::NameValueCollection m_cookies;
};

} // namespace Dravnel::Core
