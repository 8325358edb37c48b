// The rectangle capture command: freeze the screen, let the user drag, then hide or show;
// and the last rectangle taken, again, without the overlay.
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/VantorelMainForm.h"
#include "capture/LastRegion.h"
#include "capture/ScreenGrab.h"
#include "capture/VantorelCaptureForm.h"
#include "capture/VirtualScreen.h"
#include "ui/Application.h"
#include "ui/Exception.h"
#include "ui/IniFile.h"

namespace {
// Time for other programs to repaint what the hidden main window uncovered.
constexpr DWORD kRepaintWaitMs = 300;
}  // namespace

void TVantorelForm::CMCaptureRectangleClick() {
    // A hotkey that arrives while a selection is on the screen does not start a second one.
    if (FCaptureForm) return;
    RunRectangleSelection(TSelectionUse::CopyFrozen);
    // Only the check box counts here, after a capture and after Esc alike.
    ShowOrHide(CheckBoxHideWindow.Checked());
}

std::optional<RECT> TVantorelForm::RunRectangleSelection(TSelectionUse use) {
    Hide();
    const ULONGLONG hidden = ::GetTickCount64();
    try {
        // The frozen screen's memory is taken while the other programs repaint.
        ui::TBitmap prepared = capture::ScreenSizedBitmap(capture::VirtualScreen(capture::Monitors()));
        const ULONGLONG spent = ::GetTickCount64() - hidden;
        if (spent < kRepaintWaitMs) ::Sleep(static_cast<DWORD>(kRepaintWaitMs - spent));
        FCaptureForm = std::make_unique<TVantorelCapture>(this, std::move(prepared));
    } catch (const ui::Exception&) {
        // No frozen screen (no memory for it): the command ends as after Esc, with the message.
        ShowOrHide(CheckBoxHideWindow.Checked());
        throw;
    }
    const std::vector<capture::Monitor> monitors = capture::Monitors();
    FCaptureForm->SetLastRegion(LastRegion(monitors));
    FCaptureForm->SetChooseOnly(use == TSelectionUse::ChooseOnly);
    FCaptureForm->FollowCursor();
    FCaptureForm->ShowModal();
    const std::optional<RECT> taken = FCaptureForm->Taken();
    FCaptureForm.reset();
    if (taken) RememberLastRegion(monitors, *taken);
    return taken;
}

void TVantorelForm::CMCaptureLastRectangleClick() {
    if (FCaptureForm || FPickMode) return;
    const std::vector<capture::Monitor> monitors = capture::Monitors();
    const std::optional<RECT> region = LastRegion(monitors);
    if (!region) {
        ui::Application().MessageBox(L"この画面構成で取り込んだ矩形領域がまだありません。\n"
                                     L"先に「矩形領域」で範囲を選んでください。",
                                     ui::Application().Title(), MB_OK | MB_ICONINFORMATION);
        return;
    }
    Hide();
    ::Sleep(kRepaintWaitMs);
    capture::CopyScreenRectToClipboard(*region, monitors);
    // As after a rectangle capture: only the check box counts.
    ShowOrHide(CheckBoxHideWindow.Checked());
}

std::optional<RECT> TVantorelForm::LastRegion(const std::vector<capture::Monitor>& monitors) const {
    if (FIniFileName.empty()) return std::nullopt;
    try {
        return capture::ReadLastRegion(ui::TIniFile(FIniFileName), monitors);
    } catch (const std::exception&) {
        // A settings file that cannot be read has no rectangle to give.
        return std::nullopt;
    }
}

void TVantorelForm::RememberLastRegion(const std::vector<capture::Monitor>& monitors, const RECT& r) {
    if (FIniFileName.empty()) return;
    try {
        ui::TIniFile ini(FIniFileName);
        capture::WriteLastRegion(ini, monitors, r);
        ini.UpdateFile();
    } catch (const std::exception&) {
        // The capture is done; only the next "last rectangle" is lost, and the exit reports
        // a settings file it cannot write.
    }
}
