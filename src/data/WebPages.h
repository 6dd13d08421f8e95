#pragma once

#include "data/PointerArray.h"

namespace Dravnel::Core
{

class WebPage;

/// Site pages in the order added; owns nothing (a site deletes its own pages).
class WebPages : public PointerArray<WebPage>
{
};

} // namespace Dravnel::Core
