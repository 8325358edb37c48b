#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include "settings/DataPlaces.h"
#include "support/MainFormFixture.h"
#include "ui/Handles.h"
#include "ui/IniFile.h"
#include "ui/Registry.h"

namespace {

std::wstring FromEnvironment(const wchar_t* text) {
    wchar_t expanded[MAX_PATH];
    ::ExpandEnvironmentStringsW(text, expanded, MAX_PATH);
    return expanded;
}

std::wstring PicturesFolder() {
    PWSTR raw = nullptr;
    ::SHGetKnownFolderPath(FOLDERID_Pictures, 0, nullptr, &raw);
    ui::UniqueTaskMemString path(raw);
    return path.get();
}

}  // namespace

// A copy the installer put in place keeps its files per user, even where it could write
// beside itself, so that uninstalling it leaves them; a name of its own keeps this test's
// files apart from the real program's.
class InstalledCopy : public MainFormFixture {
protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        testsupport::WriteFileBytes(dir / settings::kUninstallerName, "MZ");
        ui::Application().SetExeName(dir / L"VantorelInstalledTest.exe");
    }
    void TearDown() override {
        MainFormFixture::TearDown();
        ::DeleteFileW(userIni.c_str());
        ::DeleteFileW(userHis.c_str());
    }
    const std::wstring userIni = FromEnvironment(L"%APPDATA%\\Vantorel\\VantorelInstalledTest.INI");
    const std::wstring userHis = FromEnvironment(L"%APPDATA%\\Vantorel\\VantorelInstalledTest.HIS");
};

TEST_F(InstalledCopy, KeepsSettingsAndHistoryUnderAppDataAndRecordsToPictures) {
    TVantorelForm& f = Start();
    EXPECT_EQ(f.FIniFileName, userIni);
    EXPECT_EQ(f.EditFolder.Text(), PicturesFolder() + L"\\Vantorel\\");
    f.ComboBoxClipboardText.Add(L"kept per user");
    Close();
    EXPECT_EQ(ui::TIniFile(userIni).ReadString(L"BITMAPSettings", L"BitmapDirectory", L""),
              PicturesFolder() + L"\\Vantorel\\");
    EXPECT_EQ(testsupport::ReadFileBytes(userHis), "kept per user\r\n");
    EXPECT_FALSE(testsupport::FileExists(dir / L"VantorelInstalledTest.INI"));

    // The next start reads them back from there.
    Start();
    EXPECT_EQ(form->ComboBoxClipboardText.Item(0), L"kept per user");
}

// The installer names a portable copy it found; the first start of the installed copy takes
// copies of its settings and history, once, and leaves the portable copy's files as they were.
TEST_F(InstalledCopy, TakesOverCopiesOfThePortableCopysSettingsAndHistoryOnce) {
    const std::wstring saved = ui::ReadRegistryText(HKEY_CURRENT_USER, settings::kUninstallKey,
                                                    settings::kPortableCopyValue);
    auto name = [](const std::wstring& folder) {
        ::RegSetKeyValueW(HKEY_CURRENT_USER, settings::kUninstallKey, settings::kPortableCopyValue, REG_SZ,
                          folder.c_str(), static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)));
    };
    testsupport::TempFolder portable;
    const std::string ini = "[BITMAPSettings]\r\nBitmapFirstNo=42\r\n", his = "copied in the zip\r\n";
    testsupport::WriteFileBytes(portable / L"VantorelInstalledTest.INI", ini);
    testsupport::WriteFileBytes(portable / L"VantorelInstalledTest.HIS", his);
    name(portable.Path());

    TVantorelForm& f = Start();
    EXPECT_EQ(f.CSpinEditNo.Value(), 42);
    ASSERT_GT(f.ComboBoxClipboardText.Count(), 0);
    EXPECT_EQ(f.ComboBoxClipboardText.Item(0), L"copied in the zip");
    EXPECT_NE(f.StatusBar.PanelText(0).find(portable.Path()), std::wstring::npos) << f.StatusBar.PanelText(0);
    EXPECT_EQ(ui::ReadRegistryText(HKEY_CURRENT_USER, settings::kUninstallKey, settings::kPortableCopyValue), L"");
    f.CSpinEditNo.SetValue(50);
    Close();
    EXPECT_EQ(testsupport::ReadFileBytes(portable / L"VantorelInstalledTest.INI"), ini);
    EXPECT_EQ(testsupport::ReadFileBytes(portable / L"VantorelInstalledTest.HIS"), his);

    // Named again, with settings of its own now: they stay.
    name(portable.Path());
    Start();
    EXPECT_EQ(form->CSpinEditNo.Value(), 50);
    EXPECT_EQ(form->StatusBar.PanelText(0).find(portable.Path()), std::wstring::npos);
    Close();
    if (saved.empty()) {
        ::RegDeleteKeyValueW(HKEY_CURRENT_USER, settings::kUninstallKey, settings::kPortableCopyValue);
    } else {
        name(saved);
    }
}

TEST(DataPlaces, AFolderThatCannotBeWrittenToGivesThePerUserPlaces) {
    testsupport::TempFolder writable;
    EXPECT_TRUE(settings::CanCreateFilesIn(writable.Path()));
    EXPECT_EQ(settings::DataPlacesFor(writable / L"Vantorel.exe").settingsFolder, writable.Path());
    // A folder that is not there stands for one that cannot be written, whoever runs this.
    std::wstring missing = writable / L"missing\\";
    EXPECT_FALSE(settings::CanCreateFilesIn(missing));
    EXPECT_EQ(settings::DataPlacesFor(missing + L"Vantorel.exe").settingsFolder,
              FromEnvironment(L"%APPDATA%\\Vantorel\\"));
    EXPECT_FALSE(testsupport::FileExists(missing));
}
