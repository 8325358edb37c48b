#pragma once
// A member of the clipboard-viewer chain that counts what reaches it; joined before the
// program's window, it is the one that window passes notices on to.
#include <windows.h>

#include <functional>
#include <utility>
#include <vector>

namespace testsupport {

class ChainViewer {
public:
    explicit ChainViewer(std::function<void()> onDraw = {});
    ~ChainViewer();
    ChainViewer(const ChainViewer&) = delete;
    ChainViewer& operator=(const ChainViewer&) = delete;
    HWND Handle() const { return wnd_; }
    std::vector<std::pair<WPARAM, LPARAM>> chainNotices;
    int draws = 0;

private:
    static LRESULT CALLBACK Proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
    HWND wnd_;
    HWND next_;
    std::function<void()> onDraw_;
};

}  // namespace testsupport
