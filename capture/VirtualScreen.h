#pragma once
// The desktop as a set of monitors: the virtual screen that holds them all, the parts of it
// no monitor shows, where a window capture is cut, and where the main window may hide.
// Everything here is arithmetic on a monitor list, so it holds for monitors left of or
// above the primary one (negative coordinates) and for monitors of different sizes.
#include <windows.h>

#include <vector>

namespace capture {

struct Monitor {
    RECT bounds;  // what the monitor shows, in screen pixels
    RECT work;    // the same less the task bar and other docked bars
};

// The monitors as the system reports them now.
std::vector<Monitor> Monitors();
// The smallest rectangle that holds every monitor (SM_XVIRTUALSCREEN and so on).
RECT VirtualScreen(const std::vector<Monitor>& monitors);

bool IsEmptyRect(const RECT& r);
RECT Intersection(const RECT& a, const RECT& b);
bool Overlap(const RECT& a, const RECT& b);

// The parts of `area` that no monitor shows, as rectangles that do not overlap.
std::vector<RECT> UncoveredParts(const RECT& area, const std::vector<Monitor>& monitors);
// Paints black what no monitor shows of `area`, on a surface whose (0, 0) is area's top-left.
void BlackenUncovered(HDC surface, const RECT& area, const std::vector<Monitor>& monitors);

// What a capture of a window takes, from its visible frame: the frame cut to the work areas
// of the monitors it overlaps (their bounding rectangle; empty when it overlaps none); a
// maximised window gives no more than the work area of the monitor it is maximised on,
// whatever border of it reaches past that monitor.
RECT WindowCaptureArea(const RECT& frame, bool maximised, const std::vector<Monitor>& monitors);

// The part of r that monitors show: the smallest rectangle holding r's overlap with each
// monitor; empty when no monitor shows any of it.
RECT ShownPart(const RECT& r, const std::vector<Monitor>& monitors);

// Where a window of rectangle r lies outside every monitor: just right of the virtual
// screen, its top unchanged.
POINT ParkingPlace(const RECT& r, const std::vector<Monitor>& monitors);
// True when some monitor shows part of r.
bool OnSomeMonitor(const RECT& r, const std::vector<Monitor>& monitors);
// The monitor whose pixels lie nearest to r (the first one when r overlaps several).
const Monitor& NearestMonitor(const RECT& r, const std::vector<Monitor>& monitors);
// The monitor that shows the largest part of r; the nearest one when none shows any.
const Monitor& MonitorShowingMost(const RECT& r, const std::vector<Monitor>& monitors);
// r moved (and shrunk if it must) so that it lies wholly inside `area`.
RECT FitInto(const RECT& r, const RECT& area);

}  // namespace capture
