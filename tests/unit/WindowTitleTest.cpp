// Window titles, which name recorded files, keep every character on any system code page.
#include <gtest/gtest.h>

#include "capture/ScreenGrab.h"
#include "support/TextSamples.h"
#include "ui/Handles.h"

namespace {
using OwnedWindow = ui::UniqueHandle<ui::HandleTraits<HWND, ::DestroyWindow>>;

std::wstring TitleOfAWindowCalled(const std::wstring& title) {
    OwnedWindow window(
        ::CreateWindowExW(0, L"STATIC", title.c_str(), WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(window);
    return capture::WindowTitle(window.get());
}
}  // namespace

TEST(WindowTitle, KeepsEveryCharacter) {
    for (const auto& sample : testsupport::TextSamples()) {
        EXPECT_EQ(TitleOfAWindowCalled(sample.text), sample.text) << sample.name;
    }
}

TEST(WindowTitle, IsCutTo511UnitsButNeverInsideACharacter) {
    EXPECT_EQ(TitleOfAWindowCalled(std::wstring(600, L'x')), std::wstring(511, L'x'));
    // The pair of the emoji would end half-way: it is left out whole.
    EXPECT_EQ(TitleOfAWindowCalled(std::wstring(510, L'x') + L"😀"), std::wstring(510, L'x'));
}
