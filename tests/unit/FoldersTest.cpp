#include <gtest/gtest.h>

#include "ui/Folders.h"

using Chain = std::vector<std::wstring>;

TEST(FolderChain, FromTheRootDownWithABackslashOnTheRootOnly) {
    struct Case {
        const wchar_t* path;
        Chain chain;
    } cases[] = {
        {L"C:\\", {L"C:\\"}},
        {L"C:", {L"C:\\"}},
        {L"C:\\Shots\\May", {L"C:\\", L"C:\\Shots", L"C:\\Shots\\May"}},
        {L"C:\\Shots\\May\\", {L"C:\\", L"C:\\Shots", L"C:\\Shots\\May"}},
        {L"C:\\a\\\\b", {L"C:\\", L"C:\\a", L"C:\\a\\b"}},
        {L"\\\\srv\\share", {L"\\\\srv\\share\\"}},
        {L"\\\\srv\\share\\x\\y", {L"\\\\srv\\share\\", L"\\\\srv\\share\\x", L"\\\\srv\\share\\x\\y"}},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::FolderChain(c.path), c.chain) << testing::PrintToString(c.path);
}
