#pragma once
// "ホットキーの設定": a row per hotkey command, each changed by pressing the combination, cleared
// to turn it off; a key another row or a menu already uses is refused on the spot, and one
// another program holds is marked when the dialog is applied.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hotkeys/HotKeys.h"
#include "ui/Form.h"
#include "ui/HotKeyEdit.h"
#include "ui/StdCtrls.h"

namespace hotkeys {

// A key the program's menus use for something else.
struct TReservedKey {
    THotKey key;
    std::wstring use;  // the menu item's name
};

class THotKeyDialog : public ui::TForm {
public:
    // Registers the keys and gives the commands whose key another program holds.
    using TApply = std::function<std::vector<TCommand>(const TKeys&)>;
    THotKeyDialog(ui::TForm* owner, const TKeys& keys, std::vector<TReservedKey> reserved, TTypedCharacter layout,
                  TApply apply);

    struct TRow {
        TRow(ui::TWinContainer* parent, const TCommandInfo& info, int top);
        ui::TLabel Name;
        ui::THotKeyEdit Key;
        ui::TBitBtn ClearButton;
        ui::TLabel Note;
    };
    std::vector<std::unique_ptr<TRow>> Rows;  // in the order of TCommand
    ui::TLabel MessageLabel;
    ui::TBitBtn DefaultsButton;
    ui::TBitBtn OKButton;
    ui::TBitBtn CancelButton;

    // The keys as the dialog holds them now.
    const TKeys& Keys() const { return keys_; }
    // What the user does in a row's hotkey control (tests call it after setting the control).
    void RowChanged(int row);

private:
    void SetRow(int row, THotKey key);
    void ShowNote(int row, bool takenElsewhere);
    // Who else uses the key: another row's name or a menu item's; empty when no one does.
    std::wstring UserOf(THotKey key, int row) const;
    void OkClick();

    TKeys keys_;
    std::vector<TReservedKey> reserved_;
    TTypedCharacter layout_;
    TApply apply_;
    // The keys the last OK applied, when another program held some of them: a second OK on
    // the same keys closes the dialog, keeping them.
    std::optional<TKeys> appliedWithTaken_;
};

// Between the dialog's hotkey control and the keys: HOTKEYF_ modifiers against MOD_ ones.
THotKey FromControl(WORD key, BYTE modifiers);
BYTE ControlModifiers(THotKey hotKey);

}  // namespace hotkeys
