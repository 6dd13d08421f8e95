#pragma once

namespace Dravnel::UI
{

/// What the offer list asks of the offer screen that holds it: the screen passes printing
/// and comparing on to the navigator tree that placed it and has the tree recount its
/// offers. The view finds it as its parent window; without such a parent these requests
/// go nowhere. Main thread only.
class IMessagesScreen
{
public:
    virtual ~IMessagesScreen() = default;

    /// Prints the selected offers.
    virtual void DoPrint() = 0;
    /// Compares the first two selected offers.
    virtual void DoCompare() = 0;
    /// Refreshes the navigator's counters of read and unread offers.
    virtual void UpdateStatistic() = 0;
};

} // namespace Dravnel::UI
