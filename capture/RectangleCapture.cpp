// The rectangle capture command: freeze the screen, let the user drag, then hide or show.
#include <memory>
#include <utility>

#include "app/VantorelMainForm.h"
#include "capture/ScreenGrab.h"
#include "capture/VantorelCaptureForm.h"
#include "capture/VirtualScreen.h"
#include "ui/Exception.h"

namespace {
// Time for other programs to repaint what the hidden main window uncovered.
constexpr DWORD kRepaintWaitMs = 300;
}  // namespace

void TVantorelForm::CMCaptureRectangleClick() {
    // A hotkey that arrives while a selection is on the screen does not start a second one.
    if (FCaptureForm) return;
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
    FCaptureForm->FollowCursor();
    FCaptureForm->ShowModal();
    FCaptureForm.reset();
    // Only the check box counts here, after a capture and after Esc alike.
    ShowOrHide(CheckBoxHideWindow.Checked());
}
