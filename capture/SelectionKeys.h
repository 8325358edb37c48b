#pragma once
// The keys of the rectangle selection: the arrows move the cursor one pixel (ten with
// Shift), during a drag the corner being dragged; Enter or Space marks a corner at the
// cursor, so that a rectangle can be made without the mouse; L brings back the last
// rectangle taken, to be adjusted and taken again.
#include <windows.h>

namespace capture {

enum class TSelectionKeyAction {
    None,
    MoveCursor,  // to `TSelectionKey::cursor`
    MarkCorner,
    RecallLastRegion,
};

struct TSelectionKey {
    TSelectionKeyAction action = TSelectionKeyAction::None;
    POINT cursor{};
};

constexpr int kLargeNudge = 10;

// What `key` does with the cursor at `cursor`; the cursor stays inside `area`.
TSelectionKey SelectionKey(WORD key, bool shift, POINT cursor, const RECT& area);

}  // namespace capture
