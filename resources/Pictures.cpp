#include "resources/Pictures.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

namespace vantorel {

namespace {

constexpr COLORREF kTransparent = RGB(255, 0, 255);
// The glyphs and the icon are designed on a grid of 16 x 16 units.
constexpr int kDesignGrid = 16;

// Paints with GDI into a square TBitmap through a memory DC. Shapes are given on a grid of
// `grid` units across the bitmap, and every coordinate goes to the nearest pixel, so one
// design draws sharp at any size. Frames and edges are one unit thick, at least a pixel.
class Canvas {
public:
    Canvas(ui::TBitmap& bitmap, int grid)
        : dc_(::CreateCompatibleDC(nullptr)), select_(dc_.get(), bitmap.Handle()), size_(bitmap.Width()), grid_(grid) {}
    void Fill(int l, int t, int r, int b, COLORREF color) { FillPixels({Px(l), Px(t), Px(r), Px(b)}, color); }
    void Frame(int l, int t, int r, int b, COLORREF color) {
        const RECT rc{Px(l), Px(t), Px(r), Px(b)};
        const int w = LineWidth();
        FillPixels({rc.left, rc.top, rc.right, rc.top + w}, color);
        FillPixels({rc.left, rc.bottom - w, rc.right, rc.bottom}, color);
        FillPixels({rc.left, rc.top, rc.left + w, rc.bottom}, color);
        FillPixels({rc.right - w, rc.top, rc.right, rc.bottom}, color);
    }
    void Ellipse(int l, int t, int r, int b, COLORREF fill, COLORREF edge) {
        // An inside-frame pen keeps a thick edge within the ellipse's bounds.
        WithFillAndEdge(fill, ui::UniquePen(::CreatePen(PS_INSIDEFRAME, LineWidth(), edge)),
                        [&] { ::Ellipse(dc_.get(), Px(l), Px(t), Px(r), Px(b)); });
    }
    void Polygon(std::initializer_list<POINT> points, COLORREF fill) {
        std::vector<POINT> pixels;
        for (POINT p : points) pixels.push_back({Px(p.x), Px(p.y)});
        WithFillAndEdge(fill, ui::UniquePen(::CreatePen(PS_SOLID, 1, fill)),
                        [&] { ::Polygon(dc_.get(), pixels.data(), static_cast<int>(pixels.size())); });
    }

private:
    int Px(int units) const { return (units * size_ + grid_ / 2) / grid_; }
    int LineWidth() const { return std::max(1, Px(1)); }
    void FillPixels(RECT rc, COLORREF color) {
        ui::UniqueBrush brush(::CreateSolidBrush(color));
        ::FillRect(dc_.get(), &rc, brush.get());
    }
    template <typename Draw>
    void WithFillAndEdge(COLORREF fill, ui::UniquePen edge, Draw draw) {
        ui::UniqueBrush brush(::CreateSolidBrush(fill));
        ui::SelectObjectScope selectBrush(dc_.get(), brush.get());
        ui::SelectObjectScope selectPen(dc_.get(), edge.get());
        draw();
    }

    ui::UniqueDC dc_;
    ui::SelectObjectScope select_;
    int size_;
    int grid_;
};

// A 1-bit bitmap whose 1 bits are the pixels isSet picks; CreateBitmap wants every row
// padded to a multiple of 16 bits.
template <typename IsSet>
ui::UniqueBitmap MonochromeBitmap(int width, int height, IsSet isSet) {
    const int stride = (width + 15) / 16 * 2;
    std::vector<BYTE> bits(static_cast<size_t>(stride) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (isSet(x, y)) bits[static_cast<size_t>(y) * stride + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
    return ui::UniqueBitmap(::CreateBitmap(width, height, 1, 1, bits.data()));
}

COLORREF Gray(COLORREF color) {
    int y = (GetRValue(color) * 30 + GetGValue(color) * 59 + GetBValue(color) * 11) / 100;
    y = 128 + y / 3;
    return RGB(y, y, y);
}

void DrawGlyphShape(Canvas& c, Glyph glyph, COLORREF (*tone)(COLORREF)) {
    switch (glyph) {
        case Glyph::RecordStart:
            c.Ellipse(2, 2, 14, 14, tone(RGB(220, 0, 0)), tone(RGB(128, 0, 0)));
            break;
        case Glyph::RecordStop:
            c.Fill(3, 3, 13, 13, tone(RGB(0, 0, 160)));
            break;
        case Glyph::Browse:
            c.Fill(1, 4, 15, 14, tone(RGB(230, 190, 60)));
            c.Fill(1, 2, 7, 4, tone(RGB(230, 190, 60)));
            c.Frame(1, 4, 15, 14, tone(RGB(128, 96, 0)));
            break;
        case Glyph::Reset:
            c.Ellipse(2, 2, 14, 14, tone(RGB(0, 160, 0)), tone(RGB(0, 96, 0)));
            c.Ellipse(5, 5, 11, 11, kTransparent, kTransparent);
            c.Polygon({{8, 0}, {13, 3}, {8, 6}}, tone(RGB(0, 96, 0)));
            break;
        case Glyph::Print:
            c.Fill(4, 1, 12, 6, tone(RGB(255, 255, 255)));
            c.Frame(4, 1, 12, 6, tone(RGB(0, 0, 0)));
            c.Fill(1, 6, 15, 12, tone(RGB(160, 160, 160)));
            c.Frame(1, 6, 15, 12, tone(RGB(0, 0, 0)));
            c.Fill(4, 10, 12, 15, tone(RGB(255, 255, 255)));
            c.Frame(4, 10, 12, 15, tone(RGB(0, 0, 0)));
            break;
        case Glyph::ToClip:
            c.Fill(3, 2, 13, 15, tone(RGB(200, 160, 100)));
            c.Fill(5, 4, 11, 13, tone(RGB(255, 255, 255)));
            c.Fill(6, 1, 10, 3, tone(RGB(90, 90, 90)));
            break;
    }
}

COLORREF Same(COLORREF color) { return color; }

// A clipboard with a picture on it, in the 16 colours of the standard palette.
void DrawMainIconShape(Canvas& c) {
    c.Fill(2, 2, 14, 16, RGB(128, 64, 0));
    c.Fill(3, 4, 13, 15, RGB(255, 255, 255));
    c.Fill(5, 1, 11, 4, RGB(192, 192, 192));
    c.Fill(4, 6, 12, 13, RGB(0, 0, 255));
    c.Polygon({{4, 13}, {7, 8}, {10, 13}}, RGB(0, 128, 0));
    c.Fill(9, 7, 11, 9, RGB(255, 255, 0));
}

// White where the screen shows through, black where the cursor is black.
ui::TBitmap CrossHairPicture(int size) {
    // Designed at 32 x 32: 3-pixel lines through the centre pixel that stop at a 9 x 9 square
    // round it, whose 1-pixel border is black and whose inside is open, so the pixel aimed at
    // stays visible. Other sizes keep the proportions and stay symmetric about the centre.
    const int centre = size / 2;
    const int halfLine = 3 * size / 64;
    const int halfSquare = (size + 4) / 8;
    const int open = halfSquare - std::max(1, (size + 16) / 32);
    auto around = [&](int half) { return std::pair{centre - half, centre + half + 1}; };
    const auto [lineFrom, lineTo] = around(halfLine);
    const auto [squareFrom, squareTo] = around(halfSquare);
    const auto [openFrom, openTo] = around(open);
    ui::TBitmap picture(size, size);
    {
        Canvas c(picture, size);  // in pixels
        c.Fill(0, 0, size, size, RGB(255, 255, 255));
        c.Fill(lineFrom, 0, lineTo, size, RGB(0, 0, 0));
        c.Fill(0, lineFrom, size, lineTo, RGB(0, 0, 0));
        c.Fill(squareFrom, squareFrom, squareTo, squareTo, RGB(0, 0, 0));
        c.Fill(openFrom, openFrom, openTo, openTo, RGB(255, 255, 255));
    }
    return picture;
}

}  // namespace

ui::TBitmap DrawGlyph(Glyph glyph, bool disabled, int size) {
    ui::TBitmap bitmap(size, size);
    Canvas canvas(bitmap, kDesignGrid);
    canvas.Fill(0, 0, kDesignGrid, kDesignGrid, kTransparent);
    DrawGlyphShape(canvas, glyph, disabled ? Gray : Same);
    return bitmap;
}

ui::UniqueIcon CreateMainIcon(int size) {
    ui::TBitmap picture(size, size);
    {
        Canvas c(picture, kDesignGrid);
        c.Fill(0, 0, kDesignGrid, kDesignGrid, kTransparent);
        DrawMainIconShape(c);
    }
    auto seeThrough = [&](int x, int y) { return picture.Pixel(x, y) == kTransparent; };
    // The mask's 1 bits let the screen through, and the colour bitmap must be black there.
    ui::UniqueBitmap mask = MonochromeBitmap(size, size, seeThrough);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (seeThrough(x, y)) picture.Pixels()[static_cast<size_t>(y) * size + x] = 0;
    ui::UniqueBitmap color = ui::CreateDeviceBitmap(picture);
    ICONINFO info{TRUE, 0, 0, mask.get(), color.get()};
    return ui::UniqueIcon(::CreateIconIndirect(&info));
}

ui::UniqueCursor CreateCrossHairCursor(int size) {
    const ui::TBitmap picture = CrossHairPicture(size);
    // A monochrome cursor's mask is twice as high: the AND bits (1 = the screen shows
    // through) above the XOR bits, all 0 here, as the cursor's pixels are black.
    ui::UniqueBitmap mask =
        MonochromeBitmap(size, 2 * size, [&](int x, int y) { return y < size && picture.Pixel(x, y) != 0; });
    const DWORD hotSpot = static_cast<DWORD>(size / 2);
    ICONINFO info{FALSE, hotSpot, hotSpot, mask.get(), nullptr};
    return ui::UniqueCursor(::CreateIconIndirect(&info));
}

}  // namespace vantorel
