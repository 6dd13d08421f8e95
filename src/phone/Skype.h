#pragma once

#include <wx/string.h>

namespace Dravnel
{

/// The direct link to the Skype program. No such link exists on this platform: the link
/// never connects and places no call. One instance per process, made on first use and
/// forgotten by its destructor; its owner deletes it. Main thread only.
class Skype
{
public:
    static Skype* GetInstance();
    ~Skype();
    Skype(const Skype&) = delete;
    Skype& operator=(const Skype&) = delete;

    /// False: there is nothing to connect to.
    bool Connect();
    bool IsConnected() const;
    /// Sends "CALL " and the number; false, as nothing takes it.
    bool Call(const wxString& number);
    /// False: no command reaches the program.
    bool SendComand(const wxString& command);

private:
    Skype() = default;

    static Skype* m_instance;
};

} // namespace Dravnel
