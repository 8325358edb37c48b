// The delayed twins of the capture commands: wait the delay field's time, then capture; or,
// with "範囲を先に選ぶ", select the rectangle first, wait, and take the live screen there.
#include <algorithm>
#include <optional>
#include <string>

#include "app/VantorelMainForm.h"
#include "capture/ScreenGrab.h"
#include "capture/VirtualScreen.h"
#include "ui/Application.h"

namespace {
// The delay field's range; a value typed but not yet corrected by the field is held to it,
// so that no value becomes an endless wait.
constexpr int kMinDelayMs = 500;
constexpr int kMaxDelayMs = 5000;
// How often the count-down shows the time left.
constexpr ULONGLONG kCountDownStepMs = 250;
}  // namespace

int TVantorelForm::CaptureDelay() const { return std::clamp(CSpinEditDelay.Value(), kMinDelayMs, kMaxDelayMs); }

void TVantorelForm::CMCaptureDelayActiveWindowClick() {
    ::Sleep(CaptureDelay());
    CMCaptureActiveWindowClick();
}

void TVantorelForm::CMCaptureDelaySelectWindowClick() {
    ::Sleep(CaptureDelay());
    CMCaptureSelectWindowClick();
}

void TVantorelForm::CMCaptureDelayRectangleClick() {
    if (CMOptionSelectFirst->Checked()) {
        SelectThenCaptureAfterDelay();
        return;
    }
    ::Sleep(CaptureDelay());
    CMCaptureRectangleClick();
}

void TVantorelForm::SelectThenCaptureAfterDelay() {
    if (FCaptureForm) return;
    const std::optional<RECT> chosen = RunRectangleSelection(TSelectionUse::ChooseOnly);
    if (chosen) {
        // Meanwhile the user opens the menu or points at what shows the tooltip.
        CountDown(CaptureDelay());
        capture::CopyScreenRectToClipboard(*chosen, capture::Monitors());
    }
    ShowOrHide(CheckBoxHideWindow.Checked());
}

void TVantorelForm::CountDown(int ms) {
    const ULONGLONG end = ::GetTickCount64() + static_cast<ULONGLONG>(ms);
    for (ULONGLONG now = ::GetTickCount64(); now < end; now = ::GetTickCount64()) {
        const ULONGLONG left = end - now;
        const std::wstring line = L"あと " + std::to_wstring((left + 999) / 1000) + L" 秒で選んだ範囲を取り込みます";
        ShowStatusLine(line);
        SetTrayTip(ui::Application().Title() + L" - " + line);
        ::Sleep(static_cast<DWORD>(std::min<ULONGLONG>(left, kCountDownStepMs)));
    }
    ShowStatusLine(L"");
    SetTrayTip(ui::Application().Title());
}
