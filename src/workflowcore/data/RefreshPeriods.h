#pragma once

#include <cstdint>
#include <wx/arrstr.h>
#include <wx/string.h>

namespace Dravnel::Core
{

/// The one table of refresh periods: a search request stores an index into it (the column
/// "refreshTimePeriod", the setting "DefRefreshTime" of a new request), the scheduler waits
/// the index's seconds after a request's run, and every window that shows a period shows the
/// index's label. Constant data: any thread.
class RefreshPeriods
{
public:
    /// The number of periods; indexes run from 0 to COUNT - 1.
    static constexpr int COUNT = 16;

    /// The index itself when it is in the table, else the nearest end of the table.
    static int Clamp(int index);
    /// The period of an index in the table, in seconds; 0 outside it.
    static int64_t GetSeconds(int index);
    /// The English labels in table order, joined by "," (the text translations are made of).
    static const char* GetLabelsText();
    /// The label of an index in the table, in English; empty outside it.
    static wxString GetLabel(int index);
    /// The labels in table order in the user's language; a position the translation leaves
    /// without a label keeps the English one.
    static wxArrayString GetTranslatedLabels();
};

} // namespace Dravnel::Core
