#pragma once

#include "data/PointerArray.h"
#include "ui/navigate/ITreeBitmap.h"

namespace Dravnel::UI::Controls
{

/// The icon interfaces of the navigator's panes, one per pane in the order the panes were
/// added (null for a pane without icons). Borrowed.
class IconsIntefaces : public Core::PointerArray<ITreeBitmap>
{
};

} // namespace Dravnel::UI::Controls
