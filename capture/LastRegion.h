#pragma once
// The last rectangle taken, kept in the settings file for each monitor layout: on another
// desk (a laptop alone, with a second screen) the same place shows other things, and a
// rectangle of one layout may lie off the other's screens.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "capture/VirtualScreen.h"
#include "ui/IniText.h"

namespace capture {

constexpr wchar_t kLastRegionSection[] = L"LASTREGIONSettings";

// The layout's name in the settings file: each monitor's bounds, "0,0,1920,1080|1920,0,...",
// in a fixed order whatever order the system lists them in.
std::wstring LayoutKey(std::vector<Monitor> monitors);
// "left,top,right,bottom" in screen pixels, and back; nothing for text that is not four
// numbers of a rectangle.
std::wstring RegionText(const RECT& r);
std::optional<RECT> ParseRegion(const std::wstring& text);

// The last rectangle of this layout, cut to what its monitors show; nothing when none was
// kept, the value is damaged, or no monitor shows any of it.
std::optional<RECT> ReadLastRegion(const ui::TIniText& ini, const std::vector<Monitor>& monitors);
void WriteLastRegion(ui::TIniText& ini, const std::vector<Monitor>& monitors, const RECT& r);

}  // namespace capture
