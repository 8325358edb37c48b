// The save time in the status line: four-digit year, every other field two digits.
#include <gtest/gtest.h>

#include "recording/SaveReport.h"
#include "ui/DateTime.h"

TEST(SaveReport, FormatsTheTimeWithTheGivenSeparators) {
    SYSTEMTIME t{};
    t.wYear = 1999;
    t.wMonth = 6;
    t.wDay = 1;
    t.wHour = 9;
    t.wMinute = 5;
    t.wSecond = 3;
    EXPECT_EQ(ui::FormatDateTime(t, L"/", L":"), L"1999/06/01 09:05:03");
    t.wMonth = 12;
    t.wDay = 31;
    t.wHour = 23;
    t.wMinute = 59;
    t.wSecond = 58;
    EXPECT_EQ(ui::FormatDateTime(t, L"-", L"."), L"1999-12-31 23.59.58");
}

TEST(SaveReport, NamesAreTakenLiterallyInTheFailureMessage) {
    std::wstring text = recording::SaveFailureMessage(recording::SaveStage::Jpeg, L"C:\\a{2}.JPG", L"C:\\b{1}.JPG");
    EXPECT_EQ(text,
              L"次のファイル名で保存を試みましたが失敗しました。\n\nFileName 1 = C:\\a{2}.JPG\n\nFileName 2 = "
              L"C:\\b{1}.JPG\n");
}

// The second stage of the grayscale BMP cannot be made to fail from outside once the first
// stage wrote the same name, so its two texts are checked here.
TEST(SaveReport, GrayscaleWriteStageSaysTried) {
    using recording::SaveStage;
    EXPECT_EQ(recording::SaveFailureMessage(SaveStage::GrayWrite, L"C:\\A.BMP", L""),
              L"次のファイル名で保存を試みましたが失敗しました。\n\nFileName = C:\\A.BMP\n");
    EXPECT_EQ(
        recording::SaveFailureMessage(SaveStage::GrayWrite, L"C:\\A.BMP", L"C:\\B.BMP"),
        L"次のファイル名で保存を試みましたが失敗しました。\n\nFileName 1 = C:\\A.BMP\n\nFileName 2 = C:\\B.BMP\n");
}
