// What the tool rows of the ClipBoard page show: whole label texts clear of their fields,
// every control inside its row, whole numbers in the spin edits, and whole character cells
// (an underscore sits below the baseline) in every edit field. And in the menus, shortcuts
// clear of their captions.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "component/CaptureTestSupport.h"
#include "component/WindowGeometry.h"
#include "support/MainFormFixture.h"

using MainFormLayout = MainFormFixture;

using namespace windowgeometry;

namespace {

int CellHeight(HWND wnd) {
    ui::WindowDC dc(wnd);
    ui::SelectObjectScope font(dc.get(), FontOf(wnd));
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc.get(), &tm);
    return tm.tmHeight;
}

// What a control covers on its parent: its window, and the arrows of a spin edit.
RECT Footprint(const ui::TControl& control) {
    RECT r = BoundsInParent(control.Handle());
    HWND parent = ::GetParent(control.Handle());
    for (HWND arrows = nullptr; (arrows = ::FindWindowExW(parent, arrows, UPDOWN_CLASSW, nullptr));) {
        if (reinterpret_cast<HWND>(::SendMessageW(arrows, UDM_GETBUDDY, 0, 0)) != control.Handle()) continue;
        RECT a = BoundsInParent(arrows);
        ::UnionRect(&r, &r, &a);
    }
    return r;
}

// The edit window that shows a field's text: the field itself or a combo box's edit part.
HWND EditOf(const ui::TControl& field) {
    HWND part = ::FindWindowExW(field.Handle(), nullptr, L"Edit", nullptr);
    return part ? part : field.Handle();
}

RECT FormattingRect(HWND edit) {
    RECT r{};
    ::SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    return r;
}

}  // namespace

TEST_F(MainFormLayout, LabelsShowTheirWholeTextClearOfTheFieldBeside) {
    TVantorelForm& f = Start();
    constexpr int kMinGap = 4;
    struct Case {
        ui::TLabel& label;
        ui::TControl& field;
    } cases[] = {
        {f.Label1, f.EditFolder},       {f.Label2, f.EditName},
        {f.Label3, f.CSpinEditNo},      {f.Label4, f.CSpinEditStep},
        {f.Label7, f.CSpinEditDelay},   {f.Label9, f.ComboBoxType},
        {f.Label8, f.ComboBoxBits},     {f.Label5, f.ComboBoxClipboardText},
        {f.Label6, f.CSpinEditMaxRows},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.label.Text()));
        int textWidth = DrawnSize(c.label.Handle(), c.label.Text()).cx;
        RECT label = BoundsInParent(c.label.Handle());
        EXPECT_LE(textWidth, label.right - label.left);
        EXPECT_LE(label.left + textWidth + kMinGap, Footprint(c.field).left);
    }
}

TEST_F(MainFormLayout, EveryControlFitsItsRowWithoutOverlapping) {
    TVantorelForm& f = Start();
    std::vector<std::vector<const ui::TControl*>> rows = {
        {&f.Label1, &f.EditFolder, &f.BitBtnBrowse, &f.BitBtnRecording, &f.CheckBoxHideWindow},
        {&f.Label2, &f.EditName, &f.Label3, &f.CSpinEditNo, &f.Label4, &f.CSpinEditStep, &f.BitBtnReset, &f.Label7,
         &f.CSpinEditDelay, &f.Label9, &f.ComboBoxType, &f.Label8, &f.ComboBoxBits},
        {&f.Label5, &f.ComboBoxClipboardText, &f.Label6, &f.CSpinEditMaxRows, &f.CheckTextClip},
    };
    for (const auto& row : rows) {
        RECT panel;
        ::GetClientRect(::GetParent(row.front()->Handle()), &panel);
        int right = 0;
        for (const ui::TControl* control : row) {
            RECT r = Footprint(*control);
            EXPECT_GE(r.left, right) << testing::PrintToString(control->Text());
            right = r.right;
        }
        EXPECT_LE(right, panel.right) << testing::PrintToString(row.back()->Text());
    }
}

TEST_F(MainFormLayout, SpinEditsShowTheirWidestNumbersWhole) {
    TVantorelForm& f = Start();
    struct Case {
        ui::TCSpinEdit& field;
        const wchar_t* widest;
    } cases[] = {
        {f.CSpinEditNo, L"99999"},
        {f.CSpinEditStep, L"100"},
        {f.CSpinEditDelay, L"5000"},
        {f.CSpinEditMaxRows, L"1000"},
    };
    for (const auto& c : cases) {
        RECT text = FormattingRect(c.field.Handle());
        EXPECT_LE(DrawnSize(c.field.Handle(), c.widest).cx, text.right - text.left) << testing::PrintToString(c.widest);
    }
}

TEST_F(MainFormLayout, EditFieldsShowTheWholeCharacterCell) {
    TVantorelForm& f = Start();
    f.Show();
    ::SetForegroundWindow(f.Handle());
    ::SetFocus(f.BitBtnBrowse.Handle());  // no caret or selection in the fields
    ui::TControl* fields[] = {&f.EditFolder,      &f.EditName,     &f.CSpinEditNo,  &f.CSpinEditStep,
                              &f.CSpinEditDelay,  &f.ComboBoxType, &f.ComboBoxBits, &f.ComboBoxClipboardText,
                              &f.CSpinEditMaxRows};
    for (ui::TControl* field : fields) {
        HWND edit = EditOf(*field);
        SCOPED_TRACE(testing::PrintToString(field->Text()));
        RECT client, text = FormattingRect(edit);
        ::GetClientRect(edit, &client);
        EXPECT_GE(text.top, client.top);
        EXPECT_LE(text.top + CellHeight(edit), std::min(text.bottom, client.bottom));
        if (edit != field->Handle()) {  // and the entries of a combo box's list
            EXPECT_GE(::SendMessageW(field->Handle(), CB_GETITEMHEIGHT, 0, 0), CellHeight(edit));
        }

        // Underscores alone: they show only if the bottom of the cell is drawn.
        field->SetText(L"____");
        ::UpdateWindow(edit);
        POINT origin{0, 0};
        ::ClientToScreen(edit, &origin);
        ui::TBitmap seen =
            capturetest::GrabScreen({origin.x, origin.y, origin.x + client.right, origin.y + client.bottom});
        uint32_t background = seen.Pixel(client.right - 1, 0);
        long long ink = 0;
        for (int y = 0; y < seen.Height(); ++y) {
            for (int x = 0; x < seen.Width(); ++x) ink += seen.Pixel(x, y) != background;
        }
        EXPECT_GT(ink, 0);
    }
}

namespace {

// For each item of a shown popup menu with a shortcut: the widest blank run of columns
// between its first and last drawn pixel (-1 when the item cannot be seen). Captions and
// shortcuts hold no blank as wide as an em, so an em or more is the gap between them.
std::vector<int> ShortCutGaps(HMENU menu) {
    std::vector<int> gaps;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        wchar_t text[128] = L"";
        ::GetMenuStringW(menu, i, text, 128, MF_BYPOSITION);
        if (!wcschr(text, L'\t')) continue;
        RECT item;
        if (!::GetMenuItemRect(nullptr, menu, i, &item)) {
            gaps.push_back(-1);
            continue;
        }
        ui::TBitmap seen = capturetest::GrabScreen(item);
        uint32_t background = seen.Pixel(1, seen.Height() / 2);
        int widest = 0, run = 0;
        bool inked = false;
        for (int x = 0; x < seen.Width(); ++x) {
            bool ink = false;
            for (int y = 0; y < seen.Height() && !ink; ++y) ink = seen.Pixel(x, y) != background;
            if (!ink) {
                ++run;
                continue;
            }
            if (inked) widest = std::max(widest, run);
            inked = true;
            run = 0;
        }
        gaps.push_back(widest);
    }
    return gaps;
}

// Opens a menu with show (which returns when the menu closes) and measures it while shown.
std::vector<int> ShortCutGapsOf(const std::function<void()>& show, const std::function<HMENU()>& shown) {
    std::vector<int> gaps;
    testsupport::RunLater(300, [&] {
        gaps = ShortCutGaps(shown());
        ::EndMenu();
    });
    show();
    return gaps;
}

int MenuFontEm() {
    NONCLIENTMETRICSW metrics{sizeof(metrics)};
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    ui::UniqueFont font(::CreateFontIndirectW(&metrics.lfMenuFont));
    ui::WindowDC screen(nullptr);
    ui::SelectObjectScope select(screen.get(), font.get());
    TEXTMETRICW tm{};
    ::GetTextMetricsW(screen.get(), &tm);
    return tm.tmHeight - tm.tmInternalLeading;
}

}  // namespace

TEST_F(MainFormLayout, MenuShortCutsStandAnEmClearOfEveryCaption) {
    TVantorelForm& f = Start();
    f.Show();
    std::vector<HMENU> popups;
    HMENU bar = f.MainMenu1.Handle();
    for (int i = 0; i < ::GetMenuItemCount(bar); ++i) {
        HMENU popup = ::GetSubMenu(bar, i);
        popups.push_back(popup);
        for (int j = 0; j < ::GetMenuItemCount(popup); ++j) {
            if (HMENU sub = ::GetSubMenu(popup, j)) popups.push_back(sub);
        }
    }
    std::vector<int> gaps;
    for (HMENU popup : popups) {
        auto shown = ShortCutGapsOf([&] { ::TrackPopupMenu(popup, TPM_RETURNCMD, 100, 100, 0, f.Handle(), nullptr); },
                                    [&] { return popup; });
        gaps.insert(gaps.end(), shown.begin(), shown.end());
    }
    auto tray =
        ShortCutGapsOf([&] { f.TaskbarMenu.Popup(f.Handle(), 100, 100); }, [&] { return f.TaskbarMenu.ShownHandle(); });
    gaps.insert(gaps.end(), tray.begin(), tray.end());

    EXPECT_FALSE(gaps.empty());
    int em = MenuFontEm();
    for (int gap : gaps) EXPECT_GE(gap, em);
}
