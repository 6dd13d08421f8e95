#pragma once

#include "data/PointerArray.h"
#include "ui/controls/ButtonInformation.h"

namespace Dravnel::UI::Controls
{

/// The picture buttons of a list's rows, in hit-test order. Deletes nothing: the list
/// that fills it deletes the records.
class ButtonInformationArray : public Core::PointerArray<ButtonInformation>
{
};

} // namespace Dravnel::UI::Controls
