/*
 * Connecting and calling both end in false: Call builds the "CALL " command and SendComand drops
 * it, so Phone reports the call as not placed.
 */
#include "phone/Skype.h"

namespace Dravnel
{

Skype* Skype::m_instance = nullptr;

Skype* Skype::GetInstance()
{
    if (!m_instance)
        m_instance = new Skype();
    return m_instance;
}

Skype::~Skype()
{
    if (m_instance == this)
        m_instance = nullptr;
}

bool Skype::Connect() { return false; }

bool Skype::IsConnected() const { return false; }

bool Skype::Call(const wxString& number) { return SendComand("CALL " + number); }

bool Skype::SendComand(const wxString&) { return false; }

} // namespace Dravnel
