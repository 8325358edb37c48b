#include "capture/VantorelCaptureForm.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "capture/ScreenGrab.h"
#include "capture/SelectionKeys.h"
#include "ui/Dpi.h"
#include "ui/Screen.h"

namespace {

constexpr COLORREF kBandColor = RGB(0, 100, 255);
// The pixel's inverse exclusive-or with the band colour: seen on any background, and the
// band of old drawn with the same pen mode.
constexpr DWORD kNotXorPattern = 0x00A50065;

ui::TForm::Params CaptureFormParams(ui::TForm* owner) {
    ui::TForm::Params params;
    params.className = L"TVantorelCapture";
    params.style = WS_POPUP | WS_MAXIMIZE;
    params.exStyle = 0;
    params.owner = owner;
    // It shows the frozen screen pixel for pixel, and its mouse positions are screen pixels.
    params.scaled = false;
    return params;
}

// The outermost pixels of r as strips that do not overlap, so that each is inverted once.
std::vector<RECT> OutlineStrips(const RECT& r) {
    std::vector<RECT> strips;
    if (capture::IsEmptyRect(r)) return strips;
    strips.push_back({r.left, r.top, r.right, r.top + 1});
    if (r.bottom - 1 > r.top) strips.push_back({r.left, r.bottom - 1, r.right, r.bottom});
    if (r.bottom - 2 > r.top) {
        strips.push_back({r.left, r.top + 1, r.left + 1, r.bottom - 1});
        if (r.right - 1 > r.left) strips.push_back({r.right - 1, r.top + 1, r.right, r.bottom - 1});
    }
    return strips;
}

void DrawOutline(HDC dc, const RECT& r) {
    ui::UniqueBrush brush(::CreateSolidBrush(kBandColor));
    ui::SelectObjectScope select(dc, brush.get());
    for (const RECT& s : OutlineStrips(r)) ::PatBlt(dc, s.left, s.top, s.right - s.left, s.bottom - s.top, kNotXorPattern);
}

// The rectangles of a window's update region (its bounding rectangle if they cannot be read).
std::vector<RECT> UpdateParts(HWND window) {
    RECT bounds{};
    ::GetUpdateRect(window, &bounds, FALSE);
    ui::UniqueRegion region(::CreateRectRgn(0, 0, 0, 0));
    if (!region || ::GetUpdateRgn(window, region.get(), FALSE) == ERROR) return {bounds};
    const DWORD size = ::GetRegionData(region.get(), 0, nullptr);
    std::vector<BYTE> data(size);
    auto* header = reinterpret_cast<RGNDATA*>(data.data());
    if (size < sizeof(RGNDATAHEADER) || ::GetRegionData(region.get(), size, header) != size) return {bounds};
    const RECT* rects = reinterpret_cast<const RECT*>(header->Buffer);
    return std::vector<RECT>(rects, rects + header->rdh.nCount);
}

RECT Offset(RECT r, LONG dx, LONG dy) {
    ::OffsetRect(&r, dx, dy);
    return r;
}

}  // namespace

RECT NormalisedRect(int x1, int y1, int x2, int y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

TSelectionImage::TSelectionImage(ui::TWinContainer* parent)
    : ui::TImage(parent, ui::TAlign::Client, 0, 0, 0, 0, {}), loupe_(ui::SystemDpi()) {}

void TSelectionImage::SetOutline(const RECT& r) {
    if (::EqualRect(&r, &outline_)) return;
    InvalidateOutline();
    outline_ = r;
    InvalidateOutline();
}

void TSelectionImage::InvalidateOutline() {
    for (const RECT& s : OutlineStrips(outline_)) ::InvalidateRect(Handle(), &s, FALSE);
}

LRESULT TSelectionImage::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_SETCURSOR:
            if (LOWORD(lp) != HTCLIENT) break;
            {
                int screenCursor = ui::Screen().ScreenCursor();
                ::SetCursor(ui::Screen().Cursor(screenCursor != ui::crDefault ? screenCursor : 1));
            }
            return TRUE;
        case WM_PAINT:
            Paint();
            return 0;
    }
    return ui::TImage::WndProc(msg, wp, lp);
}

void TSelectionImage::ShowLoupe(const capture::TLoupe::TView& view, const RECT& monitor) {
    ::InvalidateRect(Handle(), &loupePlace_, FALSE);
    loupeView_ = view;
    loupePlace_ = loupe_.PlaceFor(view.at, monitor);
    ::InvalidateRect(Handle(), &loupePlace_, FALSE);
}

void TSelectionImage::Paint() {
    // The parts to paint one by one: a band that moves invalidates thin strips far apart,
    // whose bounding rectangle may be the whole screen.
    const std::vector<RECT> parts = UpdateParts(Handle());
    ui::PaintScope paint(Handle());
    HDC dc = paint.dc();
    const bool loupeShown = !capture::IsEmptyRect(loupePlace_);
    {
        // What the loupe covers is not painted twice.
        const int saved = ::SaveDC(dc);
        if (loupeShown) ::ExcludeClipRect(dc, loupePlace_.left, loupePlace_.top, loupePlace_.right, loupePlace_.bottom);
        ui::UniqueDC frozen(::CreateCompatibleDC(dc));
        ui::SelectObjectScope select(frozen.get(), Picture().Handle());
        for (const RECT& r : parts) {
            ::BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, frozen.get(), r.left, r.top, SRCCOPY);
        }
        DrawOutline(dc, outline_);
        ::RestoreDC(dc, saved);
    }
    if (loupeShown) loupe_.Paint(dc, loupePlace_, Picture(), loupeView_);
}

TVantorelCapture::TVantorelCapture(ui::TForm* owner, ui::TBitmap prepared)
    : ui::TForm(CaptureFormParams(owner)), Image1(this) {
    SetText(L"VantorelCapture");
    // Enter, Space and the arrows make the selection.
    OwnKeys = true;
    GrabScreen(std::move(prepared));
    OnDestroy = [this] { FormDestroy(); };
    MessageMap[WM_KEYDOWN] = [this](ui::TMessage& m) { FormKeyDown(static_cast<WORD>(m.WParam)); };
    MessageMap[WM_KEYUP] = [this](ui::TMessage& m) { FormKeyUp(static_cast<WORD>(m.WParam)); };
    Image1.OnMouseDown = [this](int b, unsigned s, int x, int y) { Image1MouseDown(b, s, x, y); };
    Image1.OnMouseMove = [this](unsigned s, int x, int y) { Image1MouseMove(s, x, y); };
    Image1.OnMouseUp = [this](int b, unsigned s, int x, int y) { Image1MouseUp(b, s, x, y); };
}

void TVantorelCapture::GrabScreen(ui::TBitmap prepared) {
    std::vector<capture::Monitor> monitors = capture::Monitors();
    FArea = capture::VirtualScreen(monitors);
    Image1.Picture() = capture::FreezeScreen(FArea, monitors, std::move(prepared));
    // The windows as the frozen image shows them.
    FLayout = capture::TWindowLayout::OfScreen(Handle(), monitors);
    FMonitors = std::move(monitors);
    // The client area covers every monitor, one image pixel per screen pixel: image point
    // (x, y) is screen point (area.left + x, area.top + y).
    SetPixelBounds(FArea);
    Image1.PictureChanged();
}

void TVantorelCapture::FormDestroy() { Image1.Picture().Clear(); }

void TVantorelCapture::FormKeyDown(WORD key) {
    if (key == VK_ESCAPE) {
        SetModalResult(ui::mrCancel);
        return;
    }
    if (key == VK_CONTROL) {
        FollowCursor();
        return;
    }
    POINT cursor{};
    ::GetCursorPos(&cursor);
    const unsigned shift = ui::CurrentShiftState();
    const capture::TSelectionKey k = capture::SelectionKey(key, (shift & ui::ssShift) != 0, cursor, FArea);
    const POINT at = {k.cursor.x - FArea.left, k.cursor.y - FArea.top};
    switch (k.action) {
        case capture::TSelectionKeyAction::MoveCursor:
            MoveCursor(k.cursor);
            break;
        case capture::TSelectionKeyAction::MarkCorner:
            if (!FSelecting) {
                StartSelection(at.x, at.y, true);
            } else if (FByKeyboard) {
                // The corner as moved, which may lie beyond the cursor's reach (a recalled
                // rectangle up to the screen's last column).
                EndSelection(FEndX, FEndY, (shift & ui::ssCtrl) != 0);
            } else {
                EndSelection(at.x, at.y, (shift & ui::ssCtrl) != 0);
            }
            break;
        case capture::TSelectionKeyAction::RecallLastRegion:
            RecallLastRegion();
            break;
        case capture::TSelectionKeyAction::None:
            break;
    }
}

void TVantorelCapture::FormKeyUp(WORD key) {
    if (key == VK_CONTROL) FollowCursor();
}

void TVantorelCapture::MoveCursor(POINT screen) {
    ::SetCursorPos(screen.x, screen.y);
    // The move the system reports for it may come late or, under some window systems, not
    // at all: the selection follows the cursor now.
    Image1MouseMove(ui::CurrentShiftState(), screen.x - FArea.left, screen.y - FArea.top);
    FMoveEcho = POINT{screen.x - FArea.left, screen.y - FArea.top};
}

POINT TVantorelCapture::CursorInImage() const {
    POINT cursor{};
    ::GetCursorPos(&cursor);
    return {cursor.x - FArea.left, cursor.y - FArea.top};
}

void TVantorelCapture::Image1MouseDown(int, unsigned, int x, int y) {
    // A second button during a drag would start a band without removing the one shown.
    if (FSelecting) return;
    StartSelection(x, y, false);
}

void TVantorelCapture::StartSelection(int x, int y, bool byKeyboard) {
    FSelecting = true;
    FByKeyboard = byKeyboard;
    FDragged = false;
    FStartX = FEndX = x;
    FStartY = FEndY = y;
}

void TVantorelCapture::RecallLastRegion() {
    if (!FLastRegion) {
        ::MessageBeep(MB_ICONWARNING);
        return;
    }
    const RECT r = Offset(*FLastRegion, -FArea.left, -FArea.top);
    StartSelection(r.left, r.top, true);
    // The far corner follows the arrows from here; Enter takes the rectangle as it stands.
    MoveCursor({std::min(FLastRegion->right, FArea.right - 1), std::min(FLastRegion->bottom, FArea.bottom - 1)});
    FEndX = r.right;
    FEndY = r.bottom;
    FDragged = true;
    Image1.SetOutline(r);
    ShowLoupe(FEndX, FEndY);
}

bool TVantorelCapture::Dragged(int x, int y) const {
    if (FDragged) return true;
    if (FByKeyboard) return x != FStartX || y != FStartY;
    return std::abs(x - FStartX) > ::GetSystemMetrics(SM_CXDRAG) / 2 ||
           std::abs(y - FStartY) > ::GetSystemMetrics(SM_CYDRAG) / 2;
}

void TVantorelCapture::Image1MouseMove(unsigned shift, int x, int y) {
    // The system's report of a move made by a key changes nothing: the corner may lie where
    // the cursor cannot go.
    if (FMoveEcho && FMoveEcho->x == x && FMoveEcho->y == y) {
        FMoveEcho.reset();
        return;
    }
    FMoveEcho.reset();
    if (!FSelecting) {
        ShowClickTarget(x, y, (shift & ui::ssCtrl) != 0);
    } else {
        FEndX = x;
        FEndY = y;
        FDragged = Dragged(x, y);
        // Until the drag starts, a release takes what is under the press: its outline stays.
        if (FDragged) Image1.SetOutline(NormalisedRect(FStartX, FStartY, x, y));
    }
    ShowLoupe(x, y);
}

void TVantorelCapture::ShowLoupe(int x, int y) {
    capture::TLoupe::TView view{{x, y}, {x + FArea.left, y + FArea.top}, std::nullopt};
    if (FSelecting && FDragged) view.selection = SIZE{std::abs(x - FStartX), std::abs(y - FStartY)};
    RECT monitor = capture::NearestMonitor({view.screenAt.x, view.screenAt.y, view.screenAt.x + 1, view.screenAt.y + 1},
                                           FMonitors)
                       .bounds;
    ::OffsetRect(&monitor, -FArea.left, -FArea.top);
    Image1.ShowLoupe(view, monitor);
}

void TVantorelCapture::Image1MouseUp(int, unsigned shift, int x, int y) {
    if (!FSelecting) return;
    EndSelection(x, y, (shift & ui::ssCtrl) != 0);
}

void TVantorelCapture::EndSelection(int x, int y, bool wholeWindow) {
    const RECT selection =
        Dragged(x, y) ? NormalisedRect(FStartX, FStartY, x, y) : ClickTarget(FStartX, FStartY, wholeWindow);
    Image1.SetOutline({});
    // The form ends whatever becomes of the clipboard write.
    FSelecting = false;
    SetModalResult(ui::mrOk);
    if (!capture::IsEmptyRect(selection)) FTaken = Offset(selection, FArea.left, FArea.top);
    if (!FChooseOnly) CopySelectionToClipboard(selection);
}

RECT TVantorelCapture::ClickTarget(int x, int y, bool wholeWindow) const {
    const RECT target = FLayout.TargetAt({x + FArea.left, y + FArea.top}, wholeWindow);
    return Offset(target, -FArea.left, -FArea.top);
}

void TVantorelCapture::ShowClickTarget(int x, int y, bool wholeWindow) {
    Image1.SetOutline(ClickTarget(x, y, wholeWindow));
}

void TVantorelCapture::FollowCursor() {
    if (FSelecting) return;
    const POINT at = CursorInImage();
    ShowClickTarget(at.x, at.y, (ui::CurrentShiftState() & ui::ssCtrl) != 0);
    ShowLoupe(at.x, at.y);
}

void TVantorelCapture::CopySelectionToClipboard(const RECT& r) {
    ui::TBitmap& picture = Image1.Picture();
    ui::UniqueDC frozen(::CreateCompatibleDC(nullptr));
    ui::SelectObjectScope select(frozen.get(), picture.Handle());
    ui::WindowDC screen(nullptr);
    capture::CopyRectToClipboard(screen.get(), frozen.get(), r);
}
