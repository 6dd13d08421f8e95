/*
 * Defines the shared host pointer, which stays null until Set runs.
 */
#include "ui/contactdetail/IContactDetailHost.h"

namespace Dravnel::UI
{

IContactDetailHost* IContactDetailHost::m_instance = nullptr;

} // namespace Dravnel::UI
