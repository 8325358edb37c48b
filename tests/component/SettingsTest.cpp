/*
 * Tests that the main form reads its eleven settings from the INI file at Start and writes them
 * back at Close, through the MainFormFixture's Start and Close. Each test first writes the INI or
 * history file as raw bytes, then starts the form and checks its controls. After Close it reads
 * the file back with ui::TIniFile or byte by byte. ShownMessages holds the message boxes the form
 * showed, so most tests expect it empty and the unwritable-file test expects exactly one.
 */
#include <windows.h>

#include "settings/HistoryFile.h"
#include "support/MainFormFixture.h"
#include "ui/IniFile.h"

using Settings = MainFormFixture;
using testsupport::ShownMessages;

namespace {
// Raw bytes, so the encoding and the "\r\n" line ends are exactly what each test spells out.
void WriteIni(const std::wstring& path, const std::string& text) { testsupport::WriteFileBytes(path, text); }
}  // namespace

// With no INI file, each control must show its default, and Close must create the file with every
// key.
TEST_F(Settings, NoFileGivesTheDefaultsAndExitWritesAllElevenKeys) {
    TVantorelForm& f = Start();
    EXPECT_EQ(f.CheckTextClip.State(), 1);
    EXPECT_EQ(f.CSpinEditMaxRows.Value(), 5);
    EXPECT_EQ(f.EditFolder.Text(), dir.Path() + L"BITMAP\\");
    EXPECT_EQ(f.EditName.Text(), L"Image_");
    EXPECT_EQ(f.CSpinEditNo.Value(), 0);
    EXPECT_EQ(f.CSpinEditStep.Value(), 1);
    EXPECT_EQ(f.ComboBoxType.ItemIndex(), 0);
    EXPECT_EQ(f.ComboBoxBits.ItemIndex(), 0);
    // Eight precision entries belong to save type 0, as the per-type cases further down also show.
    EXPECT_EQ(f.ComboBoxBits.Count(), 8);
    EXPECT_EQ(f.CSpinEditDelay.Value(), 1000);
    EXPECT_EQ(f.CheckBoxHideWindow.State(), 0);
    EXPECT_FALSE(f.CMOptionWindowName->Checked());
    EXPECT_EQ(f.FIniFileName, IniPath());
    Close();

    ui::TIniFile ini(IniPath());
    struct Key {
        const wchar_t* section;
        const wchar_t* key;
        std::wstring value;
    } keys[] = {
        {L"TEXTSettings", L"TextSave", L"1"},
        {L"TEXTSettings", L"TextHistoryCount", L"5"},
        {L"BITMAPSettings", L"BitmapDirectory", dir.Path() + L"BITMAP\\"},
        {L"BITMAPSettings", L"BitmapFileName", L"Image_"},
        {L"BITMAPSettings", L"BitmapFirstNo", L"0"},
        {L"BITMAPSettings", L"BitmapSteps", L"1"},
        {L"BITMAPSettings", L"SaveType", L"0"},
        {L"BITMAPSettings", L"BitmapBits", L"0"},
        {L"BITMAPSettings", L"DelayTime", L"1000"},
        {L"BITMAPSettings", L"Hide", L"0"},
        {L"BITMAPSettings", L"WindowNameEnable", L"0"},
    };
    // The "<missing>" default makes an absent key fail with a visible value instead of matching an
    // empty string, and the streamed key name says which key failed.
    for (const auto& k : keys) EXPECT_EQ(ini.ReadString(k.section, k.key, L"<missing>"), k.value) << k.key;
    EXPECT_TRUE(ShownMessages().empty());
}

// The ranges seen here and in the next tests are: history rows 5..1000, first number up to 99999,
// steps up to 100, delay 500..5000.
TEST_F(Settings, ValuesAreClampedParsedAsHexOrDefaulted) {
    WriteIni(IniPath(),
             "[TEXTSettings]\r\nTextSave=0\r\nTextHistoryCount=3\r\n"
             "[BITMAPSettings]\r\nBitmapFirstNo=200000\r\nBitmapSteps=0x10\r\nDelayTime=100\r\n"
             "Hide=$1\r\nWindowNameEnable=5\r\nBitmapFileName=Shot\r\nBitmapDirectory=D:\\Caps\r\n"
             "SaveType=abc\r\n[Other]\r\nKeep=me\r\n");
    TVantorelForm& f = Start();
    EXPECT_EQ(f.CheckTextClip.State(), 0);
    EXPECT_EQ(f.CSpinEditMaxRows.Value(), 5);    // 3 is below the range
    EXPECT_EQ(f.CSpinEditNo.Value(), 99999);     // 200000 is above it
    EXPECT_EQ(f.CSpinEditStep.Value(), 16);      // "0x10"
    EXPECT_EQ(f.CSpinEditDelay.Value(), 500);    // 100 is below it
    // A "$" prefix is read as hexadecimal, as "0x" is for BitmapSteps.
    EXPECT_EQ(f.CheckBoxHideWindow.State(), 1);  // "$1"
    EXPECT_TRUE(f.CMOptionWindowName->Checked());
    // WindowNameEnable drives both menu items, and any non-zero value, here 5, checks them.
    EXPECT_TRUE(f.TaskMenuWindowName->Checked());
    EXPECT_EQ(f.EditName.Text(), L"Shot");
    EXPECT_EQ(f.EditFolder.Text(), L"D:\\Caps");  // shown as stored, without a trailing '\'
    EXPECT_EQ(f.ComboBoxType.ItemIndex(), 0);     // not a number: the default
    Close();
    // Saving at Close must leave sections the form does not own, here [Other], in the file.
    EXPECT_EQ(ui::TIniFile(IniPath()).ReadString(L"Other", L"Keep", L""), L"me");
}

// BitmapBits=2 is checked against the three-entry list that SaveType=1 builds, so the index must
// be applied after that list replaces the default eight.
TEST_F(Settings, UpperLimitsAndTheJpegPrecisionAppliedAfterTheListIsRebuilt) {
    WriteIni(IniPath(),
             "[TEXTSettings]\r\nTextHistoryCount=5000\r\n[BITMAPSettings]\r\nSaveType=1\r\nBitmapBits=2\r\n");
    TVantorelForm& f = Start();
    EXPECT_EQ(f.CSpinEditMaxRows.Value(), 1000);
    EXPECT_EQ(f.ComboBoxType.ItemIndex(), 1);
    ASSERT_EQ(f.ComboBoxBits.Count(), 3);
    EXPECT_EQ(f.ComboBoxBits.ItemIndex(), 2);
    EXPECT_EQ(f.ComboBoxBits.Item(2), L"24Bit");
}

// Worked numbers: 4294967297 cut to 32 bits would be 1, which is in range, but the result is the
// upper limit 100. 3000000000 as a 32-bit int would be negative and clamp to 500, but the result
// is 5000.
TEST_F(Settings, NumbersBeyondThirtyTwoBitsClampLikeAnyOtherOutOfRangeValue) {
    WriteIni(IniPath(),
             "[TEXTSettings]\r\nTextHistoryCount=-5000000000\r\n"
             "[BITMAPSettings]\r\nDelayTime=3000000000\r\nBitmapFirstNo=99999999999999999999\r\n"
             "BitmapSteps=4294967297\r\n");
    TVantorelForm& f = Start();
    EXPECT_EQ(f.CSpinEditMaxRows.Value(), 5);
    EXPECT_EQ(f.CSpinEditDelay.Value(), 5000);
    EXPECT_EQ(f.CSpinEditNo.Value(), 99999);
    EXPECT_EQ(f.CSpinEditStep.Value(), 100);
}

// Index 9 is past the eight entries, so nothing is selected, and the resulting -1 is saved as it
// is.
TEST_F(Settings, AnIndexOutsideTheListSelectsNothingAndIsWrittenBackAsMinusOne) {
    WriteIni(IniPath(), "[BITMAPSettings]\r\nBitmapBits=9\r\n");
    Start();
    EXPECT_EQ(form->ComboBoxBits.ItemIndex(), -1);
    Close();
    EXPECT_EQ(ui::TIniFile(IniPath()).ReadInteger(L"BITMAPSettings", L"BitmapBits", 0), -1);
}

// The INI name comes from the executable's name: Other.exe gives Other.INI in the same folder, and
// the default file is never created.
TEST_F(Settings, SettingsFollowTheExecutablesName) {
    ui::Application().SetExeName(dir / L"Other.exe");
    Start();
    Close();
    EXPECT_TRUE(testsupport::FileExists(dir / L"Other.INI"));
    EXPECT_FALSE(testsupport::FileExists(IniPath()));
}

TEST_F(Settings, AnUnwritableSettingsFileIsReportedAndSystemResourcesAreStillReleased) {
    // A folder in the file's place cannot be written, whoever runs the test.
    ASSERT_TRUE(::CreateDirectoryW(IniPath().c_str(), nullptr));
    TVantorelForm& f = Start();
    HWND wnd = f.Handle();
    // Ctrl+Alt+A is tried again further down only when the form had registered its hotkeys, since
    // another program may already hold that combination.
    bool hadHotKeys = f.FHotKeys.Registered(hotkeys::TCommand::ActiveWindow);
    Close();

    ASSERT_EQ(ShownMessages().size(), 1u);
    // The path followed by the form's Japanese "cannot write to" message, shown once with a stop
    // icon.
    EXPECT_EQ(ShownMessages()[0].text, IniPath() + L" に書き込めません");
    EXPECT_EQ(ShownMessages()[0].flags, static_cast<unsigned>(MB_OK | MB_ICONSTOP));
    // The hotkey is free again and the window is gone from the viewer chain.
    if (hadHotKeys) {
        // Registering the same combination for the thread succeeds only if the form let it go at
        // Close.
        ASSERT_TRUE(::RegisterHotKey(nullptr, 77, MOD_CONTROL | MOD_ALT, 'A'));
        ::UnregisterHotKey(nullptr, 77);
    }
    EXPECT_FALSE(::IsWindow(wnd));
    // The destroyed window must also have left the clipboard viewer chain.
    EXPECT_NE(::GetClipboardViewer(), wnd);
}

// Out-of-range and non-numeric save types fall back to type 0 with its eight precisions, and 0 is
// what Close writes back.
TEST_F(Settings, EachSaveTypeLoadsItsListAndAnUnknownOneFallsBackToBmp) {
    const struct {
        const char* stored;
        int type, precisions;
        const wchar_t* writtenBack;
    } cases[] = {{"0", 0, 8, L"0"},  {"1", 1, 3, L"1"},  {"2", 2, 2, L"2"},
                 {"99", 0, 8, L"0"}, {"-1", 0, 8, L"0"}, {"x", 0, 8, L"0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Each round overwrites the file that the previous round's Close wrote.
        WriteIni(IniPath(), std::string("[BITMAPSettings]\r\nSaveType=") + c.stored + "\r\n");
        TVantorelForm& f = Start();
        EXPECT_EQ(f.ComboBoxType.ItemIndex(), c.type);
        EXPECT_EQ(f.ComboBoxBits.Count(), c.precisions);
        Close();
        EXPECT_EQ(ui::TIniFile(IniPath()).ReadString(L"BITMAPSettings", L"SaveType", L""), c.writtenBack);
    }
}

TEST_F(Settings, FilesSavedInUtf8ByNotepadKeepTheirJapaneseFolderAndHistory) {
    // UTF-8 without a byte-order mark, as Notepad saves: C:\画像\ and the entries メモ, note.
    const std::string folder = "C:\\\xE7\x94\xBB\xE5\x83\x8F\\";
    // The bytes are UTF-8 without a byte-order mark, so they must be read as UTF-8 and not as the
    // ANSI code page.
    WriteIni(IniPath(), "[BITMAPSettings]\r\nBitmapDirectory=" + folder + "\r\n");
    const std::string history = "\xE3\x83\xA1\xE3\x83\xA2\r\nnote\r\n";
    testsupport::WriteFileBytes(HisPath(), history);
    TVantorelForm& f = Start();
    EXPECT_EQ(f.EditFolder.Text(), L"C:\\画像\\");
    ASSERT_EQ(f.ComboBoxClipboardText.Count(), 2);
    EXPECT_EQ(f.ComboBoxClipboardText.Item(0), L"メモ");
    Close();

    // Written back in the same form, so that Notepad and the next start read them alike.
    const std::string prefix = "[BITMAPSettings]\r\nBitmapDirectory=" + folder + "\r\n";
    // Only the prefix is compared, because the other keys follow in the written file.
    EXPECT_EQ(testsupport::ReadFileBytes(IniPath()).substr(0, prefix.size()), prefix);
    EXPECT_EQ(testsupport::ReadFileBytes(HisPath()), history);
    // A second start must read the written file back to the same folder.
    EXPECT_EQ(Start().EditFolder.Text(), L"C:\\画像\\");
}
