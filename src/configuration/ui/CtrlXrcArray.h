#pragma once

#include <wx/dynarray.h>

namespace Dravnel::Configuration
{

class CtrlXrc;

/// Bindings of a page in the order of its merges. Copies share the pointers; an array never
/// deletes its bindings: their owner does.
WX_DEFINE_ARRAY_PTR(CtrlXrc*, CtrlXrcArray);

} // namespace Dravnel::Configuration
