// Where the main window may be: parked outside every monitor while a window is picked, and
// brought back onto a monitor when the display configuration leaves it on none.
#include "app/VantorelMainForm.h"
#include "capture/VirtualScreen.h"

void TVantorelForm::ParkOffScreen() {
    POINT place = capture::ParkingPlace(PixelBounds(), capture::Monitors());
    MoveToPixels(place.x, place.y);
}

void TVantorelForm::KeepOnAMonitor() {
    std::vector<capture::Monitor> monitors = capture::Monitors();
    const RECT& r = PixelBounds();
    if (capture::OnSomeMonitor(r, monitors)) return;
    SetPixelBounds(capture::FitInto(r, capture::NearestMonitor(r, monitors).work));
}

void TVantorelForm::WireDisplayEvents() {
    // A monitor unplugged, or its resolution or task bar changed. While a pick is under way
    // the window stays parked; the end of the pick puts it back and looks again.
    auto keepOnAMonitor = [this](ui::TMessage&) {
        if (!FPickMode) KeepOnAMonitor();
    };
    MessageMap[WM_DISPLAYCHANGE] = keepOnAMonitor;
    MessageMap[WM_SETTINGCHANGE] = [this, keepOnAMonitor](ui::TMessage& m) {
        if (m.WParam == SPI_SETWORKAREA) keepOnAMonitor(m);
    };
}
