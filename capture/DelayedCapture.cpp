// The delayed twins of the capture commands: wait the delay field's time, then capture.
#include <algorithm>

#include "app/VantorelMainForm.h"

namespace {
// The delay field's range; a value typed but not yet corrected by the field is held to it,
// so that no value becomes an endless wait.
constexpr int kMinDelayMs = 500;
constexpr int kMaxDelayMs = 5000;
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
    ::Sleep(CaptureDelay());
    CMCaptureRectangleClick();
}
