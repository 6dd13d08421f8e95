#pragma once

class wxTopLevelWindow;

namespace Dravnel::UI
{

/// The widths of the frame a window manager puts around a top-level window, asked of the
/// manager before the window is first shown. wxGTK learns them only once a window with a frame
/// is on the screen: until then it takes a size asked for the whole window as the size of its
/// inside, and the first window of the process opens larger than asked and shrinks a moment
/// later (moved elsewhere by the manager where the larger window did not fit the screen).
/// Main thread only.
class FrameExtents
{
public:
    struct Widths
    {
        int left = 0;
        int right = 0;
        int top = 0;
        int bottom = 0;
    };

    /// Realises the window when it is not yet (it stays hidden), asks the window manager for the
    /// frame it will give it ("_NET_REQUEST_FRAME_EXTENTS") and waits for the answer on the
    /// window ("_NET_FRAME_EXTENTS") for at most `milliseconds`. False, with `widths` left
    /// alone, off X11, without a window manager that takes the request, or without its answer
    /// in time.
    static bool Ask(wxTopLevelWindow* window, int milliseconds, Widths& widths);
};

} // namespace Dravnel::UI
