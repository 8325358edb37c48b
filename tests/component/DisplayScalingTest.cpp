// The main window at any display scale. Its figures are in 1/96 inch, so at 144 dpi the
// window, its controls and its font are 1.5 times their size at 96 dpi. A move to a display
// of another scale converts them all, and the move back gives the same pixels again.
#include <windows.h>

#include <commctrl.h>

#include <map>
#include <string>
#include <vector>

#include "component/WindowGeometry.h"
#include "support/MainFormFixture.h"
#include "ui/Dpi.h"

using DisplayScaling = MainFormFixture;
using namespace windowgeometry;

namespace {

SIZE WindowSize(HWND wnd) {
    RECT r;
    ::GetWindowRect(wnd, &r);
    return {r.right - r.left, r.bottom - r.top};
}

int FontHeight(HWND wnd) {
    LOGFONTW lf{};
    ::GetObjectW(FontOf(wnd), sizeof(lf), &lf);
    return lf.lfHeight;
}

// Every window the form shows, with its place in its parent. (The hidden page's controls
// are laid out again when it is shown.)
std::map<HWND, RECT> ShownBounds(HWND form) {
    std::map<HWND, RECT> bounds;
    ::EnumChildWindows(
        form,
        [](HWND child, LPARAM all) {
            if (::IsWindowVisible(child))
                (*reinterpret_cast<std::map<HWND, RECT>*>(all))[child] = BoundsInParent(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&bounds));
    return bounds;
}

void MoveToDisplayOf(HWND form, int dpi, RECT suggested) {
    ::SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

int GlyphSize(HWND button) {
    BUTTON_IMAGELIST list{};
    ::SendMessageW(button, BCM_GETIMAGELIST, 0, reinterpret_cast<LPARAM>(&list));
    int width = 0, height = 0;
    ::ImageList_GetIconSize(list.himl, &width, &height);
    return height;
}

int IconSize(HWND form, WPARAM which) {
    auto icon = reinterpret_cast<HICON>(::SendMessageW(form, WM_GETICON, which, 0));
    ICONINFO info{};
    if (!icon || !::GetIconInfo(icon, &info)) return 0;
    ui::UniqueBitmap mask(info.hbmMask), color(info.hbmColor);
    BITMAP bm{};
    ::GetObjectW(mask.get(), sizeof(bm), &bm);
    return bm.bmWidth;
}

int Scaled(int figure, int dpi) { return ::MulDiv(figure, dpi, 96); }

// Sizes given in the main window's figures (1/96 inch), as a user at 96 dpi sees them.
struct Figure {
    const char* name;
    const ui::TControl& control;
    int width;   // 0: not fixed by the figures (aligned to fill)
    int height;  // 0: not fixed by the figures
};

std::vector<Figure> Figures(const TVantorelForm& form) {
    return {
        {"EditFolder", form.EditFolder, 330, 21},
        {"BitBtnBrowse", form.BitBtnBrowse, 84, 24},
        {"BitBtnRecording", form.BitBtnRecording, 108, 24},
        {"EditName", form.EditName, 90, 21},
        {"ComboBoxClipboardText", form.ComboBoxClipboardText, 470, 0},
        {"Panel1", form.Panel1, 0, 89},
        {"Panel2", form.Panel2, 0, 58},
        {"StatusBar", form.StatusBar, 0, 20},
        {"Panel3", form.Panel3, 193, 0},
        {"Panel7", form.Panel7, 0, 32},
        {"BitBtnPrint", form.BitBtnPrint, 77, 24},
    };
}

void ExpectFiguresAt(TVantorelForm& form, int dpi) {
    for (const Figure& f : Figures(form)) {
        SCOPED_TRACE(f.name);
        SIZE size = WindowSize(f.control.Handle());
        // Each edge is rounded to its pixel: a size may be one pixel from the scaled figure.
        if (f.width) {
            EXPECT_NEAR(size.cx, Scaled(f.width, dpi), 1);
        }
        if (f.height) {
            EXPECT_NEAR(size.cy, Scaled(f.height, dpi), 1);
        }
    }
    EXPECT_EQ(FontHeight(form.EditFolder.Handle()), -Scaled(12, dpi));
    EXPECT_EQ(GlyphSize(form.BitBtnBrowse.Handle()), Scaled(16, dpi));
    EXPECT_EQ(GlyphSize(form.BitBtnRecording.Handle()), Scaled(16, dpi));
    EXPECT_EQ(IconSize(form.Handle(), ICON_BIG), ui::SystemMetricForDpi(SM_CXICON, dpi));
    EXPECT_EQ(IconSize(form.Handle(), ICON_SMALL), ui::SystemMetricForDpi(SM_CXSMICON, dpi));
    // The labels were measured again in the new font.
    for (const ui::TLabel* label : {&form.Label3, &form.Label4, &form.Label6, &form.Label8}) {
        EXPECT_GE(WindowSize(label->Handle()).cx, DrawnSize(label->Handle(), label->Text()).cx);
    }
}

}  // namespace

TEST_F(DisplayScaling, TheWindowItsControlsAndItsFontAreSizedForTheDisplay) {
    TVantorelForm& main = Start();
    int dpi = ui::WindowDpi(main.Handle());
    EXPECT_EQ(dpi, ui::SystemDpi());
    SIZE window = WindowSize(main.Handle());
    EXPECT_EQ(window.cx, Scaled(790, dpi));
    EXPECT_EQ(window.cy, Scaled(571, dpi));
    ExpectFiguresAt(main, dpi);
    // Moved (and made smaller if need be) onto the work area: a large scale on a small screen.
    RECT bounds, area, inside;
    ::GetWindowRect(main.Handle(), &bounds);
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    ::IntersectRect(&inside, &bounds, &area);
    EXPECT_TRUE(::EqualRect(&inside, &bounds));
}

TEST_F(DisplayScaling, AMoveToAnotherScaleConvertsEverythingAndTheMoveBackRestoresEveryPixel) {
    TVantorelForm& main = Start();
    // Small enough to stay on the screen at one and a half times the size.
    main.SetBounds(10, 10, 500, 400);
    main.Show();
    int dpi = ui::WindowDpi(main.Handle());
    RECT before;
    ::GetWindowRect(main.Handle(), &before);
    std::map<HWND, RECT> boundsBefore = ShownBounds(main.Handle());
    int fontBefore = FontHeight(main.EditFolder.Handle());

    int larger = dpi * 3 / 2;
    RECT suggested{before.left, before.top, before.left + (before.right - before.left) * 3 / 2,
                   before.top + (before.bottom - before.top) * 3 / 2};
    MoveToDisplayOf(main.Handle(), larger, suggested);
    RECT after;
    ::GetWindowRect(main.Handle(), &after);
    EXPECT_TRUE(::EqualRect(&after, &suggested));
    ExpectFiguresAt(main, larger);

    MoveToDisplayOf(main.Handle(), dpi, before);
    std::map<HWND, RECT> boundsAfter = ShownBounds(main.Handle());
    ASSERT_EQ(boundsAfter.size(), boundsBefore.size());
    for (const auto& [wnd, r] : boundsBefore) {
        wchar_t className[64] = {};
        ::GetClassNameW(wnd, className, 64);
        SCOPED_TRACE(testing::Message() << "window of class " << std::string(className, className + wcslen(className)));
        const RECT& a = boundsAfter.at(wnd);
        EXPECT_TRUE(::EqualRect(&r, &a)) << r.left << "," << r.top << "," << r.right << "," << r.bottom << " -> "
                                         << a.left << "," << a.top << "," << a.right << "," << a.bottom;
    }
    EXPECT_EQ(FontHeight(main.EditFolder.Handle()), fontBefore);
}

// Pictures stay pixel for pixel through moves to a larger and to a smaller scale, and their
// scroll boxes can still reach every pixel.
TEST_F(DisplayScaling, PicturesKeepTheirPixelSizeThroughAnyChangeOfScale) {
    TVantorelForm& main = Start();
    main.SetBounds(10, 10, 500, 400);
    main.Show();
    const int dpi = ui::WindowDpi(main.Handle());
    for (ui::TImage* image : {&main.ImageCurrent, &main.ImageView}) {
        image->Picture() = ui::TBitmap(800, 600);
        image->PictureChanged();
    }
    RECT home;
    ::GetWindowRect(main.Handle(), &home);
    auto scaled = [&](int to) {
        return RECT{home.left, home.top, home.left + ::MulDiv(home.right - home.left, to, dpi),
                    home.top + ::MulDiv(home.bottom - home.top, to, dpi)};
    };
    for (int to : {dpi * 3 / 2, dpi, dpi * 2 / 3, dpi}) {
        SCOPED_TRACE(testing::Message() << dpi << " -> " << to);
        MoveToDisplayOf(main.Handle(), to, scaled(to));
        for (const ui::TImage* image : {&main.ImageCurrent, &main.ImageView}) {
            EXPECT_EQ(WindowSize(image->Handle()).cx, 800);
            EXPECT_EQ(WindowSize(image->Handle()).cy, 600);
        }
        // The ClipBoard page's scroll box reaches the right and bottom edge.
        SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE};
        ASSERT_TRUE(::GetScrollInfo(main.ScrollBox1.Handle(), SB_HORZ, &info));
        EXPECT_EQ(info.nMax - info.nMin + 1, 800);
    }
}
