#include "resources/Pictures.h"

#include <array>

namespace vantorel {

namespace {

constexpr COLORREF kTransparent = RGB(255, 0, 255);

// Paints with GDI into a TBitmap through a memory DC.
class Canvas {
public:
    explicit Canvas(ui::TBitmap& bitmap) : dc_(::CreateCompatibleDC(nullptr)), select_(dc_.get(), bitmap.Handle()) {}
    HDC dc() const { return dc_.get(); }
    void Fill(int l, int t, int r, int b, COLORREF color) {
        RECT rc{l, t, r, b};
        ui::UniqueBrush brush(::CreateSolidBrush(color));
        ::FillRect(dc_.get(), &rc, brush.get());
    }
    void Frame(int l, int t, int r, int b, COLORREF color) {
        Fill(l, t, r, t + 1, color);
        Fill(l, b - 1, r, b, color);
        Fill(l, t, l + 1, b, color);
        Fill(r - 1, t, r, b, color);
    }
    void Ellipse(int l, int t, int r, int b, COLORREF fill, COLORREF edge) {
        WithFillAndEdge(fill, edge, [&] { ::Ellipse(dc_.get(), l, t, r, b); });
    }
    void Polygon(std::initializer_list<POINT> points, COLORREF fill) {
        WithFillAndEdge(fill, fill, [&] { ::Polygon(dc_.get(), points.begin(), static_cast<int>(points.size())); });
    }

private:
    template <typename Draw>
    void WithFillAndEdge(COLORREF fill, COLORREF edge, Draw draw) {
        ui::UniqueBrush brush(::CreateSolidBrush(fill));
        ui::UniquePen pen(::CreatePen(PS_SOLID, 1, edge));
        ui::SelectObjectScope selectBrush(dc_.get(), brush.get());
        ui::SelectObjectScope selectPen(dc_.get(), pen.get());
        draw();
    }

    ui::UniqueDC dc_;
    ui::SelectObjectScope select_;
};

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

}  // namespace

ui::TBitmap DrawGlyph(Glyph glyph, bool disabled) {
    ui::TBitmap bitmap(16, 16);
    Canvas canvas(bitmap);
    canvas.Fill(0, 0, 16, 16, kTransparent);
    DrawGlyphShape(canvas, glyph, disabled ? Gray : Same);
    return bitmap;
}

ui::UniqueIcon CreateMainIcon(int size) {
    // A clipboard with a picture on it, in the 16 colours of the standard palette.
    ui::TBitmap color(size, size);
    {
        Canvas c(color);
        int u = size / 16;
        c.Fill(0, 0, size, size, RGB(0, 0, 0));
        c.Fill(2 * u, 2 * u, 14 * u, 16 * u, RGB(128, 64, 0));
        c.Fill(3 * u, 4 * u, 13 * u, 15 * u, RGB(255, 255, 255));
        c.Fill(5 * u, 1 * u, 11 * u, 4 * u, RGB(192, 192, 192));
        c.Fill(4 * u, 6 * u, 12 * u, 13 * u, RGB(0, 0, 255));
        c.Polygon({{4 * u, 13 * u}, {7 * u, 8 * u}, {10 * u, 13 * u}}, RGB(0, 128, 0));
        c.Fill(9 * u, 7 * u, 11 * u, 9 * u, RGB(255, 255, 0));
    }
    ui::TBitmap mask(size, size);
    {
        Canvas c(mask);
        int u = size / 16;
        c.Fill(0, 0, size, size, RGB(255, 255, 255));
        c.Fill(2 * u, 2 * u, 14 * u, 16 * u, RGB(0, 0, 0));
        c.Fill(5 * u, 1 * u, 11 * u, 4 * u, RGB(0, 0, 0));
    }
    ui::UniqueBitmap colorDdb = color.CreateDeviceBitmap();
    ui::UniqueBitmap maskMono(::CreateBitmap(size, size, 1, 1, nullptr));
    {
        ui::UniqueDC dc(::CreateCompatibleDC(nullptr));
        ui::SelectObjectScope select(dc.get(), maskMono.get());
        mask.Draw(dc.get(), 0, 0);
    }
    ICONINFO info{TRUE, 0, 0, maskMono.get(), colorDdb.get()};
    return ui::UniqueIcon(::CreateIconIndirect(&info));
}

ui::UniqueCursor CreateCrossHairCursor() {
    // AND mask 1 = transparent, XOR mask 1 = white; AND 0 with XOR 0 = black.
    std::array<BYTE, 32 * 4> andMask;
    std::array<BYTE, 32 * 4> xorMask{};
    andMask.fill(0xFF);
    auto black = [&](int x, int y) { andMask[y * 4 + x / 8] &= static_cast<BYTE>(~(0x80 >> (x % 8))); };
    for (int i = 0; i < 32; ++i) {
        for (int w = 15; w <= 17; ++w) {
            bool inSquare = i >= 12 && i <= 20;
            if (!inSquare) {
                black(w, i);  // vertical line
                black(i, w);  // horizontal line
            }
        }
    }
    for (int i = 12; i <= 20; ++i) {  // the hollow square at the crossing
        black(i, 12);
        black(i, 20);
        black(12, i);
        black(20, i);
    }
    return ui::UniqueCursor(
        ::CreateCursor(::GetModuleHandleW(nullptr), 16, 16, 32, 32, andMask.data(), xorMask.data()));
}

}  // namespace vantorel
