// A name made from a window title stays inside the recording folder, whatever the title.
#include <gtest/gtest.h>

#include "recording/RecordNames.h"

TEST(RecordNames, ATitleNameStaysInsideTheRecordingFolder) {
    const std::wstring folder = L"C:\\a\\b\\rec\\";
    const struct {
        const wchar_t* name;  // the title with its number
        bool stays;
    } cases[] = {
        {L"メモ帳00000", true},
        {L"sub\\shot00000", true},  // a subfolder of the recording folder
        {L"sub/shot00000", true},
        {L"sub\\..\\shot00000", true},
        {L"..00000", true},  // a name that only begins with dots
        {L"..\\escape00000", false},
        {L"..\\..\\escape00000", false},
        {L"../../../x00000", false},
        {L"sub\\..\\..\\x00000", false},
        {L".\\..\\x00000", false},
        {L"..\\rec2\\x00000", false},  // out and into a folder whose name begins like it
        {L"C:\\x00000", false},
        {L"C:x00000", false},
        {L"\\x00000", false},
        {L"/x00000", false},
        {L"\\\\server\\share\\x00000", false},
        {L"\\\\?\\C:\\x00000", false},
        {L"\\\\.\\C:\\x00000", false},
        {L"name:stream00000", false},
        {L"sub\\name:$DATA00000", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(recording::StaysInFolder(folder, c.name), c.stays) << testing::PrintToString(std::wstring(c.name));
    }
}

TEST(RecordNames, AnEmptyFolderFieldIsTheRootAndStillKeepsTitlesIn) {
    // The folder field "\" names the root of the current drive: a title after it must not
    // make "\\?\..." or "\\server\..." out of it.
    EXPECT_TRUE(recording::StaysInFolder(L"\\", L"x00000"));
    EXPECT_FALSE(recording::StaysInFolder(L"\\", L"\\?\\C:\\x00000"));
    EXPECT_FALSE(recording::StaysInFolder(L"\\", L"\\server\\share\\x00000"));
}
