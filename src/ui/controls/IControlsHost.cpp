/*
 * Holds the single host pointer, null until Set is called.
 */
#include "ui/controls/IControlsHost.h"

namespace Dravnel::UI::Controls
{

IControlsHost* IControlsHost::m_instance = nullptr;

} // namespace Dravnel::UI::Controls
