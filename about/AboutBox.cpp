/*
 * Builds the modal about dialog: a bevelled panel holding the program icon and text labels, an OK
 * button that closes it with mrOk, and a button that opens the licence notices box as a modal of
 * its own. The icon is drawn fresh from the main icon at the window's DPI, once in the constructor
 * and again on every DPI change, so it keeps the system icon size.
 */
#include "about/AboutBox.h"

#include "Version.h"
#include "about/NoticesBox.h"
#include "resources/Pictures.h"
#include "ui/Dpi.h"

namespace {

// The icon as a picture at the system's icon size: drawn on the panel's face colour.
ui::TBitmap IconPicture(int dpi) {
    // The size comes from the icon metric for the given DPI, so the bitmap and the icon drawn into
    // it scale together.
    const int size = ui::SystemMetricForDpi(SM_CXICON, dpi);
    ui::TBitmap picture(size, size);
    ui::UniqueIcon icon = vantorel::CreateMainIcon(size);
    ui::UniqueDC dc(::CreateCompatibleDC(nullptr));
    ui::SelectObjectScope select(dc.get(), picture.Handle());
    // The face colour is filled first so that the icon's transparent pixels show the panel's
    // colour rather than the bitmap's starting content.
    RECT rc{0, 0, size, size};
    ::FillRect(dc.get(), &rc, ::GetSysColorBrush(COLOR_BTNFACE));
    ::DrawIconEx(dc.get(), 0, 0, icon.get(), size, size, 0, nullptr, DI_NORMAL);
    return picture;
}

}  // namespace

TAboutBox::TAboutBox(ui::TForm* owner)
    : ui::TForm(ui::TForm::DialogParams(L"TAboutBox", owner)),
      Panel1(this, ui::TAlign::None, 8, 8, 282, 161, {ui::TBevel::Lowered, ui::TBevel::Raised}),
      ProgramIcon(&Panel1, ui::TAlign::None, 12, 12, 32, 32, {.center = true}),
      ProductName(&Panel1, L"ｸﾘｯﾌﾟﾎﾞｰﾄﾞﾕｰﾃｨﾘﾃｨ  「Vantorel」", 56, 16, 216, 16),
      Version(&Panel1, L"Version " VANTOREL_VERSION_WIDE_TEXT, 56, 40, 216, 16),
      CopyrightHeading(&Panel1, L"著作権 :", 12, 72, 60, 16),
      Label1(&Panel1, VANTOREL_COPYRIGHT_WIDE_TEXT, 76, 72, 196, 16),
      Comments(&Panel1, L"Support E-Mail", 12, 104, 90, 32),
      Label2(&Panel1, L"support@vantorel.example", 104, 104, 170, 16),
      OKButton(this, L"OK", 52, 178, 75, 25),
      NoticesButton(this, L"ライセンス情報(&L)...", 135, 178, 111, 25) {
    SetText(L"ﾊﾞｰｼﾞｮﾝ情報");
    SetClientSize(298, 213);
    CenterOnScreen();
    // The DPI handler below runs only on a change, so the first picture is made here.
    ShowIcon();
    OnDpiChanged = [this] { ShowIcon(); };
    Label2.SetFontColor(RGB(0, 0, 255));
    Label2.SetUnderline(true);
    OKButton.SetDefault(true);
    ::SetWindowLongPtrW(OKButton.Handle(), GWLP_ID, IDOK);
    OKButton.OnClick = [this] { SetModalResult(ui::mrOk); };
    NoticesButton.OnClick = [this] { ShowNotices(); };
}

void TAboutBox::ShowNotices() {
    TNoticesBox box(this);
    ui::ShowModalAs(box, FNoticesBox);
}

void TAboutBox::ShowIcon() {
    // The picture is replaced in place, so PictureChanged is called after it to show the new one.
    ProgramIcon.Picture() = IconPicture(Dpi());
    ProgramIcon.PictureChanged();
}
