/*
 * One table, kCommands, holds each command's setting name, dialog label and default key in
 * TCommand order. DefaultKeys, ReadChoice, WriteChoice, HeldBackForTyping and Register all walk
 * it, indexing TKeys by the command's value. Text goes through ui's shortcut form: HotKeyText maps
 * the MOD_ flags to ui shift states through kModifiers, and ParseHotKey splits on '+' and matches
 * each part against the same table. LayoutInUse and CharacterTyped decide whether a Ctrl+Alt
 * combination types a character, and HeldBackForTyping uses that to keep unconfirmed defaults from
 * being registered. TRegistrations remembers which ids RegisterHotKey accepted, so UnregisterAll
 * releases only those.
 */
#include "hotkeys/HotKeys.h"

#include <algorithm>
#include <cwctype>

#include "ui/Control.h"
#include "ui/KeyNames.h"

namespace hotkeys {

namespace {

// Every default is an uppercase letter, whose character code is also its virtual key code.
constexpr THotKey CtrlAlt(char key) { return {MOD_CONTROL | MOD_ALT, static_cast<WORD>(key)}; }

// DefaultKeys indexes by the command field, but Commands()[i] is read by position too, so the
// order must stay that of TCommand.
constexpr std::array<TCommandInfo, kCommandCount> kCommands = {{
    {TCommand::ActiveWindow, L"ActiveWindow", L"ｱｸﾃｨﾌﾞｳｨﾝﾄﾞｳ", CtrlAlt('A')},
    {TCommand::Rectangle, L"Rectangle", L"矩形領域", CtrlAlt('R')},
    {TCommand::SelectWindow, L"SelectWindow", L"指定ｳｨﾝﾄﾞｳ", CtrlAlt('W')},
    {TCommand::DelayActiveWindow, L"DelayActiveWindow", L"ﾃﾞｨﾚｲ ｱｸﾃｨﾌﾞｳｨﾝﾄﾞｳ", CtrlAlt('B')},
    {TCommand::DelayRectangle, L"DelayRectangle", L"ﾃﾞｨﾚｲ 矩形領域", CtrlAlt('S')},
    {TCommand::DelaySelectWindow, L"DelaySelectWindow", L"ﾃﾞｨﾚｲ 指定ｳｨﾝﾄﾞｳ", CtrlAlt('X')},
    {TCommand::Recording, L"Recording", L"記録開始/停止", CtrlAlt('G')},
    {TCommand::Viewer, L"Viewer", L"ﾋﾞｭｰﾜｰ", CtrlAlt('V')},
    {TCommand::Show, L"Show", L"ｳｨﾝﾄﾞｳ表示", CtrlAlt('Q')},
    {TCommand::Hide, L"Hide", L"非表示", CtrlAlt('H')},
    {TCommand::LastRectangle, L"LastRectangle", L"前回の矩形領域", CtrlAlt('L')},
}};

struct Modifier {
    UINT hotKey;
    unsigned shift;
    const wchar_t* name;
};
// ParseHotKey compares these names with upper-cased parts of the text, so they must stay
// upper-case.
constexpr Modifier kModifiers[] = {
    {MOD_SHIFT, ui::ssShift, L"SHIFT"},
    {MOD_CONTROL, ui::ssCtrl, L"CTRL"},
    {MOD_ALT, ui::ssAlt, L"ALT"},
    {MOD_WIN, ui::ssWin, L"WIN"},
};

std::wstring Upper(std::wstring_view text) {
    std::wstring upper(text);
    for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(c));
    return upper;
}

// Keys that type a character or move the caret in every program.
bool TypesByItself(WORD key) {
    // VK_NUMPAD0 to VK_DIVIDE are the keypad digits and operators; VK_PRIOR to VK_DOWN are Page Up
    // and Page Down, End, Home and the arrows.
    return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') || (key >= VK_NUMPAD0 && key <= VK_DIVIDE) ||
           (key >= VK_OEM_1 && key <= VK_OEM_3) || (key >= VK_OEM_4 && key <= VK_OEM_8) || key == VK_OEM_102 ||
           key == VK_SPACE || key == VK_RETURN || key == VK_TAB || key == VK_BACK || key == VK_ESCAPE ||
           key == VK_DELETE || (key >= VK_PRIOR && key <= VK_DOWN) || key == VK_INSERT;
}

}  // namespace

const std::array<TCommandInfo, kCommandCount>& Commands() { return kCommands; }

TKeys DefaultKeys() {
    TKeys keys;
    for (const TCommandInfo& info : kCommands) keys[static_cast<int>(info.command)] = info.defaultKey;
    return keys;
}

ui::TShortCut ShortCutOf(THotKey hotKey) {
    // The virtual key passes through unchanged; only the four MOD_ flags in kModifiers carry over.
    ui::TShortCut shortCut{hotKey.key, 0};
    for (const Modifier& m : kModifiers) {
        if (hotKey.modifiers & m.hotKey) shortCut.shift |= m.shift;
    }
    return shortCut;
}

THotKey FromShortCut(ui::TShortCut shortCut) {
    THotKey hotKey{0, shortCut.key};
    for (const Modifier& m : kModifiers) {
        if (shortCut.shift & m.shift) hotKey.modifiers |= m.hotKey;
    }
    return hotKey;
}

std::wstring HotKeyText(THotKey hotKey) { return ui::ShortCutToText(ShortCutOf(hotKey)); }

bool UsableAsHotKey(THotKey hotKey) {
    // An empty key counts as usable; Shift alone does not make a typing key usable, so Shift+A
    // fails while Ctrl+A passes.
    if (hotKey.Empty()) return true;
    return !TypesByItself(hotKey.key) || (hotKey.modifiers & (MOD_CONTROL | MOD_ALT | MOD_WIN)) != 0;
}

std::optional<THotKey> ParseHotKey(std::wstring_view text) {
    THotKey hotKey;
    size_t start = 0;
    for (;;) {
        const size_t plus = text.find(L'+', start);
        // The last part is the key; "Ctrl++" would be the plus key, which has no name here.
        if (plus == std::wstring_view::npos || plus + 1 == text.size()) {
            hotKey.key = ui::KeyFromName(text.substr(start));
            break;
        }
        // For "ctrl+Alt+F5" the parts CTRL and ALT set their flags, and "F5" is left for
        // KeyFromName.
        const std::wstring part = Upper(text.substr(start, plus - start));
        const Modifier* found = nullptr;
        for (const Modifier& m : kModifiers) {
            if (part == m.name) found = &m;
        }
        // One unknown modifier name rejects the whole text.
        if (!found) return std::nullopt;
        hotKey.modifiers |= found->hotKey;
        start = plus + 1;
    }
    if (hotKey.Empty() || !UsableAsHotKey(hotKey)) return std::nullopt;
    return hotKey;
}

TChoice ReadChoice(const ui::TIniFile& ini) {
    // The defaults with nothing chosen: the base for every command whose value is absent.
    TChoice choice{DefaultKeys(), {}};
    for (const TCommandInfo& info : kCommands) {
        const int i = static_cast<int>(info.command);
        // "?" reads as no hotkey either way: it tells an absent value from an empty one.
        const std::wstring text = ini.ReadString(kSection, info.settingName, L"?");
        if (text == L"?") continue;
        // An empty value is the user's choice of no hotkey, so it still counts as chosen.
        choice.chosen[i] = true;
        if (text.empty()) {
            choice.keys[i] = {};
        } else if (auto parsed = ParseHotKey(text)) {
            choice.keys[i] = *parsed;
        } else {
            // A value edited into something unreadable keeps the default, still to be confirmed.
            choice.chosen[i] = false;
        }
    }
    return choice;
}

void WriteChoice(ui::TIniFile& ini, const TKeys& keys) {
    for (const TCommandInfo& info : kCommands) {
        // An empty key is written as HotKeyText's empty text, which ReadChoice reads back as a
        // chosen "no hotkey".
        ini.WriteString(kSection, info.settingName, HotKeyText(keys[static_cast<int>(info.command)]));
    }
}

TTypedCharacter LayoutInUse() {
    // The layout is taken once, when the function is made; later calls of the returned function do
    // not see a layout change.
    const HKL layout = ::GetKeyboardLayout(0);
    return [layout](WORD key, UINT modifiers) -> wchar_t {
        BYTE state[256] = {};
        const BYTE down = 0x80;
        // Both the generic and the left-hand key codes are marked down; 0x80 is the bit that marks
        // a key down in a keyboard state array.
        if (modifiers & MOD_CONTROL) state[VK_CONTROL] = state[VK_LCONTROL] = down;
        if (modifiers & MOD_ALT) state[VK_MENU] = state[VK_LMENU] = down;
        if (modifiers & MOD_SHIFT) state[VK_SHIFT] = state[VK_LSHIFT] = down;
        wchar_t typed[8] = {};
        const UINT scan = ::MapVirtualKeyExW(key, MAPVK_VK_TO_VSC, layout);
        // Flag 4: the layout's dead-key state stays as the user left it.
        const int count = ::ToUnicodeEx(key, scan, state, typed, 8, 4, layout);
        if (count == 0) return 0;
        // A dead key (count -1) takes the keystroke as much as a character does.
        return typed[0] >= 0x20 ? typed[0] : 0;
    };
}

wchar_t CharacterTyped(THotKey hotKey, const TTypedCharacter& layout) {
    const UINT ctrlAlt = MOD_CONTROL | MOD_ALT;
    // Ctrl+Alt+Shift passes the check as well; anything with Win, or without both Ctrl and Alt,
    // gives 0.
    if (hotKey.Empty() || (hotKey.modifiers & ctrlAlt) != ctrlAlt || (hotKey.modifiers & MOD_WIN)) return 0;
    return layout(hotKey.key, hotKey.modifiers);
}

std::vector<TCommand> HeldBackForTyping(const TChoice& choice, const TTypedCharacter& layout) {
    std::vector<TCommand> held;
    for (const TCommandInfo& info : kCommands) {
        const int i = static_cast<int>(info.command);
        // Only an unconfirmed default is held back; a Ctrl+Alt key the user chose is registered
        // even if it types.
        if (!choice.chosen[i] && CharacterTyped(choice.keys[i], layout) != 0) held.push_back(info.command);
    }
    return held;
}

std::vector<TCommand> TRegistrations::Register(HWND window, const TKeys& keys, const std::vector<TCommand>& heldBack) {
    // Unregistering first lets Register be called again to replace the whole set.
    UnregisterAll();
    window_ = window;
    std::vector<TCommand> taken;
    for (const TCommandInfo& info : kCommands) {
        const int id = static_cast<int>(info.command);
        const THotKey key = keys[id];
        if (key.Empty() || std::find(heldBack.begin(), heldBack.end(), info.command) != heldBack.end()) continue;
        // The id is the command's value, 0 to 10; MOD_NOREPEAT keeps a held-down key from sending
        // repeated WM_HOTKEY messages.
        registered_[id] = ::RegisterHotKey(window, id, key.modifiers | MOD_NOREPEAT, key.key) != FALSE;
        if (!registered_[id]) taken.push_back(info.command);
    }
    return taken;
}

void TRegistrations::UnregisterAll() {
    for (int id = kCommandCount - 1; id >= 0; --id) {
        if (registered_[id]) ::UnregisterHotKey(window_, id);
        // Every flag is reset, so Registered is false for all commands afterwards.
        registered_[id] = false;
    }
}

std::wstring KeysText(const TKeys& keys, const std::vector<TCommand>& commands) {
    std::wstring text;
    for (TCommand command : commands) {
        // The keys appear in the order of `commands`, separated by ", ".
        if (!text.empty()) text += L", ";
        text += HotKeyText(keys[static_cast<int>(command)]);
    }
    return text;
}

}  // namespace hotkeys
