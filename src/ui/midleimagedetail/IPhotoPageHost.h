#pragma once

namespace Dravnel::UI
{

/// What the photo gallery asks of the offer screen that holds its notebook: the screen
/// implements it, and the gallery finds it among its parent windows. Main thread only.
class IPhotoPageHost
{
public:
    virtual ~IPhotoPageHost() = default;

    /// Redraws the selected row of the offer list, which shows the offer's list picture.
    virtual void RefreshSelectedLine() = 0;
    /// Rebuilds the offer's detail page when the notebook returns to it.
    virtual void SetFlagToUpdateDetail() = 0;
};

} // namespace Dravnel::UI
