/*
 * Draws the selection's magnifier for one point of a frozen screen image. The constructor fixes
 * every size from the dpi. PlaceFor picks the panel's rectangle beside the cursor. Paint then
 * fills that rectangle in a fixed order: the dark panel, the enlarged pixels, the cross, and up to
 * three text lines.
 */
#include "capture/Loupe.h"

#include <algorithm>
#include <cwchar>

#include "capture/VirtualScreen.h"
#include "ui/Dpi.h"

namespace capture {

namespace {

constexpr int kZoomAt96Dpi = 8;
constexpr int kFontHeight = 12;   // 1/96 inch
constexpr int kLineSpacing = 4;   // 1/96 inch
constexpr int kCursorGap = 20;    // 1/96 inch between the cursor and the loupe
constexpr COLORREF kPanelColour = RGB(32, 32, 32);
constexpr COLORREF kTextColour = RGB(255, 255, 255);
constexpr COLORREF kOffImageColour = RGB(64, 64, 64);

void Fill(HDC dc, const RECT& r, COLORREF colour) {
    ui::UniqueBrush brush(::CreateSolidBrush(colour));
    ::FillRect(dc, &r, brush.get());
}

// FrameRect draws a one-pixel border of the inflated rectangle, so an inflate of 2 or 1 puts a
// ring just outside r, and 0 puts it on r's own edge.
void Frame(HDC dc, RECT r, int inflate, int stockBrush) {
    ::InflateRect(&r, inflate, inflate);
    ::FrameRect(dc, &r, static_cast<HBRUSH>(::GetStockObject(stockBrush)));
}

void Invert(HDC dc, int left, int top, int right, int bottom) {
    if (right > left && bottom > top) ::PatBlt(dc, left, top, right - left, bottom - top, DSTINVERT);
}

// The pixel keeps red in bits 16 to 23 and blue in bits 0 to 7, the reverse of a COLORREF, so each
// byte is taken out and rebuilt with RGB.
COLORREF ColourOf(uint32_t pixel) { return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF); }

}  // namespace

// The zoom never falls below 8 screen pixels per frozen pixel, even under 96 dpi; the line height
// holds the font and its spacing.
TLoupe::TLoupe(int dpi)
    : zoom_(std::max(kZoomAt96Dpi, ui::UnitsToPixels(kZoomAt96Dpi, dpi))),
      lineHeight_(ui::UnitsToPixels(kFontHeight + kLineSpacing, dpi)),
      gap_(ui::UnitsToPixels(kCursorGap, dpi)),
      font_(::CreateFontW(-ui::UnitsToPixels(kFontHeight, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                          L"ＭＳ Ｐゴシック")) {}

// At zoom 8 the square side is 15 x 8 + 2 = 122, one border pixel on each side. Below it are three
// text lines and half a line more, which PaintTexts splits into a quarter-line pad above the text
// and the rest under it.
SIZE TLoupe::Size() const {
    const int side = kSpan * zoom_ + 2;
    return {side, side + 3 * lineHeight_ + lineHeight_ / 2};
}

// Each axis is decided alone: on a monitor ending at 1920, with the cursor at x 1900, gap 20 and
// width 122, the right edge would be 2042, so x becomes 1900 - 20 - 122 = 1758; the max keeps it
// from starting left of the monitor.
RECT TLoupe::PlaceFor(POINT at, const RECT& bounds) const {
    const SIZE size = Size();
    LONG x = at.x + gap_;
    if (x + size.cx > bounds.right) x = std::max(bounds.left, at.x - gap_ - size.cx);
    LONG y = at.y + gap_;
    if (y + size.cy > bounds.bottom) y = std::max(bounds.top, at.y - gap_ - size.cy);
    return {x, y, x + size.cx, y + size.cy};
}

RECT TLoupe::PixelsIn(const RECT& place) const {
    return {place.left + 1, place.top + 1, place.left + 1 + kSpan * zoom_, place.top + 1 + kSpan * zoom_};
}

void TLoupe::Paint(HDC dc, const RECT& place, const ui::TBitmap& frozen, const TView& view) const {
    const RECT pixels = PixelsIn(place);
    Fill(dc, place, kPanelColour);
    PaintPixels(dc, pixels, frozen, view.at);
    PaintCross(dc, pixels);
    PaintTexts(dc, place, frozen, view);
}

void TLoupe::PaintPixels(HDC dc, const RECT& pixels, const ui::TBitmap& frozen, POINT at) const {
    // The grey stays for cells that fall outside the frozen image near its edges.
    Fill(dc, pixels, kOffImageColour);
    // The frozen pixels around `at` that exist; each becomes a square of zoom x zoom.
    const RECT around{at.x - kCentre, at.y - kCentre, at.x - kCentre + kSpan, at.y - kCentre + kSpan};
    // With the cursor at (3, 5), around is (-4, -2, 11, 13) and shown is (0, 0, 11, 13), so the
    // copy starts 4 cells right and 2 down in the loupe.
    const RECT shown = Intersection(around, {0, 0, frozen.Width(), frozen.Height()});
    if (IsEmptyRect(shown)) return;
    ui::UniqueDC memory(::CreateCompatibleDC(dc));
    ui::SelectObjectScope select(memory.get(), frozen.Handle());
    // COLORONCOLOR copies each frozen pixel as a solid block, with no mixing of neighbours; the
    // old mode is put back afterwards.
    const int oldMode = ::SetStretchBltMode(dc, COLORONCOLOR);
    ::StretchBlt(dc, pixels.left + (shown.left - around.left) * zoom_, pixels.top + (shown.top - around.top) * zoom_,
                 (shown.right - shown.left) * zoom_, (shown.bottom - shown.top) * zoom_, memory.get(), shown.left,
                 shown.top, shown.right - shown.left, shown.bottom - shown.top, SRCCOPY);
    ::SetStretchBltMode(dc, oldMode);
}

// A black and a white ring around the middle square, seen on any colour, and inverted lines
// from it to the edges through the middle of its row and column; the square itself stays
// whole.
void TLoupe::PaintCross(HDC dc, const RECT& pixels) const {
    const RECT centre{pixels.left + kCentre * zoom_, pixels.top + kCentre * zoom_,
                      pixels.left + (kCentre + 1) * zoom_, pixels.top + (kCentre + 1) * zoom_};
    // Both rings lie outside the middle cell, so its pixel shows unaltered; the inverted arms stop
    // two pixels short of it and leave the rings alone.
    Frame(dc, centre, 2, BLACK_BRUSH);
    Frame(dc, centre, 1, WHITE_BRUSH);
    const int midX = centre.left + zoom_ / 2, midY = centre.top + zoom_ / 2;
    Invert(dc, pixels.left, midY, centre.left - 2, midY + 1);
    Invert(dc, centre.right + 2, midY, pixels.right, midY + 1);
    Invert(dc, midX, pixels.top, midX + 1, centre.top - 2);
    Invert(dc, midX, centre.bottom + 2, midX + 1, pixels.bottom);
}

void TLoupe::PaintTexts(HDC dc, const RECT& place, const ui::TBitmap& frozen, const TView& view) const {
    const int pad = lineHeight_ / 4;
    RECT line{place.left + pad, PixelsIn(place).bottom + pad, place.right - pad, 0};
    line.bottom = line.top + lineHeight_;
    ui::SelectObjectScope selectFont(dc, font_.get());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, kTextColour);
    const auto write = [&](const std::wstring& text, int indent) {
        RECT r = line;
        r.left += indent;
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        ::OffsetRect(&line, 0, lineHeight_);
    };
    write(PositionText(view.screenAt), 0);
    const bool onImage = view.at.x >= 0 && view.at.y >= 0 && view.at.x < frozen.Width() && view.at.y < frozen.Height();
    // Off the image the colour line stays empty but still takes its row, so the size is always on
    // the third row.
    if (onImage) {
        const uint32_t pixel = frozen.Pixel(view.at.x, view.at.y);
        // The swatch is a pad smaller than the line at top and bottom, and its text starts a pad
        // to its right.
        const int side = lineHeight_ - 2 * pad;
        RECT swatch{line.left, line.top + pad, line.left + side, line.top + pad + side};
        Fill(dc, swatch, ColourOf(pixel));
        Frame(dc, swatch, 0, WHITE_BRUSH);
        write(ColourText(pixel), side + pad);
    } else {
        ::OffsetRect(&line, 0, lineHeight_);
    }
    if (view.selection) write(SizeText(*view.selection), 0);
}

std::wstring TLoupe::PositionText(POINT p) { return std::to_wstring(p.x) + L", " + std::to_wstring(p.y); }

std::wstring TLoupe::SizeText(SIZE s) { return std::to_wstring(s.cx) + L" x " + std::to_wstring(s.cy); }

std::wstring TLoupe::ColourText(uint32_t pixel) {
    wchar_t text[8];
    // Eight units hold '#', six digits and the terminator; only the low 24 bits are printed, in
    // the pixel's own RRGGBB order.
    std::swprintf(text, 8, L"#%06X", static_cast<unsigned>(pixel & 0xFFFFFF));
    return text;
}

}  // namespace capture
