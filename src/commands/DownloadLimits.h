#pragma once

#include <cstddef>
#include <stdexcept>

namespace Dravnel::Core::DownloadLimits
{

/// Tries of one download: redirects and empty answers count, a third one ends it.
constexpr int MaxTries = 3;
/// Time-outs and I/O errors repeated per download.
constexpr int MaxExceptionRepeats = 2;
/// The pause before an empty answer or an I/O error is tried again.
constexpr unsigned long RetryPauseMs = 200;
/// Bodies are read in blocks of this size.
constexpr size_t BodyBlockSize = 8192;
/// The offer's progress bit for processing left unfinished by a failed download.
constexpr int ProgressUnfinished = 16;
/// Bytes of a detail page, inflated, that an offer's page may have: a few hundred kilobytes
/// are usual. A larger page is refused before it is decoded and its offer given up.
constexpr size_t MaxDetailPageBytes = size_t(4) << 20;

/// Why a body could not be taken; the download fails with the text in its worker result.
class BodyError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace Dravnel::Core::DownloadLimits
