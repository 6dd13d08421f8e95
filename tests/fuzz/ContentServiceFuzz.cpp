// Drives the content-service client's readers of answers with arbitrary bytes: the
// client's requests are answered by the input instead of the network, so that every
// command reads it as it would read the service's answer.
#include "FuzzSupport.h"
#include "configuration/Settings.h"
#include "configuration/SettingsFile.h"
#include "configuration/UserConfig.h"
#include "core/authentication/DravnelAuthentication.h"
#include "core/authentication/UserMessage.h"
#include "data/ExchangeRateInfo.h"
#include "data/Proxies.h"
#include "data/ProxyData.h"
#include "data/metrics/Metrics.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace Dravnel::Core;

namespace
{

/// A client whose every request gets the same answer.
class AnsweredClient : public DravnelAuthentication
{
public:
    explicit AnsweredClient(const std::string& answer)
        : DravnelAuthentication("first-credential", "second-credential", "https://127.0.0.1:9/api.aspx",
                                "dealer@example.test"),
          m_answer(answer)
    {
        SetBusyWait(0);
    }
    using Authentication::GetPageFromInet;
    using DravnelAuthentication::SetVector;

    bool GetPageFromInet(const PageRequestParam&, wxMemoryBuffer& answer) override
    {
        answer.SetDataLen(0);
        answer.AppendData(m_answer.data(), m_answer.size());
        return true;
    }
    bool GetPageFromInet(const PageRequestParam&, wxString& answer) override
    {
        answer = wxString::FromUTF8(m_answer.data(), m_answer.size());
        return true;
    }

private:
    const std::string& m_answer;
};

void Ask(AnsweredClient& client, uint8_t command)
{
    switch (command % 7)
    {
    case 0:
    {
        // With a vector the login also unwraps the site-cache key.
        if (command & 8)
            client.SetVector(std::vector<unsigned char>(16, 0x5A));
        int adv = 0;
        client.AuthenticateAdvert(&adv, command & 16);
        break;
    }
    case 1:
    {
        std::unique_ptr<UserMessage> message;
        client.GetLastProgVersion(&message);
        break;
    }
    case 2:
        client.GetCurrencyRates("1");
        break;
    case 3:
    {
        wxString subject, body;
        client.GetTemplates(subject, body);
        break;
    }
    case 4:
    {
        Proxies proxies;
        client.FillWebProxies("DE,AT", &proxies);
        for (size_t i = 0; i < proxies.GetCount(); ++i)
            delete proxies[i];
        break;
    }
    case 5:
        client.SendMail("subject", "title", "text");
        break;
    default:
        client.GetAndMergeSitesFromServer();
        break;
    }
}

void Answer(const Dravnel::Test::FuzzInput& input)
{
    Dravnel::Configuration::SettingsFile::CompleteFromDefault(Dravnel::Configuration::Settings::GetInstance());
    {
        AnsweredClient client(input.text);
        Ask(client, input.selector);
    }
    // What the answers filled in goes with the input.
    Dravnel::Configuration::UserConfig::Free();
    delete Dravnel::Configuration::Settings::GetInstance();
    ExchangeRateInfo::Free();
    delete Metrics::GetInstance();
}

} // namespace

const Dravnel::Test::FuzzTarget& Dravnel::Test::GetFuzzTarget()
{
    static const FuzzTarget target{Dravnel::Test::UseTemporaryHome, {Answer}};
    return target;
}
