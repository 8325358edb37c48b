#pragma once
// The windows on the screen when it was frozen, as rectangles: what a click on the frozen
// image takes. Read once, when the screen is frozen, so that the outline of what a click
// would take follows the mouse by arithmetic alone and matches the frozen image even when
// windows move on the live screen meanwhile.
#include <windows.h>

#include <vector>

#include "capture/VirtualScreen.h"

namespace capture {

// A window as the layout keeps it: the part of it that its parents let show, in screen
// pixels, and its visible child windows, the topmost first.
struct TWindowNode {
    RECT visible{};
    std::vector<TWindowNode> children;
};

class TWindowLayout {
public:
    TWindowLayout() = default;
    // `windows`: the top-level windows, the topmost first.
    TWindowLayout(std::vector<TWindowNode> windows, std::vector<Monitor> monitors);
    // The visible windows on the screen now, every one but `overlay` (the frozen screen's).
    static TWindowLayout OfScreen(HWND overlay, std::vector<Monitor> monitors);

    // What a click at screen point p takes: the deepest window under it (a button, an edit,
    // a list), or with `wholeWindow` the top-level window's visible frame; the monitor itself
    // where no window is. Cut to what the monitors show; empty when no monitor shows p.
    RECT TargetAt(POINT p, bool wholeWindow) const;

private:
    std::vector<TWindowNode> windows_;
    std::vector<Monitor> monitors_;
};

}  // namespace capture
