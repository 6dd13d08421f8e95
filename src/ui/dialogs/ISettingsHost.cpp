/*
 * Defines the shared pointer behind Get and Set, null at first.
 */
#include "ui/dialogs/ISettingsHost.h"

namespace Dravnel::UI
{

ISettingsHost* ISettingsHost::m_instance = nullptr;

} // namespace Dravnel::UI
