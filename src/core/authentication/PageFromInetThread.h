#pragma once

#include "core/authentication/InputParams.h"

#include <wx/thread.h>

namespace Dravnel::Core
{

class Authentication;

/// Runs one request of the content service on a joinable thread of its own, which the
/// waiting caller owns and joins; the body sets the caller's done flag as its last act.
class PageFromInetThread : public wxThread
{
public:
    /// `owner` (not owned) puts the headers on the client.
    PageFromInetThread(Authentication* owner, const InputParams& params);

protected:
    ExitCode Entry() override;

private:
    Authentication* m_owner;
    InputParams m_params;
};

} // namespace Dravnel::Core
