#pragma once
// A timer that calls OnTimer on the GUI thread at a fixed interval.
#include <functional>

#include "ui/Control.h"

namespace ui {

class TTimer : public TControl {
public:
    explicit TTimer(UINT intervalMs = 1000, bool enabled = true);
    void SetEnabled(bool enabled);
    std::function<void()> OnTimer;

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    UINT interval_;
};

}  // namespace ui
