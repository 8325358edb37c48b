/*
 * Turns the system's monitor list into rectangle arithmetic. Monitors() is the only function that
 * asks the system anything; every other one works on the RECTs in the list it returns.
 * UncoveredParts cuts the area into a grid along the monitor edges that fall inside it, keeps the
 * cells no monitor overlaps, and BlackenUncovered fills them in surface coordinates.
 * WindowCaptureArea cuts a maximised window to one monitor's work area and any other window to the
 * work areas it overlaps; MonitorShowingMost falls back to NearestMonitor when no monitor
 * overlaps.
 */
#include "capture/VirtualScreen.h"

#include <algorithm>
#include <climits>

namespace capture {

namespace {

// `list` is the vector handed to EnumDisplayMonitors; returning TRUE even when GetMonitorInfoW
// fails skips that monitor but keeps the enumeration going.
BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
    MONITORINFO info{sizeof(info)};
    if (::GetMonitorInfoW(monitor, &info)) {
        reinterpret_cast<std::vector<Monitor>*>(list)->push_back({info.rcMonitor, info.rcWork});
    }
    return TRUE;
}

// Sorted, distinct edges of `area` and of the monitors inside it along one axis.
std::vector<LONG> Edges(LONG from, LONG to, const std::vector<Monitor>& monitors, LONG RECT::*low, LONG RECT::*high) {
    // The area's own ends are always kept, and monitor edges only when strictly inside: area
    // -1920..1920 with monitors -1920..0 and 0..1920 gives {-1920, 0, 1920}.
    std::vector<LONG> edges{from, to};
    for (const Monitor& m : monitors) {
        for (LONG e : {m.bounds.*low, m.bounds.*high}) {
            if (e > from && e < to) edges.push_back(e);
        }
    }
    std::sort(edges.begin(), edges.end());
    // Two monitors sharing an edge push it twice; removing repeats keeps zero-width cells out of
    // the grid.
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    return edges;
}

bool Shown(const RECT& cell, const std::vector<Monitor>& monitors) {
    return std::any_of(monitors.begin(), monitors.end(), [&](const Monitor& m) { return Overlap(cell, m.bounds); });
}

// Distance in pixels between two rectangles along one axis; 0 when they overlap on it.
long long Gap(LONG aLow, LONG aHigh, LONG bLow, LONG bHigh) {
    // Edges are half-open, so touching rectangles (aHigh == bLow) give 0, like overlapping ones; a
    // 0..100 and b 150..300 give 50, with the subtraction done in long long.
    if (aHigh <= bLow) return static_cast<long long>(bLow) - aHigh;
    if (bHigh <= aLow) return static_cast<long long>(aLow) - bHigh;
    return 0;
}

// Only monitors whose full bounds overlap r contribute their work areas; a frame overlapping none
// gives an empty rectangle, not r.
RECT ClipToWorkAreas(const RECT& r, const std::vector<Monitor>& monitors) {
    RECT work{};
    bool any = false;
    for (const Monitor& m : monitors) {
        if (!Overlap(r, m.bounds)) continue;
        if (any) {
            ::UnionRect(&work, &work, &m.work);
        } else {
            work = m.work;
            any = true;
        }
    }
    return any ? Intersection(r, work) : RECT{};
}

}  // namespace

std::vector<Monitor> Monitors() {
    std::vector<Monitor> monitors;
    ::EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
    if (monitors.empty()) {
        // No monitor reported: the primary screen's metrics stand in for it.
        RECT screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
        // Here the work area equals the bounds, so nothing is cut for a task bar.
        monitors.push_back({screen, screen});
    }
    return monitors;
}

RECT VirtualScreen(const std::vector<Monitor>& monitors) {
    if (monitors.empty()) return {};
    RECT all = monitors.front().bounds;
    for (const Monitor& m : monitors) ::UnionRect(&all, &all, &m.bounds);
    return all;
}

// Right or bottom not past left or top counts as empty, which covers the inverted results
// Intersection gives for disjoint rectangles.
bool IsEmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT Intersection(const RECT& a, const RECT& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

bool Overlap(const RECT& a, const RECT& b) { return !IsEmptyRect(Intersection(a, b)); }

// The area is cut into cells along every monitor edge; each cell lies wholly on a monitor or
// wholly off all of them. Neighbouring uncovered cells of one row band are joined.
std::vector<RECT> UncoveredParts(const RECT& area, const std::vector<Monitor>& monitors) {
    std::vector<RECT> parts;
    if (IsEmptyRect(area)) return parts;
    std::vector<LONG> xs = Edges(area.left, area.right, monitors, &RECT::left, &RECT::right);
    std::vector<LONG> ys = Edges(area.top, area.bottom, monitors, &RECT::top, &RECT::bottom);
    // Cells are visited row by row, so a cell can only join the last part: same top and touching
    // right edge means the same row band and the next column.
    for (size_t row = 0; row + 1 < ys.size(); ++row) {
        for (size_t col = 0; col + 1 < xs.size(); ++col) {
            RECT cell{xs[col], ys[row], xs[col + 1], ys[row + 1]};
            if (Shown(cell, monitors)) continue;
            if (!parts.empty() && parts.back().top == cell.top && parts.back().right == cell.left) {
                parts.back().right = cell.right;
            } else {
                parts.push_back(cell);
            }
        }
    }
    return parts;
}

void BlackenUncovered(HDC surface, const RECT& area, const std::vector<Monitor>& monitors) {
    // Parts are in screen pixels; shifting by the area's top-left maps them onto the surface.
    for (RECT part : UncoveredParts(area, monitors)) {
        ::OffsetRect(&part, -area.left, -area.top);
        ::FillRect(surface, &part, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    }
}

RECT WindowCaptureArea(const RECT& frame, bool maximised, const std::vector<Monitor>& monitors) {
    // A frame reaching 7 pixels into the next monitor still overlaps its own monitor most, so only
    // that monitor's work area is kept.
    if (maximised && OnSomeMonitor(frame, monitors)) {
        return Intersection(frame, MonitorShowingMost(frame, monitors).work);
    }
    return ClipToWorkAreas(frame, monitors);
}

RECT ShownPart(const RECT& r, const std::vector<Monitor>& monitors) {
    RECT shown{};
    for (const Monitor& m : monitors) {
        RECT part = Intersection(r, m.bounds);
        if (IsEmptyRect(part)) continue;
        if (IsEmptyRect(shown)) {
            shown = part;
        } else {
            ::UnionRect(&shown, &shown, &part);
        }
    }
    return shown;
}

POINT ParkingPlace(const RECT& r, const std::vector<Monitor>& monitors) {
    // With the virtual screen's right edge at 2560, the window goes to x 2561, past every monitor
    // whatever its width.
    return {VirtualScreen(monitors).right + 1, r.top};
}

bool OnSomeMonitor(const RECT& r, const std::vector<Monitor>& monitors) { return Shown(r, monitors); }

const Monitor& NearestMonitor(const RECT& r, const std::vector<Monitor>& monitors) {
    // The list must not be empty. Only a strictly smaller squared distance replaces the pick, so
    // ties keep the earlier monitor.
    const Monitor* nearest = &monitors.front();
    long long best = LLONG_MAX;
    for (const Monitor& m : monitors) {
        long long dx = Gap(r.left, r.right, m.bounds.left, m.bounds.right);
        long long dy = Gap(r.top, r.bottom, m.bounds.top, m.bounds.bottom);
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            nearest = &m;
        }
    }
    return *nearest;
}

const Monitor& MonitorShowingMost(const RECT& r, const std::vector<Monitor>& monitors) {
    const Monitor* most = nullptr;
    long long largest = 0;
    for (const Monitor& m : monitors) {
        RECT shown = Intersection(r, m.bounds);
        if (IsEmptyRect(shown)) continue;
        long long area = static_cast<long long>(shown.right - shown.left) * (shown.bottom - shown.top);
        // Strictly larger again: on an equal split the earlier monitor wins.
        if (area > largest) {
            largest = area;
            most = &m;
        }
    }
    return most ? *most : NearestMonitor(r, monitors);
}

RECT FitInto(const RECT& r, const RECT& area) {
    // A 100-wide r at left 1900 in area 0..1920 keeps its width and moves to x 1820; an r wider
    // than the area shrinks to it and starts at area.left.
    LONG width = std::min(r.right - r.left, area.right - area.left);
    LONG height = std::min(r.bottom - r.top, area.bottom - area.top);
    LONG x = std::clamp(r.left, area.left, area.right - width);
    LONG y = std::clamp(r.top, area.top, area.bottom - height);
    return {x, y, x + width, y + height};
}

}  // namespace capture
