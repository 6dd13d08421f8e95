#pragma once

#include <wx/string.h>

namespace Dravnel::UI
{

/// Plays a notification sound file without waiting for its end. The desktop's player is the
/// default; tests set one that records what was asked. Main thread only.
class ISoundPlayer
{
public:
    virtual ~ISoundPlayer() = default;

    /// Starts the file; false when it cannot be loaded or played (nothing is reported).
    virtual bool Play(const wxString& path) = 0;
};

/// The desktop's player (the toolkit's sound, asynchronous).
class SoundPlayer : public ISoundPlayer
{
public:
    bool Play(const wxString& path) override;
};

} // namespace Dravnel::UI
