#pragma once
// The global hotkeys: the command each runs, the keys the user chose (kept in the settings
// file, section HOTKEYSettings; an absent value is the command's default key), and whether
// a key would take a character the keyboard layout types.
#include <windows.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/IniFile.h"
#include "ui/Menu.h"

namespace hotkeys {

// The commands a global hotkey runs; the value is the hotkey's id.
enum class TCommand {
    ActiveWindow,
    Rectangle,
    SelectWindow,
    DelayActiveWindow,
    DelayRectangle,
    DelaySelectWindow,
    Recording,
    Viewer,
    Show,
    Hide,
    LastRectangle,
};
constexpr int kCommandCount = 11;

struct THotKey {
    UINT modifiers = 0;  // MOD_CONTROL, MOD_ALT, MOD_SHIFT, MOD_WIN
    WORD key = 0;        // a virtual key; 0 when the command has no hotkey
    bool Empty() const { return key == 0; }
    bool operator==(const THotKey&) const = default;
};

struct TCommandInfo {
    TCommand command;
    const wchar_t* settingName;  // the value's name in the settings file
    const wchar_t* label;        // as the hotkey dialog names it
    THotKey defaultKey;
};
const std::array<TCommandInfo, kCommandCount>& Commands();

// A key per command, in the order of TCommand.
using TKeys = std::array<THotKey, kCommandCount>;
TKeys DefaultKeys();

// As menus show it: "Ctrl+Alt+A"; "" for no hotkey.
std::wstring HotKeyText(THotKey hotKey);
ui::TShortCut ShortCutOf(THotKey hotKey);
THotKey FromShortCut(ui::TShortCut shortCut);
// Reads what HotKeyText writes, modifiers in any order and case. Nothing for text it cannot
// read, or for a key that types (a letter, a digit, a space) without Ctrl, Alt or Win.
std::optional<THotKey> ParseHotKey(std::wstring_view text);
// A key that types a character can be a hotkey only with Ctrl, Alt or Win.
bool UsableAsHotKey(THotKey hotKey);

constexpr wchar_t kSection[] = L"HOTKEYSettings";

// The keys the settings file chose. `chosen` says which values it holds: a key it does not
// hold is the default, which the user never confirmed.
struct TChoice {
    TKeys keys;
    std::array<bool, kCommandCount> chosen{};
};
TChoice ReadChoice(const ui::TIniFile& ini);
// Every key, also the defaults: once written, each is the user's confirmed choice.
void WriteChoice(ui::TIniFile& ini, const TKeys& keys);

// The character the layout gives for a virtual key with these modifiers held (MOD_*), or 0.
using TTypedCharacter = std::function<wchar_t(WORD key, UINT modifiers)>;
// What the keyboard layout of this thread types.
TTypedCharacter LayoutInUse();
// The character that pressing the hotkey types where Ctrl+Alt is AltGr, or 0: only
// combinations with Ctrl and Alt and without Win can type one.
wchar_t CharacterTyped(THotKey hotKey, const TTypedCharacter& layout);
// The commands whose default key, never confirmed, would take a character from the user's
// typing: they are held back until the user confirms them in the hotkey dialog.
std::vector<TCommand> HeldBackForTyping(const TChoice& choice, const TTypedCharacter& layout);

// Registers the hotkeys of a window, each on its own, and unregisters exactly those that were.
class TRegistrations {
public:
    TRegistrations() = default;
    ~TRegistrations() { UnregisterAll(); }
    TRegistrations(const TRegistrations&) = delete;
    TRegistrations& operator=(const TRegistrations&) = delete;

    // Registers every key that is set and not held back; returns the commands whose key
    // another program holds.
    std::vector<TCommand> Register(HWND window, const TKeys& keys, const std::vector<TCommand>& heldBack = {});
    void UnregisterAll();
    bool Registered(TCommand command) const { return registered_[static_cast<int>(command)]; }

private:
    HWND window_ = nullptr;
    std::array<bool, kCommandCount> registered_{};
};

// "Ctrl+Alt+A, Ctrl+Alt+R": the keys of the commands, to name them in a message.
std::wstring KeysText(const TKeys& keys, const std::vector<TCommand>& commands);

}  // namespace hotkeys
