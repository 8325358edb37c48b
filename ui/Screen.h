#pragma once
// The screen's cursor table: numbered cursors the program installs and shows.
#include <map>

#include "ui/Handles.h"

namespace ui {

class TScreen {
public:
    void SetCursor(int index, UniqueCursor cursor) { cursors_[index] = std::move(cursor); }
    HCURSOR Cursor(int index) const {
        auto at = cursors_.find(index);
        return at == cursors_.end() ? ::LoadCursorW(nullptr, IDC_ARROW) : at->second.get();
    }

private:
    std::map<int, UniqueCursor> cursors_;
};

TScreen& Screen();

}  // namespace ui
