#pragma once

// A log target for benchmarks whose figures the program's log lines would distort.

#include <wx/log.h>

namespace Dravnel::Bench
{

/// Drops every log record. Lines logged on worker threads wait in a buffer until the main
/// thread flushes it, as the program's idle time does; without flushing they would pile up
/// in memory for the whole run and distort the memory figures.
class DiscardLog : public wxLog
{
protected:
    void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override {}
};

} // namespace Dravnel::Bench
