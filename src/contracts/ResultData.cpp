#include "contracts/ResultData.h"

namespace Dravnel::Core
{

ResultData::~ResultData() { m_outputValues.DeleteContents(); }

} // namespace Dravnel::Core
