#include "ui/messagedetail/DescriptionTranslation.h"

#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "wxpoco/wxHTTPClient.h"

#include <Poco/Timespan.h>
#include <Poco/URI.h>
#include <string>
#include <wx/intl.h>

namespace Dravnel::UI
{

const int DescriptionTranslation::TIMEOUT_SECONDS = 8;
wxString DescriptionTranslation::s_installationServer;

wxString DescriptionTranslation::GetISOLangByServerLangId(int language)
{
    switch (language)
    {
    case 0:
        return "ru";
    case 3:
        return "de";
    default:
        return "en";
    }
}

wxString DescriptionTranslation::MakeUrl(const wxString& server, const wxString& source, const wxString& target)
{
    wxString base = server;
    while (base.EndsWith("/"))
        base.RemoveLast();
    return base + "/translate_a/t?client=te&v=1.0&ie=UTF-8&oe=UTF-8&sl=" + source + "&tl=" + target + "&tc=1";
}

wxString DescriptionTranslation::MakeForm(const wxString& text)
{
    // A "+" would arrive as a blank, "=" and "#" would cut the value: all four are
    // reserved in a form value, not only the pair separator.
    std::string encoded;
    Poco::URI::encode(std::string(text.utf8_str()), "&+=#", encoded);
    return "q=" + wxString::FromAscii(encoded.c_str());
}

bool DescriptionTranslation::ReadAnswer(const wxString& answer, wxString& text, wxString& reason)
{
    if (answer.length() < 2 || !answer.StartsWith("\"") || !answer.EndsWith("\""))
    {
        reason = answer.empty() ? wxString("the service gave no answer")
                                : wxString::Format("the answer '%s' is no quoted text", answer.Left(200));
        return false;
    }
    // One pass from left to right: replacing one escape after the other would take the
    // backslash an escaped backslash leaves for the start of the next escape (an escaped
    // backslash followed by "r\\n" is the text backslash, "r", backslash, "n", not a line
    // break).
    const wxString quoted = answer.Mid(1, answer.length() - 2);
    wxString read;
    read.reserve(quoted.length());
    for (size_t i = 0; i < quoted.length(); ++i)
    {
        const wxUniChar c = quoted[i];
        if (c == '\\' && i + 1 < quoted.length() && (quoted[i + 1] == '\\' || quoted[i + 1] == '"'))
        {
            read += quoted[++i];
            continue;
        }
        if (c == '\\' && quoted.compare(i, 4, "\\r\\n") == 0)
        {
            read += "\r\n";
            i += 3;
            continue;
        }
        read += c;
    }
    if (read.empty())
    {
        reason = "the service answered an empty text";
        return false;
    }
    text = read;
    return true;
}

wxString DescriptionTranslation::GetServer()
{
    Configuration::FieldInfo* field = Configuration::Settings::GetInstance()->GetField("Core", "TranslateServer");
    if (field && field->GetValue().GetType() == "string" && !field->GetValue().GetString().empty())
        return field->GetValue().GetString();
    return s_installationServer;
}

void DescriptionTranslation::SetInstallationServer(const wxString& server) { s_installationServer = server; }

bool DescriptionTranslation::Translate(const wxString& text, int sourceLanguage, int targetLanguage,
                                       wxString& translated, wxString& reason)
{
    const wxString server = GetServer();
    if (server.empty())
    {
        reason = "no translation service is set (installation value TranslateServer, setting Core.TranslateServer)";
        return false;
    }
    const wxString url =
        MakeUrl(server, GetISOLangByServerLangId(sourceLanguage), GetISOLangByServerLangId(targetLanguage));
    const wxString answer = wxHTTPClient::GetAjax(url, MakeForm(text), Poco::Timespan(TIMEOUT_SECONDS, 0));
    if (!ReadAnswer(answer, translated, reason))
    {
        reason = "'" + url + "': " + reason;
        return false;
    }
    return true;
}

} // namespace Dravnel::UI
