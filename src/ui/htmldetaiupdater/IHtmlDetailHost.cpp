/*
 * Defines the shared host pointer, null until Set is called.
 */
#include "ui/htmldetaiupdater/IHtmlDetailHost.h"

namespace Dravnel::UI
{

IHtmlDetailHost* IHtmlDetailHost::m_instance = nullptr;

} // namespace Dravnel::UI
