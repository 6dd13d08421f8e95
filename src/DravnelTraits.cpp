/*
 * Plugs the program's own drawing into the toolkit's renderer hook.
 */
#include "DravnelTraits.h"

#include "ui/controls/Renderer.h"

namespace Dravnel
{

wxRendererNative* DravnelTraits::CreateRenderer() { return new UI::Controls::Renderer(); }

} // namespace Dravnel
