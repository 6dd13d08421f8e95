/*
 * Answers false to every request to connect or dial, so Phone reports a call over this link as not
 * placed.
 */
#include "phone/Phoner.h"

namespace Dravnel
{

Phoner* Phoner::m_instance = nullptr;

Phoner* Phoner::GetInstance()
{
    if (!m_instance)
        m_instance = new Phoner();
    return m_instance;
}

Phoner::~Phoner()
{
    if (m_instance == this)
        m_instance = nullptr;
}

bool Phoner::Connect() { return false; }

bool Phoner::IsConnected() const { return false; }

bool Phoner::Call(const wxString&) { return false; }

} // namespace Dravnel
