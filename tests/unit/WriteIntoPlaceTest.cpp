// A file appears under its name only when it is whole; its temporary is hidden and goes.
#include <gtest/gtest.h>

#include "support/FileFaults.h"
#include "support/TestSupport.h"
#include "ui/Exception.h"
#include "ui/FileIO.h"

namespace {

DWORD Attributes(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()); }

}  // namespace

TEST(WriteIntoPlace, TheNameHoldsTheOldFileOrTheWholeNewOneNeverPartOfIt) {
    testsupport::TempFolder dir;
    const std::wstring path = dir / L"Image_00042.BMP";
    for (bool replacing : {false, true}) {
        SCOPED_TRACE(replacing);
        if (replacing) testsupport::WriteFileBytes(path, "old");
        bool checked = false;
        ui::WriteFileIntoPlace(path, [&](ui::TFileWriter& file) {
            file.Write("first half ", 11);
            // Midway: the name still shows what it showed, the part sits hidden beside it.
            EXPECT_EQ(testsupport::FileExists(path), replacing);
            if (replacing) {
                EXPECT_EQ(testsupport::ReadFileBytes(path), "old");
            }
            const std::wstring temp = ui::TemporaryNameFor(path);
            ASSERT_NE(Attributes(temp), INVALID_FILE_ATTRIBUTES);
            EXPECT_TRUE(Attributes(temp) & FILE_ATTRIBUTE_HIDDEN);
            EXPECT_EQ(temp.rfind(dir.Path(), 0), 0u) << "in the same folder, so the move is a rename";
            checked = true;
        });
        EXPECT_TRUE(checked);
        EXPECT_EQ(testsupport::ReadFileBytes(path), "first half ");
        EXPECT_FALSE(Attributes(path) & FILE_ATTRIBUTE_HIDDEN);
        EXPECT_FALSE(testsupport::FileExists(ui::TemporaryNameFor(path)));
    }
}

TEST(WriteIntoPlace, AFailedWriteLeavesTheOldFileAndNoTemporaryAFailedMoveKeepsTheFile) {
    testsupport::TempFolder dir;
    const std::wstring path = dir / L"a.BMP";
    testsupport::WriteFileBytes(path, "old");
    EXPECT_THROW(ui::WriteFileIntoPlace(path,
                                        [](ui::TFileWriter& file) {
                                            file.Write("part", 4);
                                            throw ui::Exception(L"disk full");
                                        }),
                 ui::Exception);
    EXPECT_EQ(testsupport::ReadFileBytes(path), "old");
    EXPECT_FALSE(testsupport::FileExists(ui::TemporaryNameFor(path)));

    // A folder where the file should go: the move fails, and the whole file stays, shown, under
    // the temporary name the error gives.
    testsupport::FileFaults noWaits;
    ASSERT_TRUE(::CreateDirectoryW((dir / L"b.BMP").c_str(), nullptr));
    const std::wstring temp = ui::TemporaryNameFor(dir / L"b.BMP");
    try {
        ui::WriteFileIntoPlace(dir / L"b.BMP", [](ui::TFileWriter& file) { file.Write("x", 1); });
        ADD_FAILURE() << "no error";
    } catch (const ui::FileError& e) {
        EXPECT_EQ(e.Kept(), temp);
        EXPECT_EQ(e.Path(), dir / L"b.BMP");
    }
    EXPECT_EQ(testsupport::ReadFileBytes(temp), "x");
    EXPECT_FALSE(Attributes(temp) & FILE_ATTRIBUTE_HIDDEN);
}

TEST(WriteIntoPlace, ATrialWriteNeverPutsAFileUnderTheName) {
    testsupport::TempFolder dir;
    bool written = false;
    ui::WriteTrialFile(dir / L"g.BMP", [&](ui::TFileWriter& file) {
        file.Write("jpeg", 4);
        written = true;
    });
    EXPECT_TRUE(written);
    EXPECT_FALSE(testsupport::FileExists(dir / L"g.BMP"));
    EXPECT_FALSE(testsupport::FileExists(ui::TemporaryNameFor(dir / L"g.BMP")));
    EXPECT_THROW(ui::WriteTrialFile(dir / L"missing\\g.BMP", [](ui::TFileWriter& file) { file.Write("x", 1); }),
                 ui::Exception);
}

TEST(WriteIntoPlace, LeftoverTemporariesAreDeletedAndNothingElse) {
    testsupport::TempFolder dir;
    const std::wstring leftover = ui::TemporaryNameFor(dir / L"Image_00003.BMP");
    testsupport::WriteFileBytes(leftover, "half");
    ::SetFileAttributesW(leftover.c_str(), FILE_ATTRIBUTE_HIDDEN);
    // A shown temporary is a whole picture whose move failed; the user was given its name.
    const std::wstring kept[] = {dir / L"Image_00002.BMP", dir / L"notes.txt",
                                 ui::TemporaryNameFor(dir / L"x") + L".txt",
                                 ui::TemporaryNameFor(dir / L"Image_00004.BMP")};
    for (const std::wstring& file : kept) testsupport::WriteFileBytes(file, "mine");
    ASSERT_TRUE(::CreateDirectoryW(ui::TemporaryNameFor(dir / L"folder").c_str(), nullptr));

    ui::DeleteLeftoverTemporaries(dir.Path());
    EXPECT_FALSE(testsupport::FileExists(leftover));
    for (const std::wstring& file : kept) EXPECT_TRUE(testsupport::FileExists(file)) << testing::PrintToString(file);
    EXPECT_NE(Attributes(ui::TemporaryNameFor(dir / L"folder")), INVALID_FILE_ATTRIBUTES);
}
