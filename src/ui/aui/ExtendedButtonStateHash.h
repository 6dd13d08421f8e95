#pragma once

#include <map>

namespace Dravnel::UI
{

/// The caption buttons that a screen may show in the central pane's caption, in the order
/// they stand there.
enum ExtendedButtonId
{
    ID_EXT_DELETE = 204,
    ID_EXT_RESTORE = 205,
    ID_EXT_SEPARATOR1 = 206,
    ID_EXT_COMPARE = 207,
    ID_EXT_PRINT = 208,
    ID_EXT_SEPARATOR2 = 209,
    ID_EXT_FILTER = 210,
    ID_EXT_SEARCH = 211,
    ID_EXT_CLOSE = 212
};

/// State bits of a caption button: 8, 16 and 32 are the toolkit's pane-button states.
enum ExtendedButtonState
{
    EXT_BUTTON_ENABLED = 0,
    /// Dimmed and not clickable; a separator is drawn only in this state.
    EXT_BUTTON_DISABLED = 8,
    /// No slot and no picture; hidden only when the state is exactly this.
    EXT_BUTTON_HIDDEN = 16,
    /// The screen's filter or search panel is open.
    EXT_BUTTON_CHECKED = 32,
    /// A filter or search is in effect.
    EXT_BUTTON_APPLIED = 64
};

/// Caption-button id to state bits, as a screen reports them. Ordered, so that walking it
/// yields the ids in the order of the caption; reading a missing id inserts it with 0.
using ExtendedButtonStateHash = std::map<int, int>;

/// Whether the id is one of the two caption separators (4-pixel slots, never clicked).
inline bool IsExtendedSeparator(int id) { return id == ID_EXT_SEPARATOR1 || id == ID_EXT_SEPARATOR2; }

} // namespace Dravnel::UI
