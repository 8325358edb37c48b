// The rectangle capture command: freeze the screen, let the user drag, then hide or show.
#include <memory>
#include <utility>

#include "app/VantorelMainForm.h"
#include "capture/VantorelCaptureForm.h"

namespace {
// Time for other programs to repaint what the hidden main window uncovered.
constexpr DWORD kRepaintWaitMs = 300;
}  // namespace

void TVantorelForm::CMCaptureRectangleClick() {
    Hide();
    ::Sleep(kRepaintWaitMs);
    auto selection = std::make_unique<TVantorelCapture>(this);
    FCaptureForm = selection.get();
    selection->ShowModal();
    FCaptureForm = nullptr;
    selection.reset();
    // Only the check box counts here, after a capture and after Esc alike.
    ShowOrHide(CheckBoxHideWindow.Checked());
}

TVantorelForm::CaptureFormOwner::~CaptureFormOwner() { delete std::exchange(form, nullptr); }

void TVantorelForm::DestroyCaptureForm() { delete std::exchange(FCaptureForm, nullptr); }
