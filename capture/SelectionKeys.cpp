/*
 * Turns one key of the rectangle selection into an action and, for the arrows, a new cursor
 * position.
 */
#include "capture/SelectionKeys.h"

#include <algorithm>

namespace capture {

TSelectionKey SelectionKey(WORD key, bool shift, POINT cursor, const RECT& area) {
    const int step = shift ? kLargeNudge : 1;
    POINT to = cursor;
    switch (key) {
        case VK_LEFT: to.x -= step; break;
        case VK_RIGHT: to.x += step; break;
        case VK_UP: to.y -= step; break;
        case VK_DOWN: to.y += step; break;
        case VK_RETURN:
        case VK_SPACE: return {TSelectionKeyAction::MarkCorner, cursor};
        case 'L': return {TSelectionKeyAction::RecallLastRegion, cursor};
        default: return {};
    }
    // Where the mouse can go: the area's pixels.
    to.x = std::clamp(to.x, area.left, area.right - 1);
    to.y = std::clamp(to.y, area.top, area.bottom - 1);
    return {TSelectionKeyAction::MoveCursor, to};
}

}  // namespace capture
