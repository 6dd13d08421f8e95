#pragma once

#include <atomic>

class wxHTTPClient;
class wxMemoryBuffer;

namespace Dravnel::Core
{

class PageRequestParam;

/// What a request's worker thread is handed. Nothing is owned: the buffer and both flags
/// live on the waiting caller's stack, which joins the worker.
struct InputParams
{
    wxHTTPClient* client = nullptr;
    const PageRequestParam* request = nullptr;
    wxMemoryBuffer* answer = nullptr;
    /// Set (release) as the last act of the worker's body; the caller reads answer and result after it
    /// has seen it (acquire).
    std::atomic<bool>* done = nullptr;
    bool* result = nullptr;
};

} // namespace Dravnel::Core
