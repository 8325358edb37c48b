#include "capture/WindowLayout.h"

#include <dwmapi.h>

#include <utility>

#include "capture/WindowFrame.h"

namespace capture {

namespace {

// Bounds on what is read, so that a program with a pathological window tree cannot delay
// the frozen screen: deeper or further windows are not told apart from their parent.
constexpr int kMaxDepth = 24;
constexpr int kMaxWindows = 20000;

bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

const TWindowNode* NodeAt(const std::vector<TWindowNode>& nodes, POINT p) {
    for (const TWindowNode& node : nodes) {
        if (Contains(node.visible, p)) return &node;
    }
    return nullptr;
}

// Windows the mouse passes through (click-through overlays) are not what the user points at.
bool ClickThrough(HWND window) { return (::GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TRANSPARENT) != 0; }

// Windows the window manager keeps off the screen though they count as visible (other
// virtual desktops, suspended apps).
bool Cloaked(HWND window) {
    DWORD cloaked = 0;
    return SUCCEEDED(::DwmGetWindowAttribute(window, DWMWA_CLOAKED, &cloaked, sizeof(cloaked))) && cloaked != 0;
}

// A window's client area in screen pixels: where its children can show.
RECT ClientOnScreen(HWND window) {
    RECT client{};
    ::GetClientRect(window, &client);
    ::MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

class LayoutReader {
public:
    explicit LayoutReader(HWND overlay) : overlay_(overlay) {}

    std::vector<TWindowNode> TopLevelWindows() {
        std::vector<TWindowNode> windows;
        for (HWND w = ::GetTopWindow(nullptr); w && read_ < kMaxWindows; w = ::GetWindow(w, GW_HWNDNEXT)) {
            if (w == overlay_ || !::IsWindowVisible(w) || ::IsIconic(w) || ClickThrough(w) || Cloaked(w)) continue;
            TWindowNode node{VisibleFrame(w), {}};
            if (IsEmptyRect(node.visible)) continue;
            ++read_;
            node.children = Children(w, Intersection(node.visible, ClientOnScreen(w)), 1);
            windows.push_back(std::move(node));
        }
        return windows;
    }

private:
    // The visible children of `parent`, the topmost first; `shows` is where they can show.
    std::vector<TWindowNode> Children(HWND parent, const RECT& shows, int depth) {
        std::vector<TWindowNode> children;
        if (depth > kMaxDepth || IsEmptyRect(shows)) return children;
        for (HWND w = ::GetWindow(parent, GW_CHILD); w && read_ < kMaxWindows; w = ::GetWindow(w, GW_HWNDNEXT)) {
            if (!::IsWindowVisible(w) || ClickThrough(w)) continue;
            RECT outer{};
            ::GetWindowRect(w, &outer);
            TWindowNode node{Intersection(outer, shows), {}};
            if (IsEmptyRect(node.visible)) continue;
            ++read_;
            node.children = Children(w, Intersection(node.visible, ClientOnScreen(w)), depth + 1);
            children.push_back(std::move(node));
        }
        return children;
    }

    HWND overlay_;
    int read_ = 0;
};

}  // namespace

TWindowLayout::TWindowLayout(std::vector<TWindowNode> windows, std::vector<Monitor> monitors)
    : windows_(std::move(windows)), monitors_(std::move(monitors)) {}

TWindowLayout TWindowLayout::OfScreen(HWND overlay, std::vector<Monitor> monitors) {
    return TWindowLayout(LayoutReader(overlay).TopLevelWindows(), std::move(monitors));
}

RECT TWindowLayout::TargetAt(POINT p, bool wholeWindow) const {
    const Monitor* monitor = nullptr;
    for (const Monitor& m : monitors_) {
        if (Contains(m.bounds, p)) monitor = &m;
    }
    if (!monitor) return {};
    const TWindowNode* hit = NodeAt(windows_, p);
    if (!hit) return monitor->bounds;
    if (!wholeWindow) {
        while (const TWindowNode* child = NodeAt(hit->children, p)) hit = child;
    }
    return ShownPart(hit->visible, monitors_);
}

}  // namespace capture
