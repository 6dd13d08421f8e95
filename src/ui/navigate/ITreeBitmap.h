#pragma once

class wxBitmap;

namespace Dravnel::UI
{

/// What every navigator page gives the navigator for its caption. The page owns the
/// bitmaps; the navigator borrows the pointers while it paints.
class ITreeBitmap
{
public:
    /// The caption icon while the page is open.
    virtual wxBitmap* GetActiveIcon() = 0;
    /// The caption icon while the page is closed.
    virtual wxBitmap* GetIcon() = 0;

protected:
    ~ITreeBitmap() = default;
};

} // namespace Dravnel::UI
