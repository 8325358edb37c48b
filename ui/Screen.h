#pragma once
// The screen's cursor table: numbered cursors the program installs and shows.
#include <map>

#include "ui/Handles.h"

namespace ui {

// Cursor ids as the program names them; positive ids are the program's own cursors.
constexpr int crDefault = 0;
constexpr int crHourGlass = -11;
constexpr int crHandPoint = -21;

class TScreen {
public:
    void SetCursor(int index, UniqueCursor cursor) { cursors_[index] = std::move(cursor); }
    HCURSOR Cursor(int index) const {
        if (index == crHandPoint) return ::LoadCursorW(nullptr, IDC_HAND);
        if (index == crHourGlass) return ::LoadCursorW(nullptr, IDC_WAIT);
        auto at = cursors_.find(index);
        return at == cursors_.end() ? ::LoadCursorW(nullptr, IDC_ARROW) : at->second.get();
    }
    // The application-wide cursor: while not crDefault it overrides every window's own.
    int ScreenCursor() const { return screenCursor_; }
    void SetScreenCursor(int index) {
        screenCursor_ = index;
        ::SetCursor(Cursor(index));
    }

private:
    std::map<int, UniqueCursor> cursors_;
    int screenCursor_ = crDefault;
};

TScreen& Screen();

}  // namespace ui
