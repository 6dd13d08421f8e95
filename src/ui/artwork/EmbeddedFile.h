#pragma once

#include <cstddef>

namespace Dravnel::UI
{

/// One picture source compiled into the program: its path below rc/img/embedded and
/// its bytes (not NUL-terminated).
struct EmbeddedFile
{
    const char* path;
    const unsigned char* data;
    size_t size;
};

/// Every embedded file, sorted by path; made by the build from rc/img/embedded.
extern const EmbeddedFile g_embeddedFiles[];
extern const size_t g_embeddedFileCount;

} // namespace Dravnel::UI
