// Hotkeys as the settings file holds them, and which of them would take a typed character.
#include <gtest/gtest.h>

#include <map>

#include "hotkeys/HotKeys.h"
#include "support/TestSupport.h"

using hotkeys::THotKey;

// Parsing ignores case and the order of modifier names. Writing always puts Shift first and Alt
// after Ctrl, so the two spellings of Ctrl+Alt+A write the same text. "#BA" names a key by the hex
// digits of its virtual-key code, here VK_OEM_1, so a "#" with no digits after it is refused.
TEST(HotKeyText, ReadsBackWhatItWritesAndRefusesKeysThatWouldStealTyping) {
    struct Case {
        const wchar_t* text;
        std::optional<THotKey> key;
        const wchar_t* written;  // how it is written back
    } cases[] = {
        {L"Ctrl+Alt+A", THotKey{MOD_CONTROL | MOD_ALT, 'A'}, L"Ctrl+Alt+A"},
        {L"alt+ctrl+a", THotKey{MOD_CONTROL | MOD_ALT, 'A'}, L"Ctrl+Alt+A"},
        {L"Shift+Ctrl+F12", THotKey{MOD_CONTROL | MOD_SHIFT, VK_F12}, L"Shift+Ctrl+F12"},
        {L"Win+Shift+S", THotKey{MOD_WIN | MOD_SHIFT, 'S'}, L"Shift+Win+S"},
        {L"PrtSc", THotKey{0, VK_SNAPSHOT}, L"PrtSc"},
        {L"Alt+PrtSc", THotKey{MOD_ALT, VK_SNAPSHOT}, L"Alt+PrtSc"},
        {L"Ctrl+Num5", THotKey{MOD_CONTROL, VK_NUMPAD5}, L"Ctrl+Num5"},
        {L"Ctrl+#BA", THotKey{MOD_CONTROL, VK_OEM_1}, L"Ctrl+#BA"},
        // A letter, digit or space alone or with Shift types: never a hotkey.
        {L"A", std::nullopt, nullptr},
        {L"Shift+7", std::nullopt, nullptr},
        {L"Shift+Space", std::nullopt, nullptr},
        // Not a hotkey at all.
        {L"", std::nullopt, nullptr},
        {L"Ctrl+Alt+", std::nullopt, nullptr},
        {L"Ctrl+Alt", std::nullopt, nullptr},
        {L"Hyper+A", std::nullopt, nullptr},
        {L"Ctrl+Alt+AA", std::nullopt, nullptr},
        {L"Ctrl+Alt+#", std::nullopt, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        const auto parsed = hotkeys::ParseHotKey(c.text);
        // ASSERT rather than EXPECT, so that a case whose parse disagrees ends before *c.key is
        // read from an empty optional.
        ASSERT_EQ(parsed.has_value(), c.key.has_value());
        if (!parsed) continue;
        EXPECT_EQ(*parsed, *c.key);
        EXPECT_EQ(hotkeys::HotKeyText(*parsed), c.written);
        // The written text must parse back to the same key, so a settings file stays unchanged
        // from one read and write to the next.
        EXPECT_EQ(hotkeys::ParseHotKey(hotkeys::HotKeyText(*parsed)), parsed);
    }
}

// Each value covers a different case: Rectangle is a valid key, Hide is empty, Viewer cannot be
// parsed and Show types a letter. Every other command is absent.
TEST(HotKeySettingsFile, AbsentValuesAreTodaysKeysAndEmptyOnesNone) {
    testsupport::TempFolder dir;
    const std::wstring path = dir / L"Vantorel.INI";
    testsupport::WriteFileBytes(path,
                                "[HOTKEYSettings]\r\n"
                                "Rectangle=Win+Shift+R\r\n"
                                "Hide=\r\n"
                                "Viewer=Ctrl+Alt+Banana\r\n"
                                "Show=A\r\n");
    const hotkeys::TChoice choice = hotkeys::ReadChoice(ui::TIniFile(path));
    const hotkeys::TKeys defaults = hotkeys::DefaultKeys();
    // i indexes both choice.keys and choice.chosen by the command's enum value.
    for (const auto& info : hotkeys::Commands()) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(info.settingName)));
        const int i = static_cast<int>(info.command);
        switch (info.command) {
            case hotkeys::TCommand::Rectangle:
                EXPECT_EQ(choice.keys[i], (THotKey{MOD_WIN | MOD_SHIFT, 'R'}));
                EXPECT_TRUE(choice.chosen[i]);
                break;
            // An empty value counts as a deliberate choice of no key, which sets it apart from an
            // absent value.
            case hotkeys::TCommand::Hide:
                EXPECT_TRUE(choice.keys[i].Empty());
                EXPECT_TRUE(choice.chosen[i]);
                break;
            default:
                // Absent, unreadable or a key that types: the default, not yet confirmed.
                EXPECT_EQ(choice.keys[i], defaults[i]);
                EXPECT_FALSE(choice.chosen[i]);
        }
    }
    // This pins one default, because the Polish layout below holds ActiveWindow back for the
    // character that Ctrl+Alt+A types there.
    EXPECT_EQ(defaults[static_cast<int>(hotkeys::TCommand::ActiveWindow)], (THotKey{MOD_CONTROL | MOD_ALT, 'A'}));

    // Written, every key is a choice, and reads back the same.
    ui::TIniFile ini(path);
    // The writes reach the file only when UpdateFile runs.
    hotkeys::WriteChoice(ini, choice.keys);
    ini.UpdateFile();
    const hotkeys::TChoice again = hotkeys::ReadChoice(ui::TIniFile(path));
    EXPECT_EQ(again.keys, choice.keys);
    // Once written, even the commands that only had defaults count as chosen.
    for (bool chosen : again.chosen) EXPECT_TRUE(chosen);
}

namespace {

// Keyboard layouts as ToUnicodeEx answers for Ctrl+Alt (AltGr) with a key: only what they type.
using Layout = std::map<WORD, wchar_t>;
// Under the US layout, Ctrl+Alt with any key types nothing, so no default is held back.
const Layout kUs = {};
const Layout kPolishProgrammers = {{'A', L'ą'}, {'C', L'ć'}, {'E', L'ę'}, {'L', L'ł'}, {'N', L'ń'},
                                   {'O', L'ó'}, {'S', L'ś'}, {'X', L'ź'}, {'Z', L'ż'}};
const Layout kGerman = {{'Q', L'@'}, {'E', L'€'}, {'M', L'µ'}, {'7', L'{'}, {'8', L'['}, {VK_OEM_PLUS, L'~'}};
const Layout kCzech = {{'B', L'{'}, {'V', L'@'}, {'X', L'#'}, {'S', L'đ'}, {'W', L'|'}, {'Q', L'\\'}};
const Layout kFrench = {{'E', L'€'}, {'0', L'@'}, {'3', L'#'}};

// Returns 0 unless both Ctrl and Alt are pressed, and otherwise the table's character for the key,
// or 0 if it has none. The lambda holds the table by reference, so the table has to outlive it;
// these tables are namespace globals.
hotkeys::TTypedCharacter Typing(const Layout& layout) {
    return [&layout](WORD key, UINT modifiers) -> wchar_t {
        if ((modifiers & (MOD_CONTROL | MOD_ALT)) != (MOD_CONTROL | MOD_ALT)) return 0;
        auto found = layout.find(key);
        return found == layout.end() ? 0 : found->second;
    };
}

}  // namespace

// A command is held back when its key is still an unconfirmed default and Ctrl+Alt with that key
// types a character in the layout. French maps E, 0 and 3, yet none of the defaults use them.
TEST(AltGrLayouts, DefaultKeysThatTypeACharacterAreHeldBackUntilConfirmed) {
    using hotkeys::TCommand;
    struct Case {
        const char* name;
        const Layout& layout;
        std::vector<TCommand> heldBack;
    } cases[] = {
        {"US", kUs, {}},
        {"Polish (programmers)",
         kPolishProgrammers,
         {TCommand::ActiveWindow, TCommand::DelayRectangle, TCommand::DelaySelectWindow, TCommand::LastRectangle}},
        {"German", kGerman, {TCommand::Show}},
        {"Czech",
         kCzech,
         {TCommand::SelectWindow, TCommand::DelayActiveWindow, TCommand::DelayRectangle, TCommand::DelaySelectWindow,
          TCommand::Viewer, TCommand::Show}},
        {"French", kFrench, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The braces value-initialise chosen, so every default starts out unconfirmed.
        hotkeys::TChoice defaults{hotkeys::DefaultKeys(), {}};
        EXPECT_EQ(hotkeys::HeldBackForTyping(defaults, Typing(c.layout)), c.heldBack);
        // Keys the user confirmed are registered whatever they type.
        hotkeys::TChoice confirmed = defaults;
        // Marking every command as chosen has to empty the held-back list for every layout.
        confirmed.chosen.fill(true);
        EXPECT_TRUE(hotkeys::HeldBackForTyping(confirmed, Typing(c.layout)).empty());
    }
    // Only Ctrl with Alt and without Win is AltGr.
    EXPECT_EQ(hotkeys::CharacterTyped({MOD_CONTROL | MOD_ALT, 'A'}, Typing(kPolishProgrammers)), L'ą');
    // Shift added to Ctrl+Alt still counts as AltGr.
    EXPECT_EQ(hotkeys::CharacterTyped({MOD_CONTROL | MOD_ALT | MOD_SHIFT, 'A'}, Typing(kPolishProgrammers)), L'ą');
    EXPECT_EQ(hotkeys::CharacterTyped({MOD_WIN | MOD_CONTROL | MOD_ALT, 'A'}, Typing(kPolishProgrammers)), 0);
    EXPECT_EQ(hotkeys::CharacterTyped({MOD_CONTROL | MOD_SHIFT, 'A'}, Typing(kPolishProgrammers)), 0);
    EXPECT_EQ(hotkeys::CharacterTyped({}, Typing(kPolishProgrammers)), 0);
}

// This depends on the machine running the test, since LayoutInUse asks the keyboard layout that is
// active there.
TEST(AltGrLayouts, TheLayoutInUseHereTypesNothingWithCtrlAltAndALetter) {
    // The machines here have the US layout, where Ctrl+Alt is no AltGr; and plain letters type.
    const auto layout = hotkeys::LayoutInUse();
    for (char key : std::string("ARWBSXGVQHL")) {
        EXPECT_EQ(hotkeys::CharacterTyped({MOD_CONTROL | MOD_ALT, static_cast<WORD>(key)}, layout), 0) << key;
    }
    // A plain letter types its lower case and Shift+A types the upper case. This shows the
    // function really does answer, so the zeros above are not the output of a function that
    // returns nothing.
    EXPECT_EQ(layout('A', 0), L'a');
    EXPECT_EQ(layout('A', MOD_SHIFT), L'A');
}
