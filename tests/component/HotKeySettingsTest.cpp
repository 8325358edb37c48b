// The hotkeys the settings file chooses: each registered on its own, the ones another program
// holds named, and the menus showing the keys in use.
#include <windows.h>

#include <functional>
#include <map>

#include "support/MainFormFixture.h"

using hotkeys::TCommand;

namespace {

// Whether another program could register the key now.
bool Free(UINT modifiers, WORD key) {
    // The probe is a thread hotkey under its own id. Registration fails while any program, this
    // form included, holds the combination.
    if (!::RegisterHotKey(nullptr, 0xB000, modifiers, key)) return false;
    ::UnregisterHotKey(nullptr, 0xB000);
    return true;
}

// A hotkey held by another program while it lives.
class HeldKey {
public:
    // Held is false when the key was already taken. Tests assert it before relying on the hold.
    HeldKey(UINT modifiers, WORD key) : held_(::RegisterHotKey(nullptr, 0xB001, modifiers, key) != FALSE) {}
    ~HeldKey() {
        if (held_) ::UnregisterHotKey(nullptr, 0xB001);
    }
    bool Held() const { return held_; }

private:
    bool held_;
};

std::wstring ShortCutText(const ui::TMenuItem* item) { return ui::ShortCutToText(item->ShortCut()); }

}  // namespace

class HotKeySettings : public MainFormFixture {
protected:
    // The settings file is written whole with only this section, so every other setting is missing
    // from it.
    void WriteSettings(const std::string& hotKeys) {
        testsupport::WriteFileBytes(IniPath(), "[HOTKEYSettings]\r\n" + hotKeys);
    }
    // Opens the hotkey dialog and acts in it; the action ends by pressing OK or Cancel.
    void InDialog(TVantorelForm& f, const std::function<void(hotkeys::THotKeyDialog&)>& act) {
        // The callback is scheduled before CMFileHotKeysClick because that call blocks while the
        // dialog is open. acted proves the dialog was found, and the dialog pointer must be null
        // again once the call returns.
        bool acted = false;
        testsupport::RunLater(200, [&] {
            if (!f.FHotKeyDialog) return;
            acted = true;
            act(*f.FHotKeyDialog);
        });
        f.CMFileHotKeysClick();
        EXPECT_TRUE(acted);
        EXPECT_EQ(f.FHotKeyDialog, nullptr);
    }
    // The default "absent" tells a missing entry apart from an empty one, which is how a cleared
    // key is stored.
    std::wstring StoredKey(const wchar_t* name) const {
        return ui::TIniFile(IniPath()).ReadString(L"HOTKEYSettings", name, L"absent");
    }
};

namespace {

// What a user does by pressing a combination in a row's control.
void Press(hotkeys::THotKeyDialog& dialog, TCommand command, hotkeys::THotKey key) {
    // The row index is the command's enum value. RowChanged runs the row's checks, as a user's own
    // change would.
    const int row = static_cast<int>(command);
    dialog.Rows[row]->Key.SetHotKey(key.key, hotkeys::ControlModifiers(key));
    dialog.RowChanged(row);
}

// This reads what the row's control shows now, which a refused key must leave at its previous
// value.
hotkeys::THotKey Shown(hotkeys::THotKeyDialog& dialog, TCommand command) {
    const auto& control = dialog.Rows[static_cast<int>(command)]->Key;
    return hotkeys::FromControl(control.Key(), control.Modifiers());
}

// Posting lets the click run later from the message loop. An OK or Defaults click is therefore
// handled after the current callback returns, not inside it.
void Click(ui::TControl& button) { ::PostMessageW(button.Handle(), BM_CLICK, 0, 0); }

}  // namespace

// The test holds Ctrl+Alt+A before start. Every other command must be registered, with its default
// key now unavailable to others, and the status bar must name the held key.
TEST_F(HotKeySettings, AKeyAnotherProgramHoldsIsNamedAndTheOthersWork) {
    HeldKey held(MOD_CONTROL | MOD_ALT, 'A');
    ASSERT_TRUE(held.Held());
    TVantorelForm& f = Start();
    EXPECT_FALSE(f.FHotKeys.Registered(TCommand::ActiveWindow));
    for (const auto& info : hotkeys::Commands()) {
        if (info.command == TCommand::ActiveWindow) continue;
        EXPECT_TRUE(f.FHotKeys.Registered(info.command)) << testing::PrintToString(std::wstring(info.settingName));
        EXPECT_FALSE(Free(info.defaultKey.modifiers, info.defaultKey.key));
    }
    EXPECT_EQ(f.StatusBar.PanelText(0), L"Ctrl+Alt+A は他のプログラムが使用中です");

    // At exit exactly the nine are given back; the other program keeps its key.
    Close();
    for (const auto& info : hotkeys::Commands()) {
        if (info.command != TCommand::ActiveWindow) EXPECT_TRUE(Free(info.defaultKey.modifiers, info.defaultKey.key));
    }
    EXPECT_FALSE(Free(MOD_CONTROL | MOD_ALT, 'A'));
}

// Recording gets a new key and Hide is cleared. Rectangle gets Win+PrtSc, and ActiveWindow has no
// entry, so it keeps Ctrl+Alt+A. Ctrl+Alt+G and Ctrl+Alt+H must be free, and the status bar shows
// nothing.
TEST_F(HotKeySettings, ChosenKeysAreRegisteredAndShownInBothMenusClearedOnesLeftFree) {
    WriteSettings("Recording=Shift+Ctrl+F9\r\nHide=\r\nRectangle=Win+PrtSc\r\n");
    TVantorelForm& f = Start();

    EXPECT_FALSE(Free(MOD_CONTROL | MOD_SHIFT, VK_F9));
    EXPECT_TRUE(Free(MOD_CONTROL | MOD_ALT, 'G'));
    EXPECT_TRUE(Free(MOD_CONTROL | MOD_ALT, 'H'));
    EXPECT_FALSE(f.FHotKeys.Registered(TCommand::Hide));
    EXPECT_FALSE(Free(MOD_CONTROL | MOD_ALT, 'A'));
    EXPECT_TRUE(f.StatusBar.PanelText(0).empty());

    EXPECT_EQ(ShortCutText(f.CMFileStart), L"Shift+Ctrl+F9");
    EXPECT_EQ(ShortCutText(f.TaskMenuStart), L"Shift+Ctrl+F9");
    EXPECT_EQ(ShortCutText(f.CMWindowHide), L"");
    EXPECT_EQ(ShortCutText(f.TaskMenuWindowHide), L"");
    EXPECT_EQ(ShortCutText(f.CMCaptureRectangle), L"Win+PrtSc");
    EXPECT_EQ(ShortCutText(f.TaskMenuRectangle), L"Win+PrtSc");
    EXPECT_EQ(ShortCutText(f.CMCaptureActiveWindow), L"Ctrl+Alt+A");
    // Menu-only shortcuts stay.
    EXPECT_EQ(ShortCutText(f.CMOptionWindowName), L"Ctrl+Alt+N");

    // The chosen key, pressed as the user does, runs its command.
    testsupport::PressKeys({VK_CONTROL, VK_SHIFT, VK_F9});
    // The keys are sent as real input. PumpUntil runs messages until the hotkey has started
    // recording.
    EXPECT_TRUE(testsupport::PumpUntil([&] { return f.FRecording; }));
}

// The file has no hotkey section. Every command is probed as Ctrl+Alt plus its default key, so
// these defaults are expected to use Ctrl+Alt, and each tray item shows that key.
TEST_F(HotKeySettings, AnOldSettingsFileGivesTodaysTenKeys) {
    testsupport::WriteFileBytes(IniPath(), "[TEXTSettings]\r\nTextHistoryCount=5\r\n");
    TVantorelForm& f = Start();
    for (const auto& info : hotkeys::Commands()) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(info.settingName)));
        EXPECT_TRUE(f.FHotKeys.Registered(info.command));
        EXPECT_FALSE(Free(MOD_CONTROL | MOD_ALT, info.defaultKey.key));
        if (const ui::TMenuItem* item = f.MenuItemsOf(info.command).tray) {
            EXPECT_EQ(ShortCutText(item), std::wstring(L"Ctrl+Alt+") + static_cast<wchar_t>(info.defaultKey.key));
        }
    }
    Close();
    // Nothing is written for the keys until the user chooses them.
    EXPECT_EQ(ui::TIniFile(IniPath()).ReadString(L"HOTKEYSettings", L"ActiveWindow", L"absent"), L"absent");
}

// The dialog changes Recording and clears Hide. After OK, the new key is taken, the old keys are
// free, untouched Rectangle still holds Ctrl+Alt+R, and every key is written at once.
TEST_F(HotKeySettings, ChangedAndClearedKeysTakeEffectAtOnceAndAfterARestart) {
    TVantorelForm& f = Start();
    InDialog(f, [&](hotkeys::THotKeyDialog& dialog) {
        // While the dialog is open, the combinations reach its controls.
        EXPECT_TRUE(Free(MOD_CONTROL | MOD_ALT, 'G'));
        Press(dialog, TCommand::Recording, {MOD_CONTROL | MOD_SHIFT, VK_F9});
        Click(dialog.Rows[static_cast<int>(TCommand::Hide)]->ClearButton);
        // OK is scheduled for later, so the posted Clear click is handled before the dialog
        // applies and closes.
        testsupport::RunLater(100, [&] { Click(dialog.OKButton); });
    });
    EXPECT_FALSE(Free(MOD_CONTROL | MOD_SHIFT, VK_F9));
    EXPECT_TRUE(Free(MOD_CONTROL | MOD_ALT, 'G'));
    EXPECT_TRUE(Free(MOD_CONTROL | MOD_ALT, 'H'));
    EXPECT_FALSE(Free(MOD_CONTROL | MOD_ALT, 'R'));
    EXPECT_EQ(ShortCutText(f.CMFileStart), L"Shift+Ctrl+F9");
    EXPECT_EQ(ShortCutText(f.TaskMenuWindowHide), L"");
    // In the settings file at once, every key.
    EXPECT_EQ(StoredKey(L"Recording"), L"Shift+Ctrl+F9");
    EXPECT_EQ(StoredKey(L"Hide"), L"");
    EXPECT_EQ(StoredKey(L"Rectangle"), L"Ctrl+Alt+R");
    testsupport::PressKeys({VK_CONTROL, VK_SHIFT, VK_F9});
    EXPECT_TRUE(testsupport::PumpUntil([&] { return f.FRecording; }));

    Close();
    // Close frees the key. The restart registers it again from the settings file alone.
    EXPECT_TRUE(Free(MOD_CONTROL | MOD_SHIFT, VK_F9));
    TVantorelForm& again = Start();
    EXPECT_FALSE(Free(MOD_CONTROL | MOD_SHIFT, VK_F9));
    EXPECT_TRUE(Free(MOD_CONTROL | MOD_ALT, 'H'));
    EXPECT_EQ(ShortCutText(again.TaskMenuStart), L"Shift+Ctrl+F9");
}

// Three keys are refused: one another row uses, one a menu item uses, and the exit key. Each
// leaves Rectangle at Ctrl+Alt+R, in both its control and Keys().
TEST_F(HotKeySettings, AKeyAnotherRowOrAMenuUsesIsRefusedOnTheSpot) {
    TVantorelForm& f = Start();
    InDialog(f, [&](hotkeys::THotKeyDialog& dialog) {
        const struct {
            hotkeys::THotKey key;
            const wchar_t* message;
        } cases[] = {
            {{MOD_CONTROL | MOD_ALT, 'A'}, L"Ctrl+Alt+A は「ｱｸﾃｨﾌﾞｳｨﾝﾄﾞｳ」で使用中です"},
            {{MOD_CONTROL | MOD_ALT, 'N'}, L"Ctrl+Alt+N は「ｳｨﾝﾄﾞｳ名優先」で使用中です"},
            {{MOD_ALT, VK_F4}, L"Alt+F4 は「終了」で使用中です"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::PrintToString(std::wstring(c.message)));
            Press(dialog, TCommand::Rectangle, c.key);
            EXPECT_EQ(dialog.MessageLabel.Text(), c.message);
            EXPECT_EQ(Shown(dialog, TCommand::Rectangle), (hotkeys::THotKey{MOD_CONTROL | MOD_ALT, 'R'}));
            EXPECT_EQ(dialog.Keys()[static_cast<int>(TCommand::Rectangle)],
                      (hotkeys::THotKey{MOD_CONTROL | MOD_ALT, 'R'}));
        }
        // A key no one uses is taken; the defaults come back with their button.
        Press(dialog, TCommand::Rectangle, {MOD_CONTROL | MOD_SHIFT, 'R'});
        EXPECT_EQ(dialog.MessageLabel.Text(), L"");
        EXPECT_EQ(dialog.Keys()[static_cast<int>(TCommand::Rectangle)],
                  (hotkeys::THotKey{MOD_CONTROL | MOD_SHIFT, 'R'}));
        // Defaults is posted, so its effect is checked in a later callback, which also cancels
        // after a further change.
        Click(dialog.DefaultsButton);
        testsupport::RunLater(100, [&] {
            EXPECT_EQ(dialog.Keys(), hotkeys::DefaultKeys());
            EXPECT_EQ(Shown(dialog, TCommand::Rectangle), (hotkeys::THotKey{MOD_CONTROL | MOD_ALT, 'R'}));
            Press(dialog, TCommand::Rectangle, {MOD_CONTROL | MOD_SHIFT, 'R'});
            Click(dialog.CancelButton);
        });
    });
    // Cancelled: nothing changed, nothing written.
    EXPECT_FALSE(Free(MOD_CONTROL | MOD_ALT, 'R'));
    EXPECT_TRUE(Free(MOD_CONTROL | MOD_SHIFT, 'R'));
    // With Cancel, the Ctrl+Shift+R chosen before it is not registered and nothing is written.
    EXPECT_EQ(StoredKey(L"Rectangle"), L"absent");
}

// Viewer is given a key another program holds. The first OK registers Recording but keeps the
// dialog open with a note; a second OK with the same keys closes it. Viewer stays unregistered,
// but its key is still stored.
TEST_F(HotKeySettings, AKeyAnotherProgramHoldsIsMarkedWhenAppliedAndTheRestTakeEffect) {
    HeldKey held(MOD_CONTROL | MOD_SHIFT, VK_F10);
    ASSERT_TRUE(held.Held());
    TVantorelForm& f = Start();
    std::wstring note, message;
    bool stayedOpen = false;
    InDialog(f, [&](hotkeys::THotKeyDialog& dialog) {
        Press(dialog, TCommand::Viewer, {MOD_CONTROL | MOD_SHIFT, VK_F10});
        Press(dialog, TCommand::Recording, {MOD_CONTROL | MOD_SHIFT, VK_F9});
        Click(dialog.OKButton);
        testsupport::RunLater(200, [&] {
            stayedOpen = f.FHotKeyDialog != nullptr;
            note = dialog.Rows[static_cast<int>(TCommand::Viewer)]->Note.Text();
            message = dialog.MessageLabel.Text();
            Click(dialog.OKButton);  // the same keys again: closes, keeping them
        });
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(note, L"他のプログラムが使用中");
    EXPECT_EQ(message,
              L"Shift+Ctrl+F10 は他のプログラムが使用中です。別のキーを選ぶか、OK をもう一度押すとこのまま閉じます。");
    EXPECT_FALSE(Free(MOD_CONTROL | MOD_SHIFT, VK_F9));
    EXPECT_FALSE(f.FHotKeys.Registered(TCommand::Viewer));
    EXPECT_EQ(f.StatusBar.PanelText(0), L"Shift+Ctrl+F10 は他のプログラムが使用中です");
    EXPECT_EQ(StoredKey(L"Viewer"), L"Shift+Ctrl+F10");
}

namespace {

// Polish (programmers): AltGr with A, S and X types ą, ś and ź.
wchar_t PolishTyping(WORD key, UINT modifiers) {
    // A character is typed only when both Ctrl and Alt are among the modifiers, so adding Shift
    // still types. Zero means no character.
    static const std::map<WORD, wchar_t> polish = {{'A', L'ą'}, {'S', L'ś'}, {'X', L'ź'}};
    auto found = polish.find(key);
    return (modifiers & MOD_CONTROL) && (modifiers & MOD_ALT) && found != polish.end() ? found->second : 0;
}

}  // namespace

// The form is built by hand so its keyboard layout is set before FormCreate registers the hotkeys;
// Start would create it with the real layout. Ctrl+Alt+A, S and X stay free while R, which types
// nothing, is registered.
TEST_F(HotKeySettings, OnAnAltGrLayoutDefaultKeysThatTypeAreHeldBackUntilConfirmed) {
    form = std::make_unique<TVantorelForm>();
    form->KeyboardLayout = [] { return hotkeys::TTypedCharacter(PolishTyping); };
    form->FormCreate();
    TVantorelForm& f = *form;
    EXPECT_EQ(f.StatusBar.PanelText(0),
              L"Ctrl+Alt+A, Ctrl+Alt+S, Ctrl+Alt+X は文字の入力に使われるため登録していません "
              L"(ホットキーの設定で確認してください)");
    EXPECT_TRUE(Free(MOD_CONTROL | MOD_ALT, 'A'));
    EXPECT_TRUE(Free(MOD_CONTROL | MOD_ALT, 'X'));
    EXPECT_FALSE(Free(MOD_CONTROL | MOD_ALT, 'R'));
    // Confirmed in the dialog, they are registered, now and at the next start.
    InDialog(f, [&](hotkeys::THotKeyDialog& dialog) { Click(dialog.OKButton); });
    EXPECT_FALSE(Free(MOD_CONTROL | MOD_ALT, 'A'));
    EXPECT_FALSE(Free(MOD_CONTROL | MOD_ALT, 'X'));
    Close();
    // A new form with the same layout now registers the confirmed keys without a status message,
    // so the confirmation outlives the restart.
    form = std::make_unique<TVantorelForm>();
    form->KeyboardLayout = [] { return hotkeys::TTypedCharacter(PolishTyping); };
    form->FormCreate();
    EXPECT_FALSE(Free(MOD_CONTROL | MOD_ALT, 'A'));
    EXPECT_TRUE(form->StatusBar.PanelText(0).empty());
}

TEST_F(HotKeySettings, WhereCtrlAltTypesACharacterTheDialogShowsItAndAnotherModifierClearsIt) {
    auto typing = PolishTyping;
    TVantorelForm& f = Start();
    // The dialog is built directly from the default keys, the menu's reserved keys, the typing
    // function and a callback that reports no failed commands. It is never shown modally, so its
    // rows can be read right away.
    hotkeys::THotKeyDialog dialog(&f, hotkeys::DefaultKeys(), f.ReservedMenuKeys(), typing,
                                  [](const hotkeys::TKeys&) { return std::vector<TCommand>(); });
    auto note = [&](TCommand command) { return dialog.Rows[static_cast<int>(command)]->Note.Text(); };
    EXPECT_EQ(note(TCommand::ActiveWindow), L"「ą」の入力と重なります");
    EXPECT_EQ(note(TCommand::DelayRectangle), L"「ś」の入力と重なります");
    EXPECT_EQ(note(TCommand::Rectangle), L"");
    Press(dialog, TCommand::ActiveWindow, {MOD_CONTROL | MOD_SHIFT, 'A'});
    EXPECT_EQ(note(TCommand::ActiveWindow), L"");
    // Shift added to Ctrl+Alt still types ź, so the note comes back. The dialog's message then
    // mentions AltGr.
    Press(dialog, TCommand::DelaySelectWindow, {MOD_CONTROL | MOD_SHIFT | MOD_ALT, 'X'});
    EXPECT_EQ(note(TCommand::DelaySelectWindow), L"「ź」の入力と重なります");
    EXPECT_NE(dialog.MessageLabel.Text().find(L"AltGr"), std::wstring::npos);
}
