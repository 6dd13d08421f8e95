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

wxString Text(const Dravnel::Test::FuzzInput& input)
{
    return wxString::FromUTF8(input.text.data(), input.text.size());
}

void ReadMaskSets(const Dravnel::Test::FuzzInput& input)
{
    const wxString text = Text(input);
    MainMasksHash sets;
    sets.Parse(text);
    // The map does not own its arrays; the site that holds it deletes them.
    for (auto& set : sets)
        delete set.second;
}

void ReadMasks(const Dravnel::Test::FuzzInput& input)
{
    const wxString text = Text(input);
    SimpleOCRMaskArray masks;
    masks.Parse(text);
    const wxString written = masks.ToString();
    SimpleOCRMaskArray again;
    again.Parse(written);
    if (again.ToString() != written)
        std::abort();
}

void ReadScript(const Dravnel::Test::FuzzInput& input)
{
    const std::unique_ptr<OCRScript> script(OCRScriptHandler::GetScript(Text(input)));
}

} // namespace

const Dravnel::Test::FuzzTarget& Dravnel::Test::GetFuzzTarget()
{
    static const FuzzTarget target{nullptr, {ReadMaskSets, ReadMasks, ReadScript}};
    return target;
}
