/*
 * Keeps the last chosen rectangle in INI text, one entry per monitor layout. The key lists the
 * monitors' bounds sorted by coordinates, so one layout gives one key whatever order the monitors
 * come in. Each value is left,top,right,bottom text. Reading parses the value back and clips it to
 * the virtual screen. It gives nothing when the result is not on a monitor.
 */
#include "capture/LastRegion.h"

#include <algorithm>
#include <cerrno>
#include <cwchar>
#include <tuple>

namespace capture {

// Takes the vector by value so that sorting leaves the caller's copy alone. For example:
// 0,0,1920,1080|1920,0,3840,1080.
std::wstring LayoutKey(std::vector<Monitor> monitors) {
    std::sort(monitors.begin(), monitors.end(), [](const Monitor& a, const Monitor& b) {
        return std::tie(a.bounds.left, a.bounds.top, a.bounds.right, a.bounds.bottom) <
               std::tie(b.bounds.left, b.bounds.top, b.bounds.right, b.bounds.bottom);
    });
    std::wstring key;
    for (const Monitor& m : monitors) {
        if (!key.empty()) key += L'|';
        key += RegionText(m.bounds);
    }
    return key;
}

std::wstring RegionText(const RECT& r) {
    return std::to_wstring(r.left) + L',' + std::to_wstring(r.top) + L',' + std::to_wstring(r.right) + L',' +
           std::to_wstring(r.bottom);
}

// Accepts exactly four base-10 longs separated by commas and nothing after the fourth. For
// example, 1,2,3 or 1,2,3,4x give nothing, and so does an empty rectangle.
std::optional<RECT> ParseRegion(const std::wstring& text) {
    long values[4];
    const wchar_t* at = text.c_str();
    for (int i = 0; i < 4; ++i) {
        wchar_t* end = nullptr;
        errno = 0;
        values[i] = std::wcstol(at, &end, 10);
        if (end == at || errno != 0) return std::nullopt;
        const wchar_t expected = i < 3 ? L',' : L'\0';
        if (*end != expected) return std::nullopt;
        at = end + 1;
    }
    const RECT r{values[0], values[1], values[2], values[3]};
    if (IsEmptyRect(r)) return std::nullopt;
    return r;
}

std::optional<RECT> ReadLastRegion(const ui::TIniText& ini, const std::vector<Monitor>& monitors) {
    // A missing key reads as an empty string, which fails to parse.
    const std::optional<RECT> kept = ParseRegion(ini.ReadString(kLastRegionSection, LayoutKey(monitors), L""));
    if (!kept) return std::nullopt;
    const RECT shown = Intersection(*kept, VirtualScreen(monitors));
    if (!OnSomeMonitor(shown, monitors)) return std::nullopt;
    return shown;
}

void WriteLastRegion(ui::TIniText& ini, const std::vector<Monitor>& monitors, const RECT& r) {
    ini.WriteString(kLastRegionSection, LayoutKey(monitors), RegionText(r));
}

}  // namespace capture
