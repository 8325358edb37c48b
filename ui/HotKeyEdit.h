#pragma once
// The system's hotkey control: the user presses a key combination and it shows and holds it.
#include <functional>

#include "ui/Control.h"

namespace ui {

class THotKeyEdit : public TControl {
public:
    THotKeyEdit(TWinContainer* parent, int left, int top, int width, int height);
    // The virtual key (0 for none) and its HOTKEYF_ modifiers.
    WORD Key() const;
    BYTE Modifiers() const;
    // Changes the shown combination without OnChange.
    void SetHotKey(WORD key, BYTE modifiers);
    // Runs when the user has pressed another combination.
    std::function<void()> OnChange;
    void HandleCommand(WORD code) override;
};

}  // namespace ui
