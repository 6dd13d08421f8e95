/*
 * Frees the offers and output values still held when a result is destroyed.
 */
#include "contracts/ResultData.h"

#include "data/CatalogItem.h"

namespace Dravnel::Core
{

ResultData::~ResultData()
{
    for (CatalogItem* item : m_outputData)
        delete item;
    m_outputData.Clear();
    m_outputValues.DeleteContents();
}

} // namespace Dravnel::Core
