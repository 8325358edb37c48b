/*
 * Tests the File menu command that makes the program start with Windows, using the per-user Run
 * value and the switch Task Manager keeps for it in the registry. The helpers read and write both
 * values as short names, with "(none)" for an absent value. The fixture saves both names before
 * each test and writes them back after it. Each case sets the registry, starts the form, checks
 * the menu mark, clicks once, and then checks the registry and the mark again.
 */
#include <windows.h>

#include <algorithm>
#include <cstring>

#include "app/StartWithWindows.h"
#include "support/MainFormFixture.h"

namespace {

std::wstring RunEntry() {
    // 1024 characters; bytes holds the size in bytes (2048), since RegGetValueW takes a byte
    // count.
    wchar_t text[1024];
    DWORD bytes = sizeof(text);
    if (::RegGetValueW(HKEY_CURRENT_USER, startup::kRunKey, startup::kRunValue, RRF_RT_REG_SZ, nullptr, text, &bytes) !=
        ERROR_SUCCESS) {
        // A missing value and any other failure, such as a value longer than the buffer, both read
        // as "(none)".
        return L"(none)";
    }
    return text;
}

void SetRunEntry(const std::wstring& text) {
    if (text == L"(none)") {
        ::RegDeleteKeyValueW(HKEY_CURRENT_USER, startup::kRunKey, startup::kRunValue);
        return;
    }
    // The byte count includes the terminating null: a 10-character path is written as 22 bytes.
    ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, startup::kRunKey, startup::kRunValue, REG_SZ, text.c_str(),
                                static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
}

// Task Manager's switch for the entry: "(none)", "on" (2), "on6" (6, as some versions write
// it) or "off" (3 and the time it was turned off).
std::wstring Switch() {
    // A stored value longer than 12 bytes fails to read and so reports "(none)".
    BYTE state[12] = {};
    DWORD bytes = sizeof(state);
    if (::RegGetValueW(HKEY_CURRENT_USER, startup::kApprovedKey, startup::kRunValue, RRF_RT_REG_BINARY, nullptr, state,
                       &bytes) != ERROR_SUCCESS) {
        return L"(none)";
    }
    // Every byte after the first must be zero for the value to count as "on" or "on6".
    const bool cleared = std::all_of(state + 1, state + bytes, [](BYTE b) { return b == 0; });
    if (bytes == 12 && state[0] == 2 && cleared) return L"on";
    if (bytes == 12 && state[0] == 6 && cleared) return L"on6";
    // An "off" value may carry anything in its other bytes, since they hold the time.
    if (bytes == 12 && state[0] == 3) return L"off";
    // Any other first byte, or a length other than 12, is reported as "(other)".
    return L"(other)";
}

void SetSwitch(const std::wstring& name) {
    if (name == L"(none)") {
        ::RegDeleteKeyValueW(HKEY_CURRENT_USER, startup::kApprovedKey, startup::kRunValue);
        return;
    }
    // Only the first byte is set: 2, 6, or 3 for "off" and any other name. The remaining eleven
    // bytes start as zero.
    BYTE state[12] = {static_cast<BYTE>(name == L"on" ? 2 : name == L"on6" ? 6 : 3)};
    if (name == L"off") {
        FILETIME now{};
        ::GetSystemTimeAsFileTime(&now);
        // The eight-byte FILETIME goes at offsets 4 to 11, which fills the 12-byte value exactly.
        std::memcpy(state + 4, &now, sizeof(now));
    }
    ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, startup::kApprovedKey, startup::kRunValue, REG_BINARY, state,
                                sizeof(state)),
              ERROR_SUCCESS);
}

// The check mark of the item as the open File menu shows it.
bool MarkedInOpenMenu(TVantorelForm& f) {
    HMENU file = ::GetSubMenu(::GetMenu(f.Handle()), 0);
    ::SendMessageW(f.Handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
    // The mark is read only after WM_INITMENUPOPUP, so it shows the state the form sets when the
    // menu opens.
    return ::GetMenuState(file, f.CMFileStartWithWindows->Command(), MF_BYCOMMAND) & MF_CHECKED;
}

}  // namespace

// The user's own entry, if any, is put back after each test.
class StartWithWindows : public MainFormFixture {
protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        saved_ = RunEntry();
        savedSwitch_ = Switch();
    }
    void TearDown() override {
        // The registry is restored after the base fixture's teardown has run.
        MainFormFixture::TearDown();
        SetRunEntry(saved_);
        // An "(other)" switch is left alone, because SetSwitch would write it as an "off" value
        // with no time.
        if (savedSwitch_ != L"(other)") SetSwitch(savedSwitch_);
    }
    // The form is expected to write the executable's path inside quotes.
    std::wstring Quoted() const { return L"\"" + (dir / L"Vantorel.exe") + L"\""; }

private:
    std::wstring saved_, savedSwitch_;
};

TEST_F(StartWithWindows, EachClickWritesOrRemovesTheQuotedPathAndTheMarkFollowsTheRegistry) {
    struct Case {
        const char* what;
        std::wstring before;  // a placeholder "THIS" stands for this executable's entry
        std::wstring switchBefore;
        bool markedAtStart;
        std::wstring afterClick;
    } cases[] = {
        {"no entry", L"(none)", L"(none)", false, L"THIS"},
        {"this program's entry", L"THIS", L"(none)", true, L"(none)"},
        {"this program's entry, switched on", L"THIS", L"on", true, L"(none)"},
        {"this program's entry, switched on as by newer versions", L"THIS", L"on6", true, L"(none)"},
        {"this program's entry, switched off in Task Manager", L"THIS", L"off", false, L"THIS"},
        {"no entry, a switch left switched off", L"(none)", L"off", false, L"THIS"},
        {"an older copy's entry", L"\"C:\\Old Place\\Vantorel.exe\"", L"(none)", false, L"THIS"},
        {"this path in other case", L"UPPER", L"(none)", true, L"(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto resolve = [&](const std::wstring& text) {
            if (text == L"THIS") return Quoted();
            // CharUpperW converts the temporary copy in place and returns that same buffer. The
            // "UPPER" case therefore expects the entry to be recognised whatever its case.
            if (text == L"UPPER") return std::wstring(::CharUpperW(Quoted().data()));
            return text;
        };
        SetRunEntry(resolve(c.before));
        SetSwitch(c.switchBefore);
        TVantorelForm& f = Start();
        EXPECT_EQ(f.CMFileStartWithWindows->Checked(), c.markedAtStart);
        f.CMFileStartWithWindows->Click();
        EXPECT_EQ(RunEntry(), resolve(c.afterClick));
        // Turned on as Task Manager turns it on; turned off with nothing left behind.
        EXPECT_EQ(Switch(), c.afterClick == L"THIS" ? L"on" : L"(none)");
        EXPECT_EQ(f.CMFileStartWithWindows->Checked(), c.afterClick == L"THIS");
        Close();
    }
}

// The registry is changed behind the running form's back, and each opening of the menu must show
// the change.
TEST_F(StartWithWindows, TheOpenedMenuShowsAnEntryMadeOrRemovedWhileRunning) {
    SetRunEntry(L"(none)");
    TVantorelForm& f = Start();
    EXPECT_FALSE(MarkedInOpenMenu(f));
    SetRunEntry(Quoted());  // as the installer or another copy would
    EXPECT_TRUE(MarkedInOpenMenu(f));
    // Opening the menu also updates the command's own Checked state, not only the menu item.
    EXPECT_TRUE(f.CMFileStartWithWindows->Checked());
    SetRunEntry(L"(none)");
    EXPECT_FALSE(MarkedInOpenMenu(f));
    SetRunEntry(Quoted());
    // An entry that is present but switched off reads as unmarked.
    SetSwitch(L"off");  // Task Manager, while the program runs
    EXPECT_FALSE(MarkedInOpenMenu(f));
    SetSwitch(L"on");
    EXPECT_TRUE(MarkedInOpenMenu(f));
}
