#include "capture/VantorelCaptureForm.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "capture/ScreenGrab.h"
#include "ui/Screen.h"

namespace {

constexpr COLORREF kBandColor = RGB(0, 100, 255);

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

// The band's pixels: its outline, one pixel wide, as GDI's Rectangle draws it.
RECT BandBounds(int x1, int y1, int x2, int y2) {
    RECT r = NormalisedRect(x1, y1, x2, y2);
    return {r.left, r.top, r.right + 1, r.bottom + 1};
}

}  // namespace

RECT NormalisedRect(int x1, int y1, int x2, int y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

TSelectionImage::TSelectionImage(ui::TWinContainer* parent) : ui::TImage(parent, ui::TAlign::Client, 0, 0, 0, 0, {}) {}

LRESULT TSelectionImage::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_SETCURSOR && LOWORD(lp) == HTCLIENT) {
        int screenCursor = ui::Screen().ScreenCursor();
        ::SetCursor(ui::Screen().Cursor(screenCursor != ui::crDefault ? screenCursor : 1));
        return TRUE;
    }
    return ui::TImage::WndProc(msg, wp, lp);
}

TVantorelCapture::TVantorelCapture(ui::TForm* owner, ui::TBitmap prepared)
    : ui::TForm(CaptureFormParams(owner)), Image1(this) {
    SetText(L"VantorelCapture");
    GrabScreen(std::move(prepared));
    OnDestroy = [this] { FormDestroy(); };
    MessageMap[WM_KEYDOWN] = [this](ui::TMessage& m) { FormKeyDown(static_cast<WORD>(m.WParam)); };
    Image1.OnMouseDown = [this](int b, unsigned s, int x, int y) { Image1MouseDown(b, s, x, y); };
    Image1.OnMouseMove = [this](unsigned s, int x, int y) { Image1MouseMove(s, x, y); };
    Image1.OnMouseUp = [this](int b, unsigned s, int x, int y) { Image1MouseUp(b, s, x, y); };
}

void TVantorelCapture::GrabScreen(ui::TBitmap prepared) {
    std::vector<capture::Monitor> monitors = capture::Monitors();
    RECT area = capture::VirtualScreen(monitors);
    Image1.Picture() = capture::FreezeScreen(area, monitors, std::move(prepared));
    // The client area covers every monitor, one image pixel per screen pixel: image point
    // (x, y) is screen point (area.left + x, area.top + y).
    SetPixelBounds(area);
    Image1.PictureChanged();
}

void TVantorelCapture::FormDestroy() { Image1.Picture().Clear(); }

void TVantorelCapture::FormKeyDown(WORD key) {
    if (key == VK_ESCAPE) SetModalResult(ui::mrCancel);
}

void TVantorelCapture::Image1MouseDown(int, unsigned, int x, int y) {
    // A second button during a drag would start a band without removing the one shown.
    if (FSelecting) return;
    FSelecting = true;
    FStartX = FEndX = x;
    FStartY = FEndY = y;
}

void TVantorelCapture::Image1MouseMove(unsigned, int x, int y) {
    if (!FSelecting) return;
    DrawBand(FEndX, FEndY);
    DrawBand(x, y);
    FEndX = x;
    FEndY = y;
}

void TVantorelCapture::Image1MouseUp(int, unsigned, int x, int y) {
    if (!FSelecting) return;
    DrawBand(FEndX, FEndY);
    // The form ends whatever becomes of the clipboard write.
    FSelecting = false;
    SetModalResult(ui::mrOk);
    CopySelectionToClipboard(x, y);
}

void TVantorelCapture::DrawBand(int x, int y) {
    ui::TBitmap& picture = Image1.Picture();
    if (picture.Empty()) return;
    ui::UniqueDC dc(::CreateCompatibleDC(nullptr));
    ui::UniquePen pen(::CreatePen(PS_SOLID, 1, kBandColor));
    ui::SelectObjectScope selectBitmap(dc.get(), picture.Handle());
    ui::SelectObjectScope selectPen(dc.get(), pen.get());
    ui::SelectObjectScope selectBrush(dc.get(), ::GetStockObject(NULL_BRUSH));
    ::SetROP2(dc.get(), R2_NOTXORPEN);
    ::Rectangle(dc.get(), FStartX, FStartY, x, y);
    ::GdiFlush();
    RECT changed = BandBounds(FStartX, FStartY, x, y);
    ::InvalidateRect(Image1.Handle(), &changed, FALSE);
}

void TVantorelCapture::CopySelectionToClipboard(int x, int y) {
    ui::TBitmap& picture = Image1.Picture();
    ui::UniqueDC frozen(::CreateCompatibleDC(nullptr));
    ui::SelectObjectScope select(frozen.get(), picture.Handle());
    ui::WindowDC screen(nullptr);
    capture::CopyRectToClipboard(screen.get(), frozen.get(), NormalisedRect(FStartX, FStartY, x, y));
}
