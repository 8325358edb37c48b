/*
 * Joins a hidden popup window to the clipboard-viewer chain and records each chain notice and draw
 * notice it receives, calling the given callback on every draw. The destructor leaves the chain
 * with the successor that joining returned.
 */
#include "support/ChainViewer.h"

namespace testsupport {

ChainViewer::ChainViewer(std::function<void()> onDraw) : onDraw_(std::move(onDraw)) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TestChainViewer";
    ::RegisterClassW(&wc);
    wnd_ = ::CreateWindowW(L"TestChainViewer", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance, nullptr);
    ::SetWindowLongPtrW(wnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    next_ = ::SetClipboardViewer(wnd_);
}

ChainViewer::~ChainViewer() {
    ::ChangeClipboardChain(wnd_, next_);
    ::DestroyWindow(wnd_);
}

LRESULT CALLBACK ChainViewer::Proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<ChainViewer*>(::GetWindowLongPtrW(wnd, GWLP_USERDATA));
    if (self && msg == WM_CHANGECBCHAIN) {
        // Recorded and answered here, not passed on to the next viewer.
        self->chainNotices.emplace_back(wp, lp);
        return 0;
    }
    if (self && msg == WM_DRAWCLIPBOARD) {
        ++self->draws;
        if (self->onDraw_) self->onDraw_();
        return 0;
    }
    return ::DefWindowProcW(wnd, msg, wp, lp);
}

}  // namespace testsupport
