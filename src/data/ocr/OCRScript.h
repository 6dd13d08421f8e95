#pragma once

#include "data/ocr/OCRBlock.h"

#include <memory>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

namespace Dravnel::Core
{

using OCRBlockArray = std::vector<std::unique_ptr<OCRBlock>>;

/// A parsed OCR script: named blocks in the order they were accepted. Owned by its
/// parameter's parse info; only the first block is used for reading.
class OCRScript
{
public:
    OCRScript() = default;
    OCRScript(const OCRScript&) = delete;
    OCRScript& operator=(const OCRScript&) = delete;

    /// Takes ownership of the block.
    void AddBlock(const wxString& name, std::unique_ptr<OCRBlock> block);
    /// The first accepted block, or null when the script has none.
    OCRBlock* GetFirstBlock() const;
    /// The block of that name (exact comparison), or null.
    OCRBlock* GetBlock(const wxString& name) const;
    /// Names and blocks in accepted order; entry n of one belongs to entry n of the other.
    const wxArrayString& GetBlockNames() const { return m_names; }
    const OCRBlockArray& GetBlocks() const { return m_blocks; }

private:
    wxArrayString m_names;
    OCRBlockArray m_blocks; // parallel to m_names
};

} // namespace Dravnel::Core
