#pragma once

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace Dravnel::Core
{

/// libjpeg's error manager for a decoder or encoder of ours: libjpeg ends the process on an
/// error unless its error handler leaves by longjmp, so `Attach` makes every error jump back
/// to `exit`, where the caller (having called setjmp on it) destroys the codec and reports
/// the failure. Its warnings are dropped.
struct JpegErrors
{
    jpeg_error_mgr manager;
    std::jmp_buf exit;

    /// Makes this the error manager of `info`, a decompress or compress struct.
    template <typename Codec> void Attach(Codec& info)
    {
        info.err = jpeg_std_error(&manager);
        manager.error_exit = Fail;
        manager.emit_message = Quiet;
    }

private:
    static void Fail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->exit, 1); }
    static void Quiet(j_common_ptr, int) {}
};

} // namespace Dravnel::Core
