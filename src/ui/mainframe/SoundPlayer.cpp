#include "ui/mainframe/ISoundPlayer.h"

#include <wx/filename.h>
#include <wx/sound.h>

namespace Dravnel::UI
{

bool SoundPlayer::Play(const wxString& path)
{
    // A missing file is the user's choice of no sound, not a fault.
    if (path.empty() || !wxFileName::FileExists(path))
        return false;
    wxSound sound;
    if (!sound.Create(path) || !sound.IsOk())
        return false;
    return sound.Play(wxSOUND_ASYNC);
}

} // namespace Dravnel::UI
