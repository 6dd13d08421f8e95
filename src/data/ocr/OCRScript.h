#pragma once

namespace Dravnel::Core
{

/// A parsed OCR script, owned by its parameter's parse info.
class OCRScript
{
public:
    OCRScript() = default;
    virtual ~OCRScript() = default;
    OCRScript(const OCRScript&) = delete;
    OCRScript& operator=(const OCRScript&) = delete;
};

} // namespace Dravnel::Core
