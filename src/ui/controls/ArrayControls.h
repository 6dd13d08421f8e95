#pragma once

#include "data/PointerArray.h"

class wxWindow;

namespace Dravnel::Core
{

/// Controls kept in the order a window made them, for walking them by position (the rate
/// rows of the exchange-rate dialog, the share labels of the site-priority screen). Owns
/// none of them: they belong to their parent window.
class ArrayControls : public PointerArray<wxWindow>
{
};

} // namespace Dravnel::Core
