// Drives the readers of the OCR texts of a site definition with arbitrary bytes: the mask
// sets, a single set's masks (which must write back and read again to the same text) and
// the OCR script.
#include "FuzzSupport.h"
#include "data/ocr/MainMasksHash.h"
#include "data/ocr/OCRScript.h"
#include "data/ocr/OCRScriptHandler.h"
#include "data/ocr/SimpleOCRMaskArray.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace Dravnel::Core;

namespace
{

void ReadMaskSets(const wxString& text)
{
    MainMasksHash sets;
    sets.Parse(text);
    // The map does not own its arrays; the site that holds it deletes them.
    for (auto& set : sets)
        delete set.second;
}

void ReadMasks(const wxString& text)
{
    SimpleOCRMaskArray masks;
    masks.Parse(text);
    const wxString written = masks.ToString();
    SimpleOCRMaskArray again;
    again.Parse(written);
    if (again.ToString() != written)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Dravnel::Test::InitFuzzTarget();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Dravnel::Test::FuzzInput input;
    if (!Dravnel::Test::SplitFuzzInput(data, size, input))
        return 0;
    const wxString text = wxString::FromUTF8(input.text.data(), input.text.size());
    switch (input.selector % 3)
    {
    case 0:
        ReadMaskSets(text);
        break;
    case 1:
        ReadMasks(text);
        break;
    default:
    {
        const std::unique_ptr<OCRScript> script(OCRScriptHandler::GetScript(text));
        break;
    }
    }
    return 0;
}
