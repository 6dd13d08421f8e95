#include "data/ocr/OCRScript.h"

namespace Dravnel::Core
{

void OCRScript::AddBlock(const wxString& name, std::unique_ptr<OCRBlock> block)
{
    m_names.Add(name);
    m_blocks.push_back(std::move(block));
}

OCRBlock* OCRScript::GetFirstBlock() const { return m_blocks.empty() ? nullptr : m_blocks.front().get(); }

OCRBlock* OCRScript::GetBlock(const wxString& name) const
{
    const int position = m_names.Index(name, true);
    return position == wxNOT_FOUND ? nullptr : m_blocks[position].get();
}

} // namespace Dravnel::Core
