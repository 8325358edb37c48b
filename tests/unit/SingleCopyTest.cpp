#include <gtest/gtest.h>

#include "app/SingleCopy.h"

TEST(SingleCopy, OneNameForEachSettingsFileWhateverTheCaseOfItsPath) {
    const std::wstring installed = L"C:\\Users\\太郎\\AppData\\Roaming\\Vantorel\\Vantorel.INI";
    const std::wstring name = startup::SingleCopyName(installed);
    // A name in the session's namespace, with no further backslash.
    EXPECT_EQ(name.rfind(L"Local\\Vantorel-", 0), 0u);
    EXPECT_EQ(name.find(L'\\', 6), std::wstring::npos);
    struct Case {
        std::wstring path;
        bool same;
    } cases[] = {
        {L"c:\\users\\太郎\\appdata\\roaming\\VANTOREL\\vantorel.ini", true},
        {L"C:\\Users\\太郎\\AppData\\Roaming\\Vantorel\\Vantorel.HIS", false},
        // A portable copy in a folder of its own.
        {L"D:\\Tools\\Vantorel\\Vantorel.INI", false},
        {L"C:\\Users\\次郎\\AppData\\Roaming\\Vantorel\\Vantorel.INI", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(startup::SingleCopyName(c.path) == name, c.same) << testing::PrintToString(c.path);
    // Full-width letters have cases too; a path longer than a name may be gives a name all the same.
    EXPECT_EQ(startup::SingleCopyName(L"E:\\ｓｈｏｔｓ\\Vantorel.INI"),
              startup::SingleCopyName(L"E:\\ＳＨＯＴＳ\\Vantorel.INI"));
    EXPECT_EQ(startup::SingleCopyName(L"C:\\" + std::wstring(1000, L'x') + L"\\Vantorel.INI").size(), name.size());
}
