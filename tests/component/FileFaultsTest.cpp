// Recording through the faults real machines give: a scanner or sync client holding the new
// file, a full disk, a vanished folder. No picture is lost or torn, the user is told the
// system's reason, and the number never lets a later picture overwrite a kept one.
#include <windows.h>

#include <algorithm>

#include "support/FileFaults.h"
#include "support/MainFormFixture.h"
#include "ui/Clipboard.h"
#include "ui/FileIO.h"
#include "ui/IniFile.h"

using testsupport::FileExists;
using testsupport::FileFaults;
using testsupport::FilesIn;
using testsupport::ShownMessages;
using ui::FileOp;

namespace {

struct RecordingType {
    int type;  // the Type list's index
    int precision;
    const wchar_t* extension;
};

constexpr RecordingType kTypes[] = {
    {0, 0, L".BMP"}, {0, 1, L".BMP"}, {0, 2, L".BMP"}, {0, 3, L".BMP"}, {0, 4, L".BMP"}, {0, 5, L".BMP"},
    {0, 6, L".BMP"}, {0, 7, L".BMP"}, {1, 0, L".JPG"}, {1, 2, L".JPG"}, {2, 0, L".PNG"}, {2, 1, L".PNG"},
};

ui::TBitmap Picture() {
    ui::TBitmap picture(40, 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x)
            picture.Pixels()[y * 40 + x] = static_cast<uint32_t>((x * 6) << 16 | (y * 10) << 8 | (x + y) * 3);
    return picture;
}

bool Contains(const std::wstring& text, const std::wstring& part) { return text.find(part) != std::wstring::npos; }

// What the user finds afterwards.
enum class Outcome {
    Saved,               // under its name, no message
    Kept,                // whole under its temporary name, which a message gives with the reason
    NotSaved,            // nothing of it; a message with the reason; the number given back
    SavedWithTrialLeft,  // under its name, no message; a hidden trial file stays for the next start
};

struct FaultCase {
    const char* name;
    FileFaults::Fault fault;
    Outcome outcome;
    Outcome grayBmpOutcome;  // the grayscale BMP also writes and deletes a trial file first
};

const FaultCase kFaults[] = {
    {"scanner holds the new file briefly",
     {FileOp::Move, ERROR_SHARING_VIOLATION, 3, L"Image_"},
     Outcome::Saved,
     Outcome::Saved},
    {"sync client denies the move for a while",
     {FileOp::Move, ERROR_ACCESS_DENIED, 6, L"Image_"},
     Outcome::Saved,
     Outcome::Saved},
    {"the new file stays held",
     {FileOp::Move, ERROR_SHARING_VIOLATION, FileFaults::kAlways, L"Image_"},
     Outcome::Kept,
     Outcome::Kept},
    {"disk full on create",
     {FileOp::Create, ERROR_DISK_FULL, FileFaults::kAlways, L"Image_"},
     Outcome::NotSaved,
     Outcome::NotSaved},
    {"disk full while writing", {FileOp::Write, ERROR_DISK_FULL, 1, L"Image_"}, Outcome::NotSaved, Outcome::NotSaved},
    {"access denied on create",
     {FileOp::Create, ERROR_ACCESS_DENIED, FileFaults::kAlways, L"Image_"},
     Outcome::NotSaved,
     Outcome::NotSaved},
    {"folder gone",
     {FileOp::Create, ERROR_PATH_NOT_FOUND, FileFaults::kAlways, L"Image_"},
     Outcome::NotSaved,
     Outcome::NotSaved},
    {"path too long",
     {FileOp::Create, ERROR_FILENAME_EXCED_RANGE, FileFaults::kAlways, L"Image_"},
     Outcome::NotSaved,
     Outcome::NotSaved},
    {"a scanner keeps the trial file",
     {FileOp::Delete, ERROR_SHARING_VIOLATION, FileFaults::kAlways, L"Image_"},
     Outcome::Saved,
     Outcome::SavedWithTrialLeft},
};

}  // namespace

class FileFaultsWhileRecording : public MainFormFixture {
protected:
    TVantorelForm& StartAs(const RecordingType& type) {
        TVantorelForm& f = Start();
        f.ComboBoxType.SetItemIndex(type.type);
        f.ComboBoxTypeChange();
        f.ComboBoxBits.SetItemIndex(type.precision);
        f.CMFileStartClick();
        return f;
    }
    // Records one picture at number 7 into `folder`.
    void RecordOne(const std::wstring& folder) {
        ::CreateDirectoryW(folder.c_str(), nullptr);
        form->EditFolder.SetText(folder);
        form->CSpinEditNo.SetValue(7);
        ui::Clipboard().SetBitmap(Picture());
    }
    int StoredNumber() const { return ui::TIniFile(IniPath()).ReadInteger(L"BITMAPSettings", L"BitmapFirstNo", -1); }
};

TEST_F(FileFaultsWhileRecording, NoPictureIsLostOrTornAndTheUserHearsTheReason) {
    for (const RecordingType& type : kTypes) {
        TVantorelForm& f = StartAs(type);
        // The bytes a run without faults writes, to hold every outcome against.
        const std::wstring reference = dir / L"Reference\\";
        RecordOne(reference);
        const std::wstring name = std::wstring(L"Image_00007") + type.extension;
        const std::string expected = testsupport::ReadFileBytes(reference + name);
        ASSERT_FALSE(expected.empty());

        for (const FaultCase& c : kFaults) {
            SCOPED_TRACE(testing::Message() << c.name << ", type " << type.type << " precision " << type.precision);
            const bool grayBmp = type.type == 0 && type.precision == 0;
            const Outcome outcome = grayBmp ? c.grayBmpOutcome : c.outcome;
            const std::wstring folder = dir / L"Cap\\";
            ShownMessages().clear();
            FileFaults faults;
            faults.Add(c.fault);
            RecordOne(folder);
            const std::wstring kept = ui::TemporaryNameFor(folder + name);
            const std::wstring reason = ui::SystemErrorText(c.fault.error);
            std::vector<std::wstring> files = FilesIn(folder);

            switch (outcome) {
                case Outcome::Saved:
                case Outcome::SavedWithTrialLeft: {
                    EXPECT_TRUE(ShownMessages().empty()) << ShownMessages()[0].text;
                    EXPECT_EQ(testsupport::ReadFileBytes(folder + name), expected);
                    std::vector<std::wstring> wanted{name};
                    if (outcome == Outcome::SavedWithTrialLeft)
                        wanted.push_back(name + std::wstring(ui::kTrialEnding) + std::wstring(ui::kTemporaryEnding));
                    EXPECT_EQ(files, wanted);
                    EXPECT_EQ(f.CSpinEditNo.Value(), 8);
                    break;
                }
                case Outcome::Kept:
                    ASSERT_EQ(ShownMessages().size(), 1u);
                    EXPECT_TRUE(Contains(ShownMessages()[0].text, kept)) << ShownMessages()[0].text;
                    EXPECT_TRUE(Contains(ShownMessages()[0].text, reason)) << ShownMessages()[0].text;
                    EXPECT_EQ(files, std::vector<std::wstring>{ui::ExtractFileName(kept)});
                    EXPECT_EQ(testsupport::ReadFileBytes(kept), expected);
                    EXPECT_FALSE(::GetFileAttributesW(kept.c_str()) & FILE_ATTRIBUTE_HIDDEN);
                    // Its number stays used, so the next picture cannot write over it.
                    EXPECT_EQ(f.CSpinEditNo.Value(), 8);
                    break;
                case Outcome::NotSaved:
                    ASSERT_EQ(ShownMessages().size(), 1u);
                    EXPECT_TRUE(Contains(ShownMessages()[0].text, folder + name)) << ShownMessages()[0].text;
                    EXPECT_TRUE(Contains(ShownMessages()[0].text, reason)) << ShownMessages()[0].text;
                    EXPECT_TRUE(files.empty()) << files.size();
                    EXPECT_EQ(f.CSpinEditNo.Value(), 7);
                    break;
            }
            // The settings always hold a number no file of this run has yet.
            EXPECT_EQ(StoredNumber(), f.CSpinEditNo.Value());
            // A kept picture survives the next start's cleanup; only unfinished temporaries go.
            faults.Clear();
            ui::DeleteLeftoverTemporaries(folder);
            if (outcome == Outcome::Kept) {
                EXPECT_TRUE(FileExists(kept));
            }
            for (const std::wstring& file : FilesIn(folder)) ::DeleteFileW((folder + file).c_str());
        }
        for (const std::wstring& file : FilesIn(reference)) ::DeleteFileW((reference + file).c_str());
        form.reset();
    }
}

// The retries wait in growing steps and give up after about a second.
TEST_F(FileFaultsWhileRecording, AHeldFileIsTriedAgainInGrowingStepsForAboutASecond) {
    FileFaults faults;
    faults.Add({FileOp::Move, ERROR_SHARING_VIOLATION, FileFaults::kAlways, L"Image_"});
    StartAs(kTypes[6]);
    RecordOne(dir / L"Cap\\");
    const std::vector<DWORD> waits = faults.Waits();
    ASSERT_FALSE(waits.empty());
    EXPECT_TRUE(std::is_sorted(waits.begin(), waits.end()));
    DWORD total = 0;
    for (DWORD w : waits) total += w;
    EXPECT_GE(total, 500u);  // longer than a scanner holds a new file
    EXPECT_LE(total, 1500u);
    size_t moves = 0;
    for (const ui::FileCall& call : faults.CallsOf(FileOp::Move)) moves += Contains(call.target, L"Image_");
    EXPECT_EQ(moves, waits.size() + 1);
}

// A window title that fails as a name hands the finished picture on to the stem name: it is
// neither written twice nor lost.
TEST_F(FileFaultsWhileRecording, APictureTheTitledNameCannotTakeMovesToTheStemName) {
    FileFaults faults;
    faults.Add({FileOp::Move, ERROR_ACCESS_DENIED, FileFaults::kAlways, L"Title"});
    TVantorelForm& f = Start();
    const std::wstring folder = dir / L"Cap\\";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    f.EditFolder.SetText(folder);
    f.CMOptionWindowName->SetChecked(true);
    f.ComboBoxBits.SetItemIndex(6);
    f.ImageCurrent.Picture() = Picture();
    ASSERT_TRUE(f.SaveBitmapFile(f.BuildRecordFileNames(L"Title"), f.ImageCurrent.Picture()));
    EXPECT_EQ(FilesIn(folder), std::vector<std::wstring>{L"Image_00000.BMP"});
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_EQ(faults.CallsOf(FileOp::Create).size(), 1u) << "written once";
}
