#pragma once

#include <wx/string.h>

namespace Dravnel::UI
{

/// The machine translation of a seller's description: the request to the translation
/// service and the reading of its answer. The service's scheme and host are the setting
/// Core.TranslateServer when it is not empty, else the installation value "TranslateServer";
/// the path, query and answer form are the service's own. Main
/// thread (the request blocks it for at most `TIMEOUT_SECONDS`).
class DescriptionTranslation
{
public:
    DescriptionTranslation() = delete;

    static const int TIMEOUT_SECONDS;

    /// The two-letter code of a content-service language number: 0 "ru", 3 "de", any
    /// other "en".
    static wxString GetISOLangByServerLangId(int language);
    /// The address of a request from one language into another below the server (scheme
    /// and host, with no trailing slash needed).
    static wxString MakeUrl(const wxString& server, const wxString& source, const wxString& target);
    /// The form body: "q=" and the text in UTF-8, percent-encoded with the form's reserved
    /// characters "&", "+", "=" and "#" encoded too.
    static wxString MakeForm(const wxString& text);
    /// Reads an answer of the form of one quoted string with backslash escapes (\\, \" and
    /// \r\n). False, with the reason, when it is not such a string or holds no text.
    static bool ReadAnswer(const wxString& answer, wxString& text, wxString& reason);
    /// Translates the text; false, with the reason, when no server is set, the service did
    /// not answer or its answer is unusable.
    static bool Translate(const wxString& text, int sourceLanguage, int targetLanguage, wxString& translated,
                          wxString& reason);
    /// The server: the setting, else the installation's; empty when neither is set.
    static wxString GetServer();
    /// The installation's server (scheme, host and port), given by the application at start.
    static void SetInstallationServer(const wxString& server);

private:
    static wxString s_installationServer;
};

} // namespace Dravnel::UI
