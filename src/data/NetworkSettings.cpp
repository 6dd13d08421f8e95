/*
 * Sets up the connection settings and holds the code that deletes the formatter, because
 * unique_ptr needs the complete UrlFormatter type there and the header only declares it.
 */
#include "data/NetworkSettings.h"

#include "data/UrlFormatter.h"

namespace Dravnel::Core
{

NetworkSettings::NetworkSettings() : NetworkSettings("POST", "HTTP/1.1", 10) {}

NetworkSettings::NetworkSettings(const wxString& httpMethod, const wxString& httpVersion, int timeout)
    : m_httpMethod(httpMethod), m_httpVersion(httpVersion), m_timeout(timeout)
{
}

NetworkSettings::~NetworkSettings() = default;

void NetworkSettings::SetFormater(UrlFormatter* formatter) { m_formatter.reset(formatter); }

} // namespace Dravnel::Core
