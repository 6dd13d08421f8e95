#pragma once

#include "core/authentication/InputParams.h"

#include <wx/thread.h>

namespace Dravnel::Core
{

class Authentication;

/// Runs one request of the content service on a detached thread of its own; deletes itself
/// when its body returns, and its destructor sets the caller's done flag.
class PageFromInetThread : public wxThread
{
public:
    /// `owner` (not owned) puts the headers on the client.
    PageFromInetThread(Authentication* owner, const InputParams& params);
    ~PageFromInetThread() override;

protected:
    ExitCode Entry() override;

private:
    Authentication* m_owner;
    InputParams m_params;
};

} // namespace Dravnel::Core
