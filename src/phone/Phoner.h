#pragma once

#include <wx/string.h>

namespace Dravnel
{

/// The direct link to the Phoner program. No such link exists on this platform: the link
/// never connects and places no call. One instance per process, made on first use and
/// forgotten by its destructor; its owner deletes it. Main thread only.
class Phoner
{
public:
    static Phoner* GetInstance();
    ~Phoner();
    Phoner(const Phoner&) = delete;
    Phoner& operator=(const Phoner&) = delete;

    /// False: there is nothing to connect to.
    bool Connect();
    bool IsConnected() const;
    /// False: nothing is dialled.
    bool Call(const wxString& number);

private:
    Phoner() = default;

    static Phoner* m_instance;
};

} // namespace Dravnel
