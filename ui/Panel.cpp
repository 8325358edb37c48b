/*
 * Holds three containers: a bevelled panel, an etched frame and a scroll box. The panel paints up
 * to two one-pixel edges and shrinks its layout rectangle by as many pixels on each side. The
 * scroll box keeps each child's logical bounds and places the child's window shifted by pos_. Its
 * scroll ranges come from the unaligned visible children, and every scroll, whether from a bar,
 * the wheel or shrinking content, goes through ScrollTo, which clamps the position and moves the
 * child windows by the difference.
 */
#include "ui/Panel.h"

#include <algorithm>

#include "ui/Handles.h"

namespace ui {

namespace {
constexpr int kLineStep = 16;  // one click of a scroll arrow; a wheel notch scrolls three
}  // namespace

TPanel::TPanel(TWinContainer* parent, TAlign align, int left, int top, int width, int height, Params params)
    : TWinContainer(parent), params_(params) {
    InitBounds(left, top, width, height);
    CreateOwn(OwnWindowClass(L"TPanel", CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW), WS_VISIBLE | WS_CLIPCHILDREN,
              WS_EX_CONTROLPARENT);
    SetAlign(align);
}

int TPanel::BevelWidth() const {
    return (params_.outer != TBevel::None ? 1 : 0) + (params_.inner != TBevel::None ? 1 : 0);
}

// With both bevels the children's area loses 2 pixels on every side, the same inset the edges take
// when painted.
RECT TPanel::LayoutRect() const {
    RECT rc = TWinContainer::LayoutRect();
    ::InflateRect(&rc, -BevelWidth(), -BevelWidth());
    return rc;
}

LRESULT TPanel::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT) {
        PaintScope paint(Handle());
        RECT rc;
        ::GetClientRect(Handle(), &rc);
        // Each drawn edge moves rc in by one pixel, so the inner edge lands inside the outer one;
        // an edge of TBevel::None takes no room.
        auto edge = [&](TBevel bevel, UINT raised, UINT sunken) {
            if (bevel == TBevel::None) return;
            ::DrawEdge(paint.dc(), &rc, bevel == TBevel::Raised ? raised : sunken, BF_RECT);
            ::InflateRect(&rc, -1, -1);
        };
        edge(params_.outer, BDR_RAISEDOUTER, BDR_SUNKENOUTER);
        edge(params_.inner, BDR_RAISEDINNER, BDR_SUNKENINNER);
        return 0;
    }
    return TWinContainer::WndProc(msg, wp, lp);
}

TBevelFrame::TBevelFrame(TWinContainer* parent, int left, int top, int width, int height) : TControl(parent) {
    InitBounds(left, top, width, height);
    // The frame then goes to the bottom of its siblings' z-order, so the controls it surrounds
    // draw over it whatever their creation order.
    CreateStock(L"STATIC", SS_ETCHEDFRAME);
    ::SetWindowPos(Handle(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

TScrollBox::TScrollBox(TWinContainer* parent, TAlign align) : TWinContainer(parent) {
    CreateOwn(OwnWindowClass(L"TScrollBox"), WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN,
              WS_EX_CLIENTEDGE | WS_EX_CONTROLPARENT);
    SetAlign(align);
    UpdateScrollBars();
}

// Children with an alignment fill the box and do not count. The size reaches the farthest right
// and bottom edges of the other children, measured from the origin in unscrolled pixels.
SIZE TScrollBox::ContentSize() const {
    SIZE size{0, 0};
    for (TControl* c : Children()) {
        if (!c->Visible() || c->Align() != TAlign::None) continue;
        size.cx = std::max(size.cx, c->PixelBounds().right);
        size.cy = std::max(size.cy, c->PixelBounds().bottom);
    }
    return size;
}

void TScrollBox::UpdateScrollBars() {
    // Any call made while this one runs returns at once.
    if (updating_ || !Handle()) return;
    updating_ = true;
    SIZE content = ContentSize();
    RECT client;
    ::GetClientRect(Handle(), &client);
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE};
    // nMax is the last content pixel and nPage the visible extent: content 500 high in a 200-high
    // client gives nMax 499 and nPage 200.
    si.nMax = std::max<int>(content.cx - 1, 0);
    si.nPage = client.right;
    ::SetScrollInfo(Handle(), SB_HORZ, &si, TRUE);
    si.nMax = std::max<int>(content.cy - 1, 0);
    si.nPage = client.bottom;
    ::SetScrollInfo(Handle(), SB_VERT, &si, TRUE);
    // Content that got smaller may leave the view scrolled past its end.
    ScrollTo(SB_HORZ, pos_.x);
    ScrollTo(SB_VERT, pos_.y);
    updating_ = false;
}

void TScrollBox::ScrollTo(int bar, int pos) {
    SCROLLINFO si{sizeof(si), SIF_ALL};
    ::GetScrollInfo(Handle(), bar, &si);
    // This is the last position that still shows a full page: nMax 499 and nPage 200 give 300, so
    // the view ends at pixel 499.
    int maxPos = std::max(0, si.nMax - static_cast<int>(si.nPage) + 1);
    pos = std::clamp(pos, 0, maxPos);
    LONG& current = bar == SB_HORZ ? pos_.x : pos_.y;
    if (pos == current) return;
    // Scrolling down from 0 to 50 gives a delta of -50. The contents and child windows move up 50
    // pixels, and the strip that comes into view is invalidated and erased.
    int delta = current - pos;
    current = pos;
    si.fMask = SIF_POS;
    si.nPos = pos;
    ::SetScrollInfo(Handle(), bar, &si, TRUE);
    ::ScrollWindowEx(Handle(), bar == SB_HORZ ? delta : 0, bar == SB_VERT ? delta : 0, nullptr, nullptr, nullptr,
                     nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
}

void TScrollBox::ChildBoundsChanged(TControl* child) {
    // Children keep their logical place; on screen they sit shifted by the scroll position.
    if (child->Handle()) {
        const RECT& r = child->PixelBounds();
        ::SetWindowPos(child->Handle(), nullptr, r.left - pos_.x, r.top - pos_.y, r.right - r.left, r.bottom - r.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // A child that moves or resizes can change the content size, so the ranges, and any position
    // now past the end, are updated.
    UpdateScrollBars();
}

void TScrollBox::Resized() {
    TWinContainer::Resized();
    UpdateScrollBars();
}

LRESULT TScrollBox::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    // lp is zero only for the window's own scroll bars. Messages from scroll bar controls carry
    // the control's handle and go on to the base class.
    if ((msg == WM_HSCROLL || msg == WM_VSCROLL) && lp == 0) {
        int bar = msg == WM_HSCROLL ? SB_HORZ : SB_VERT;
        SCROLLINFO si{sizeof(si), SIF_ALL};
        ::GetScrollInfo(Handle(), bar, &si);
        int pos = si.nPos;
        switch (LOWORD(wp)) {
            case SB_LINEUP:
                pos -= ToPixels(kLineStep);
                break;
            case SB_LINEDOWN:
                pos += ToPixels(kLineStep);
                break;
            case SB_PAGEUP:
                pos -= static_cast<int>(si.nPage);
                break;
            case SB_PAGEDOWN:
                pos += static_cast<int>(si.nPage);
                break;
            case SB_THUMBTRACK:
            case SB_THUMBPOSITION:
                // nTrackPos follows the thumb while it is dragged, which nPos does not;
                // SB_BOTTOM's nMax below is clamped by ScrollTo.
                pos = si.nTrackPos;
                break;
            case SB_TOP:
                pos = 0;
                break;
            case SB_BOTTOM:
                pos = si.nMax;
                break;
        }
        ScrollTo(bar, pos);
        return 0;
    }
    if (msg == WM_MOUSEWHEEL) {
        // A delta of 120 (one notch up) scrolls up three line steps, and -240 scrolls down six.
        ScrollTo(SB_VERT, pos_.y - GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA * ToPixels(3 * kLineStep));
        return 0;
    }
    return TWinContainer::WndProc(msg, wp, lp);
}

}  // namespace ui
