#include "about/NoticesBox.h"

#include <string_view>

#include "ui/Text.h"

std::wstring ThirdPartyNotices() {
    HMODULE program = ::GetModuleHandleW(nullptr);
    HRSRC found = ::FindResourceW(program, L"THIRD_PARTY_NOTICES", MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    HGLOBAL loaded = found ? ::LoadResource(program, found) : nullptr;
    const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
    if (!bytes) return {};
    // Written with a byte-order mark: UTF-8 whatever the code page.
    const std::wstring text =
        ui::DecodeFileText(std::string_view(static_cast<const char*>(bytes), ::SizeofResource(program, found)));
    // An edit box breaks lines at CR LF only.
    std::wstring lines;
    for (const std::wstring& line : ui::SplitLines(text)) lines += line + L"\r\n";
    return lines;
}

namespace {

// Licence texts are laid out in columns of a fixed-pitch font, 80 to the line.
ui::TForm::Params FixedPitchDialog(ui::TForm* owner) {
    ui::TForm::Params params = ui::TForm::DialogParams(L"TNoticesBox", owner);
    params.font.name = L"ＭＳ ゴシック";
    return params;
}

}  // namespace

TNoticesBox::TNoticesBox(ui::TForm* owner)
    : ui::TForm(FixedPitchDialog(owner)),
      NoticesText(this, 8, 8, 584, 368, {.readOnly = true, .multiLine = true}),
      OKButton(this, L"OK", 262, 386, 75, 25) {
    SetText(L"ライセンス情報");
    SetClientSize(600, 419);
    CenterOnScreen();
    const std::wstring notices = ThirdPartyNotices();
    NoticesText.SetText(notices.empty() ? L"このプログラムにはライセンス情報が含まれていません。" : notices);
    OKButton.SetDefault(true);
    ::SetWindowLongPtrW(OKButton.Handle(), GWLP_ID, IDOK);
    OKButton.OnClick = [this] { SetModalResult(ui::mrOk); };
}
