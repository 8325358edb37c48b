#include <windows.h>

#include "app/StartWithWindows.h"
#include "support/MainFormFixture.h"

namespace {

std::wstring RunEntry() {
    wchar_t text[1024];
    DWORD bytes = sizeof(text);
    if (::RegGetValueW(HKEY_CURRENT_USER, startup::kRunKey, startup::kRunValue, RRF_RT_REG_SZ, nullptr, text, &bytes) !=
        ERROR_SUCCESS) {
        return L"(none)";
    }
    return text;
}

void SetRunEntry(const std::wstring& text) {
    if (text == L"(none)") {
        ::RegDeleteKeyValueW(HKEY_CURRENT_USER, startup::kRunKey, startup::kRunValue);
        return;
    }
    ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, startup::kRunKey, startup::kRunValue, REG_SZ, text.c_str(),
                                static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
}

// The check mark of the item as the open File menu shows it.
bool MarkedInOpenMenu(TVantorelForm& f) {
    HMENU file = ::GetSubMenu(::GetMenu(f.Handle()), 0);
    ::SendMessageW(f.Handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
    return ::GetMenuState(file, f.CMFileStartWithWindows->Command(), MF_BYCOMMAND) & MF_CHECKED;
}

}  // namespace

// The user's own entry, if any, is put back after each test.
class StartWithWindows : public MainFormFixture {
protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        saved_ = RunEntry();
    }
    void TearDown() override {
        MainFormFixture::TearDown();
        SetRunEntry(saved_);
    }
    std::wstring Quoted() const { return L"\"" + (dir / L"Vantorel.exe") + L"\""; }

private:
    std::wstring saved_;
};

TEST_F(StartWithWindows, EachClickWritesOrRemovesTheQuotedPathAndTheMarkFollowsTheRegistry) {
    struct Case {
        const char* what;
        std::wstring before;  // a placeholder "THIS" stands for this executable's entry
        bool markedAtStart;
        std::wstring afterClick;
    } cases[] = {
        {"no entry", L"(none)", false, L"THIS"},
        {"this program's entry", L"THIS", true, L"(none)"},
        {"an older copy's entry", L"\"C:\\Old Place\\Vantorel.exe\"", false, L"THIS"},
        {"this path in other case", L"UPPER", true, L"(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto resolve = [&](const std::wstring& text) {
            if (text == L"THIS") return Quoted();
            if (text == L"UPPER") return std::wstring(::CharUpperW(Quoted().data()));
            return text;
        };
        SetRunEntry(resolve(c.before));
        TVantorelForm& f = Start();
        EXPECT_EQ(f.CMFileStartWithWindows->Checked(), c.markedAtStart);
        f.CMFileStartWithWindows->Click();
        EXPECT_EQ(RunEntry(), resolve(c.afterClick));
        EXPECT_EQ(f.CMFileStartWithWindows->Checked(), c.afterClick == L"THIS");
        Close();
    }
}

TEST_F(StartWithWindows, TheOpenedMenuShowsAnEntryMadeOrRemovedWhileRunning) {
    SetRunEntry(L"(none)");
    TVantorelForm& f = Start();
    EXPECT_FALSE(MarkedInOpenMenu(f));
    SetRunEntry(Quoted());  // as the installer or another copy would
    EXPECT_TRUE(MarkedInOpenMenu(f));
    EXPECT_TRUE(f.CMFileStartWithWindows->Checked());
    SetRunEntry(L"(none)");
    EXPECT_FALSE(MarkedInOpenMenu(f));
}
