/*
 * Holds the one shared host pointer, null until Set is called.
 */
#include "ui/messagedetail/IOfferViewsHost.h"

namespace Dravnel::UI
{

IOfferViewsHost* IOfferViewsHost::m_instance = nullptr;

} // namespace Dravnel::UI
