#pragma once

#include "data/PointerArray.h"

namespace Dravnel::UI::Controls
{

/// The width record kept beside each column of the report-view control; nothing reads it
/// yet, it is kept parallel to the columns.
class wxColWidthInfo
{
public:
    wxColWidthInfo(int width = 0, bool update = false) : maxWidth(width), needsUpdate(update) {}

    int maxWidth;
    bool needsUpdate;
};

/// The width records of a control; the control deletes them.
class ColWidthArray : public Core::PointerArray<wxColWidthInfo>
{
};

} // namespace Dravnel::UI::Controls
