// The content-service commands besides the session and the site definitions: proxy list,
// version check, exchange rates, mail template and relayed mail.
#include "contracts/ProgramVersion.h"
#include "core/authentication/DravnelAuthentication.h"
#include "core/authentication/ProtocolConstants.h"
#include "core/authentication/UserMessage.h"
#include "core/handlers/Handlers.h"
#include "data/ExchangeRateInfo.h"
#include "data/Rate.h"
#include "data/metrics/Metrics.h"

#include <cstdlib>
#include <locale>
#include <memory>
#include <sstream>
#include <string>
#include <wx/arrstr.h>
#include <wx/base64.h>
#include <wx/log.h>
#include <zlib.h>

namespace Dravnel::Core
{

namespace
{

constexpr size_t AnswerOffset = 20;
constexpr size_t DigestLength = 64;
// The three ids are consecutive, and ReadRates tests a currency against the first and the last
// only. An id added outside 800 to 802 would be skipped there until that test is widened.
constexpr int DollarId = 800;
constexpr int EuroId = 801;
constexpr int RoubleId = 802;
const wxChar RateRecordSeparator = wxChar(0x0B);

/// A decimal with a point, whatever the user's locale.
bool ReadRate(const wxString& text, double& rate)
{
    // The classic locale must be set before the number is read. "0.92" then gives 0.92 even where
    // the user's decimal sign is a comma, while "0,92" stops at the comma and gives 0.
    std::istringstream in(std::string(text.utf8_str()));
    in.imbue(std::locale::classic());
    in >> rate;
    // Reading up to the end of the text sets the end-of-file state, which is no error here, so
    // only fail() is tested. An empty text does fail.
    return !in.fail();
}

/// The pairs of a `<crs>` value, one US dollar worth `rate` units of each currency.
/// Records that name no currency of the table, or carry no rate, are left out.
std::unique_ptr<Rate> ReadRates(const wxString& value)
{
    auto rates = std::make_unique<Rate>(DollarId);
    // The last argument switches off wxSplit's escape character, which is a backslash by default,
    // so a backslash in a record stays an ordinary character.
    for (const wxString& record : wxSplit(value, RateRecordSeparator, wxT('\0')))
    {
        if (record.empty())
            continue;
        const int currency = std::atoi(record.BeforeFirst(';').utf8_str());
        double rate = 0;
        // "801;0.9" passes and becomes a pair of currency 801 and rate 0.9; "810;90" is out of
        // range and "801;" has no number, so both are skipped. A rate of 0 passes, which is why
        // GetCurrencyRates guards its divisions.
        if (!record.Contains(";") || currency < DollarId || currency > RoubleId ||
            !ReadRate(record.AfterFirst(';'), rate))
        {
            wxLogWarning("Exchange rate record '%s' is skipped.", record);
            continue;
        }
        rates->GetPairs().Add(new RateCurrencyPair(currency, rate));
    }
    return rates;
}

bool IsHexDigest(const wxString& text)
{
    if (text.length() != DigestLength)
        return false;
    for (const wxUniChar c : text)
        if (!wxIsxdigit(c))
            return false;
    return true;
}

/// zlib stream of the bytes at the default level, then Base64 without line breaks.
wxString CompressToBase64(const wxScopedCharBuffer& bytes)
{
    // compressBound gives the worst-case size, so the output cannot run out of room. compress2
    // then lowers size to the bytes really written, and only those are encoded, not the whole of
    // packed. Even an empty input gives a few bytes of stream, so an empty return means that the
    // compression failed.
    uLongf size = compressBound(static_cast<uLong>(bytes.length()));
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                  static_cast<uLong>(bytes.length()), Z_DEFAULT_COMPRESSION) != Z_OK)
        return wxString();
    return wxBase64Encode(packed.data(), size);
}

} // namespace

bool DravnelAuthentication::FillWebProxies(const wxString& countries, Proxies* proxies)
{
    PageRequestParam request(m_url, wxString(), tcsResponseOk, wxString());
    request.AddParam(tcsParamCmd, "getWebProxies");
    request.AddParam("countries", countries);
    wxString answer;
    // The answer is read through the text overload, as plain UTF-8, unlike the logout and
    // confirmation answers, which have to be inflated first.
    if (!GetPageFromInet(request, answer) || !answer.Contains(tcsResponseOk))
        return false;
    // If a character cannot be expressed in the C library's encoding, the conversion yields an
    // empty buffer, which the length test below turns down.
    const wxScopedCharBuffer bytes = answer.mb_str(wxConvLibc);
    if (bytes.length() < AnswerOffset)
    {
        wxLogError("The proxy list answer is too short (%zu bytes).", bytes.length());
        return false;
    }
    // Only the pointer is passed on, without a length, so the test for the least length has to
    // come first. The buffer lives until this method returns.
    Handlers().FillProxies(bytes.data(), proxies);
    return true;
}

bool DravnelAuthentication::GetLastProgVersion(std::unique_ptr<UserMessage>* message)
{
    PageRequestParam request(m_url, wxString(), tcsResponseOk, wxString());
    request.AddParam(tcsParamCmd, tcsCMDVersion);
    request.AddParam("clientVer", programVersion);
    request.AddParam("langID", ServerLanguage());
    wxString answer;
    if (!GetPageFromInet(request, answer) || !answer.Contains(tcsResponseOk))
        return false;

    // One scratch string serves every element. A failed fetch leaves the previous element's text
    // in it, so it may be read only after a fetch has returned true.
    wxString value;
    if (FetchSignValue(answer, "umsg", value) && message)
        *message = GetUserMessage(value);
    if (FetchSignValue(answer, "vec", value))
    {
        // Strict decoding gives no bytes for a text that is not Base64.
        const wxMemoryBuffer bytes = wxBase64Decode(value, wxBase64DecodeMode_Strict);
        if (bytes.IsEmpty())
            wxLogError("Can't decode vector");
        else
        {
            const auto* data = static_cast<const unsigned char*>(bytes.GetData());
            m_vector.insert(m_vector.end(), data, data + bytes.GetDataLen());
        }
    }
    // A value of 0 or one that is no number switches the counters off, and any other number
    // switches them on. Without the element the switch stays as it was.
    if (FetchSignValue(answer, "isUpdateInfo", value))
        Metrics::GetInstance()->SetEnabled(std::strtol(value.utf8_str(), nullptr, 10) != 0);
    // The digest of the update package lets the update download refuse a package that is
    // not the one the service announced.
    if (FetchSignValue(answer, "updateSha256", value))
    {
        // Kept in lower case, so the digest has one form whichever case the service sent. A
        // malformed one leaves the earlier digest in place and does not change the method's
        // result.
        if (IsHexDigest(value))
            m_updateDigest = value.Lower();
        else
            wxLogError("The update package digest of the version answer is malformed.");
    }
    return true;
}

bool DravnelAuthentication::GetCurrencyRates(const wxString& sourceId)
{
    PageRequestParam request(m_url, wxString(), tcsResponseOk, wxString());
    request.AddParam(tcsParamCmd, "getCurrencyRates");
    request.AddParam("sourceID", sourceId);
    wxString answer;
    if (!GetPageFromInet(request, answer) || !answer.Contains(tcsResponseOk))
        return false;
    wxString value;
    // An answer without rates still counts as success and leaves the table untouched.
    if (!FetchSignValue(answer, "crs", value))
        return true;

    const std::unique_ptr<Rate> rates = ReadRates(value);
    ExchangeRateInfo* table = ExchangeRateInfo::GetInstance();
    double euro = 0;
    double rouble = 0;
    for (size_t i = 0; i < rates->GetPairs().GetCount(); ++i)
    {
        // Each pair fills both directions: a rate of 0.8 is stored as 0.8 from the dollar and 1 /
        // 0.8 = 1.25 back to it. For a rate of 0 the way back is left out, as it would divide by
        // zero.
        const RateCurrencyPair& pair = *rates->GetPairs()[i];
        table->SetRate(DollarId, pair.GetCurrency(), pair.GetRate());
        if (pair.GetRate() != 0)
            table->SetRate(pair.GetCurrency(), DollarId, 1 / pair.GetRate());
        if (pair.GetCurrency() == EuroId)
            euro = pair.GetRate();
        else if (pair.GetCurrency() == RoubleId)
            rouble = pair.GetRate();
    }
    // The cross rate of the euro and the rouble, when both came and can be divided.
    if (euro != 0 && rouble != 0)
    {
        // Both rates are per dollar, so their quotient drops the dollar: with euro 0.8 and rouble
        // 80, one euro is 100 roubles and one rouble 0.01 euro. If a currency came twice, its last
        // record counts here.
        const double euroInRoubles = rouble / euro;
        table->SetRate(EuroId, RoubleId, euroInRoubles);
        table->SetRate(RoubleId, EuroId, 1 / euroInRoubles);
    }
    return true;
}

bool DravnelAuthentication::GetTemplates(wxString& subject, wxString& body)
{
    PageRequestParam request(m_url, wxString(), tcsResponseOk, wxString());
    request.AddParam(tcsParamCmd, "getMailTemplate");
    request.AddParam("langID", ServerLanguage());
    wxString answer;
    if (!GetPageFromInet(request, answer) || !answer.Contains(tcsResponseOk))
        return false;
    wxString value;
    if (!FetchSignValue(answer, "subject", value))
        return false;
    // Written before the body is known, so a false result can leave the subject already replaced;
    // the caller should use neither text then.
    subject = value;
    if (!FetchSignValue(answer, "template", value))
        return false;
    // Unlike the subject, the body arrives as Base64 over a zlib stream of UTF-8 text. Text that
    // is not valid Base64 decodes to no bytes and ends in false.
    return DecodeCompressed(wxBase64Decode(value, wxBase64DecodeMode_Strict), body);
}

int DravnelAuthentication::SendMail(const wxString& subject, const wxString& title, const wxString& text)
{
    PageRequestParam request(m_url, wxString(), tcsResponseOk, wxString());
    request.AddParam(tcsParamCmd, "sendMail");
    // The account is named by client id, e-mail address and session token; no session id goes with
    // this request.
    request.AddParam("clientID", m_clientId);
    request.AddParam(tcsParamEMail, m_email);
    request.AddParam("langID", ServerLanguage());
    request.AddParam(tcsParamDedozizir, m_token);
    // Every field is form-encoded whole, so that "&", "=" and "+" in the subject, the title
    // or the Base64 text arrive as they were written.
    request.SetPost("msgSubj=" + PageRequestParam::EncodeFormField(subject) +
                    "&msgTitle=" + PageRequestParam::EncodeFormField(title) +
                    "&msgText=" + PageRequestParam::EncodeFormField(CompressToBase64(text.utf8_str())));
    wxString answer;
    if (!GetPageFromInet(request, answer))
    {
        wxLogError("Can't send mail - problem with connection");
        return -10;
    }
    // The tokens are tested in this order and the first one found decides the code. An answer with
    // none of them ends in 0 without a log entry.
    if (answer.Contains(tcsResponseOk))
        return 1;
    if (answer.Contains(tcsResponseDenied))
    {
        wxLogError("Can't send mail - access denied");
        return -7;
    }
    if (answer.Contains(tcsResponseInvalidData))
    {
        wxLogError("Can't send mail - invalid data");
        return -6;
    }
    return 0;
}

} // namespace Dravnel::Core
