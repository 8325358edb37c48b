/*
 * The dialog keeps its own copy of the keys in keys_, with one row of controls per command placed
 * at kRowTop + row * kRowHeight. Every change goes through SetRow or RowChanged, so a row's
 * control, its entry in keys_ and its note stay in step. RowChanged refuses a combination that
 * another row or a reserved menu key already uses, and puts the row's previous key back. Otherwise
 * it takes the key and warns when Ctrl+Alt types a character. OkClick hands keys_ to apply_; when
 * apply_ reports commands held elsewhere, the dialog stays open with those rows marked.
 */
#include "hotkeys/HotKeyDialog.h"

#include <commctrl.h>

#include <algorithm>

namespace hotkeys {

namespace {

constexpr int kRowTop = 12;
// Each row sits 30 pixels below the one before, and the message label and buttons are placed below
// the last row from the same numbers: with 11 commands the label's top is 12 + 11 * 30 + 6 = 348.
constexpr int kRowHeight = 30;
constexpr COLORREF kWarning = RGB(192, 0, 0);

struct ModifierPair {
    UINT hotKey;
    BYTE control;
};
// The hotkey control's HOTKEYF_ flags against RegisterHotKey's MOD_ flags; Win has no entry, so
// ControlModifiers drops MOD_WIN and FromControl never gives it.
constexpr ModifierPair kModifierPairs[] = {
    {MOD_SHIFT, HOTKEYF_SHIFT},
    {MOD_CONTROL, HOTKEYF_CONTROL},
    {MOD_ALT, HOTKEYF_ALT},
};

}  // namespace

THotKey FromControl(WORD key, BYTE modifiers) {
    // A key of 0 is a cleared control and gives an empty hotkey, whatever modifiers come with it.
    if (key == 0) return {};
    THotKey hotKey{0, key};
    for (const ModifierPair& pair : kModifierPairs) {
        if (modifiers & pair.control) hotKey.modifiers |= pair.hotKey;
    }
    return hotKey;
}

BYTE ControlModifiers(THotKey hotKey) {
    BYTE modifiers = 0;
    for (const ModifierPair& pair : kModifierPairs) {
        if (hotKey.modifiers & pair.hotKey) modifiers |= pair.control;
    }
    return modifiers;
}

// Labels sit 4 pixels lower than the 23-pixel control and button so their text lines up with them.
THotKeyDialog::TRow::TRow(ui::TWinContainer* parent, const TCommandInfo& info, int top)
    : Name(parent, info.label, 12, top + 4, 150, 17),
      Key(parent, 168, top, 160, 23),
      ClearButton(parent, L"ｸﾘｱ", 336, top, 60, 23),
      Note(parent, L"", 404, top + 4, 190, 17) {}

THotKeyDialog::THotKeyDialog(ui::TForm* owner, const TKeys& keys, std::vector<TReservedKey> reserved,
                             TTypedCharacter layout, TApply apply)
    : ui::TForm(ui::TForm::DialogParams(L"THotKeyDialog", owner)),
      MessageLabel(this, L"", 12, kRowTop + kCommandCount * kRowHeight + 6, 582, 34),
      DefaultsButton(this, L"既定に戻す(&D)", 12, kRowTop + kCommandCount * kRowHeight + 48, 110, 25),
      OKButton(this, L"OK", 416, kRowTop + kCommandCount * kRowHeight + 48, 85, 25),
      CancelButton(this, L"ｷｬﾝｾﾙ", 509, kRowTop + kCommandCount * kRowHeight + 48, 85, 25),
      keys_(keys),
      reserved_(std::move(reserved)),
      layout_(std::move(layout)),
      apply_(std::move(apply)) {
    SetText(L"ホットキーの設定");
    for (const TCommandInfo& info : Commands()) {
        // The row index is the command's value, so Rows[row] matches keys_[row] only because
        // Commands() lists the commands in TCommand order.
        const int row = static_cast<int>(info.command);
        Rows.push_back(std::make_unique<TRow>(this, info, kRowTop + row * kRowHeight));
        // The handlers capture the row index and look the row up in Rows when they fire.
        Rows.back()->Key.OnChange = [this, row] { RowChanged(row); };
        Rows.back()->ClearButton.OnClick = [this, row] {
            // Clearing bypasses the in-use check, because an empty key is never in use.
            SetRow(row, {});
            MessageLabel.SetText(L"");
        };
        SetRow(row, keys_[row]);
    }
    MessageLabel.SetFontColor(kWarning);
    SetClientSize(606, kRowTop + kCommandCount * kRowHeight + 85);
    CenterOnScreen();
    DefaultsButton.OnClick = [this] {
        const TKeys defaults = DefaultKeys();
        // The defaults are set without checking them against the reserved menu keys.
        for (int row = 0; row < kCommandCount; ++row) SetRow(row, defaults[row]);
        MessageLabel.SetText(L"");
    };
    OKButton.SetDefault(true);
    ::SetWindowLongPtrW(OKButton.Handle(), GWLP_ID, IDOK);
    OKButton.OnClick = [this] { OkClick(); };
    ::SetWindowLongPtrW(CancelButton.Handle(), GWLP_ID, IDCANCEL);
    CancelButton.OnClick = [this] { SetModalResult(ui::mrCancel); };
}

// ShowNote with false still checks CharacterTyped, so a Ctrl+Alt key that types keeps its warning
// after SetRow.
void THotKeyDialog::SetRow(int row, THotKey key) {
    keys_[row] = key;
    Rows[row]->Key.SetHotKey(key.key, ControlModifiers(key));
    ShowNote(row, false);
}

void THotKeyDialog::ShowNote(int row, bool takenElsewhere) {
    ui::TLabel& note = Rows[row]->Note;
    std::wstring text;
    // The other-program mark takes the place of the typed-character warning; an empty text clears
    // the note.
    if (takenElsewhere) {
        text = L"他のプログラムが使用中";
    } else if (const wchar_t typed = CharacterTyped(keys_[row], layout_)) {
        // Where Ctrl+Alt is AltGr the key types this; Ctrl+Shift or Win would not.
        text = std::wstring(L"「") + typed + L"」の入力と重なります";
    }
    note.SetFontColor(kWarning);
    note.SetText(text);
    ::InvalidateRect(note.Handle(), nullptr, TRUE);
}

std::wstring THotKeyDialog::UserOf(THotKey key, int row) const {
    // An empty key is in no one's use, so any number of rows can be cleared; another row is named
    // before a menu item.
    if (key.Empty()) return {};
    for (int other = 0; other < kCommandCount; ++other) {
        if (other != row && keys_[other] == key) return Commands()[other].label;
    }
    for (const TReservedKey& reserved : reserved_) {
        if (reserved.key == key) return reserved.use;
    }
    return {};
}

void THotKeyDialog::RowChanged(int row) {
    const THotKey pressed = FromControl(Rows[row]->Key.Key(), Rows[row]->Key.Modifiers());
    const std::wstring user = UserOf(pressed, row);
    if (!user.empty()) {
        // Refused on the spot: the row keeps the key it had.
        MessageLabel.SetText(HotKeyText(pressed) + L" は「" + user + L"」で使用中です");
        // Writing the old key back into the control undoes what the user pressed.
        SetRow(row, keys_[row]);
        return;
    }
    MessageLabel.SetText(CharacterTyped(pressed, layout_)
                             ? L"このキーボードでは Ctrl+Alt は AltGr として文字を入力します。"
                               L"Ctrl+Shift などもお選びいただけます。"
                             : L"");
    // keys_ takes the pressed key only after it has passed the in-use check.
    keys_[row] = pressed;
    ShowNote(row, false);
}

void THotKeyDialog::OkClick() {
    // A second OK closes only when keys_ is unchanged since the OK that met keys held elsewhere;
    // after any change apply_ runs again.
    if (appliedWithTaken_ && *appliedWithTaken_ == keys_) {
        SetModalResult(ui::mrOk);
        return;
    }
    const std::vector<TCommand> taken = apply_(keys_);
    if (taken.empty()) {
        SetModalResult(ui::mrOk);
        return;
    }
    appliedWithTaken_ = keys_;
    for (int row = 0; row < kCommandCount; ++row) {
        // A row is marked when its command is in taken; the others get their ordinary note back.
        const bool isTaken = std::find(taken.begin(), taken.end(), static_cast<TCommand>(row)) != taken.end();
        ShowNote(row, isTaken);
    }
    MessageLabel.SetText(KeysText(keys_, taken) +
                         L" は他のプログラムが使用中です。別のキーを選ぶか、OK をもう一度押すとこのまま閉じます。");
}

}  // namespace hotkeys
