// Writing the shown image as a BMP, JPEG or PNG file, under the first name or else the second.
#include <functional>

#include "app/VantorelMainForm.h"
#include "imagefile/BmpWriter.h"
#include "imagefile/Jpeg.h"
#include "imagefile/Png.h"
#include "recording/SaveReport.h"
#include "ui/Application.h"
#include "ui/FileIO.h"
#include "ui/FileSystem.h"

using recording::SaveStage;

namespace {

struct SaveOutcome {
    std::wstring written;  // the file that holds the picture, empty when none does
    bool firstFailed = false;
    // The picture is whole but under the temporary name its move to every name left it.
    bool kept = false;
    std::wstring reason;  // the system's words for the last failure
};

// Puts an image's bytes into a file being written.
using ImageWriter = std::function<void(ui::TFileWriter& file)>;

enum class Placing {
    IntoPlace,  // the file under its name
    TrialOnly,  // the data written beside the name and deleted: the name is proven writable
};

// Every image file goes through here: each name is tried in turn, and a file appears under
// its name only when it is whole. Every error of an attempt, whatever its kind, counts as
// a failure of that name. A picture that was written but could not be moved to its name
// is never written again nor deleted: the next name gets that file, and when none takes
// it, it stays where it is, visible.
SaveOutcome SaveWithFallback(const recording::TRecordNames& names, const wchar_t* extension, const ImageWriter& write,
                             Placing placing = Placing::IntoPlace) {
    SaveOutcome outcome;
    std::wstring kept;
    auto attempt = [&](const std::wstring& file) {
        try {
            if (!kept.empty()) {
                if (ui::MoveFileReplacing(kept, file)) return true;
                outcome.reason = ui::SystemErrorText(::GetLastError());
                return false;
            }
            if (placing == Placing::IntoPlace)
                ui::WriteFileIntoPlace(file, write);
            else
                ui::WriteTrialFile(file, write);
            return true;
        } catch (const ui::FileError& e) {
            outcome.reason = e.Reason();
            kept = e.Kept();
        } catch (const ui::Exception& e) {
            outcome.reason = e.Message();
        } catch (const std::exception&) {
        }
        return false;
    };
    if (!names.firstRefused && attempt(names.first + extension)) {
        outcome.written = names.first + extension;
        return outcome;
    }
    outcome.firstFailed = true;
    if (!names.second.empty() && attempt(names.second + extension)) {
        outcome.written = names.second + extension;
    } else if (!kept.empty()) {
        outcome.written = kept;
        outcome.kept = true;
    }
    return outcome;
}

void ShowSaveFailure(SaveStage stage, const recording::TRecordNames& names, const wchar_t* extension,
                     const SaveOutcome& outcome) {
    std::wstring text = recording::SaveFailureMessage(stage, names.first + extension,
                                                      names.second.empty() ? L"" : names.second + extension,
                                                      {outcome.reason, outcome.kept ? outcome.written : L""});
    ui::Application().MessageBox(text, ui::Application().Title(), MB_OK);
}

// Tells what became of the picture: saved, or kept under another name after a message.
bool ReportOutcome(TVantorelForm& form, SaveStage stage, const recording::TRecordNames& names, const wchar_t* extension,
                   const SaveOutcome& outcome) {
    if (outcome.written.empty() || outcome.kept) ShowSaveFailure(stage, names, extension, outcome);
    if (outcome.written.empty()) return false;
    const bool shortened = outcome.written == names.first + extension ? names.firstShortened : names.secondShortened;
    form.ShowLastSavedFile(outcome.written, shortened);
    return true;
}

// With nothing selected (the user typed into the box) the list's first entry counts.
int SelectedPrecision(const ui::TComboBox& bits) { return bits.ItemIndex() < 0 ? 0 : bits.ItemIndex(); }

ImageWriter JpegData(imagefile::TJpegImage& jpeg, const ui::TBitmap& picture, bool grayscale) {
    return [&jpeg, &picture, grayscale](ui::TFileWriter& file) {
        // Compressed once, for whichever name is tried first.
        if (jpeg.Empty()) jpeg = imagefile::TJpegImage::Compress(picture, grayscale);
        file.Write(jpeg.Data().data(), jpeg.Data().size());
    };
}

}  // namespace

bool TVantorelForm::SaveBitmapFile(const recording::TRecordNames& names, const ui::TBitmap& picture) {
    int precision = SelectedPrecision(ComboBoxBits);
    SaveStage stage = SaveStage::BmpColourDepth;
    SaveOutcome outcome;

    if (precision != 0) {
        auto format = static_cast<imagefile::BmpFormat>(ComboBoxBits.ItemValue(precision));
        outcome = SaveWithFallback(names, L".BMP",
                                   [&](ui::TFileWriter& file) { imagefile::WriteBmpFile(file, picture, format); });
    } else {
        // Gray through a colour JPEG round trip. The compressed data are written beside the
        // target name once and deleted, which proves the name writable; the name itself
        // never holds them.
        imagefile::TJpegImage jpeg;
        SaveOutcome compressed = SaveWithFallback(names, L".BMP", JpegData(jpeg, picture, false), Placing::TrialOnly);
        if (compressed.written.empty()) {
            // No compressed data to decode: stop here rather than decode nothing.
            ShowSaveFailure(SaveStage::GrayCompress, names, L".BMP", compressed);
            return false;
        }
        imagefile::TGrayImage gray = jpeg.DecodeGray8();
        stage = SaveStage::GrayWrite;
        outcome =
            SaveWithFallback(names, L".BMP", [&](ui::TFileWriter& file) { imagefile::WriteGrayBmpFile(file, gray); });
    }

    // The title made an unwritable name: later images go by the stem until a new capture.
    if (outcome.firstFailed) FWindowName.clear();
    return ReportOutcome(*this, stage, names, L".BMP", outcome);
}

bool TVantorelForm::SaveJpegFile(const recording::TRecordNames& names, const ui::TBitmap& picture) {
    bool grayscale = SelectedPrecision(ComboBoxBits) == 0;
    imagefile::TJpegImage jpeg;
    SaveOutcome outcome = SaveWithFallback(names, L".JPG", JpegData(jpeg, picture, grayscale));
    return ReportOutcome(*this, SaveStage::Jpeg, names, L".JPG", outcome);
}

bool TVantorelForm::KeepsPngAsItCame(const std::vector<uint8_t>& original) {
    // The original keeps what a conversion would lose (transparency, depth), but it stands
    // for full colour only.
    return !original.empty() && ComboBoxType.ItemIndex() == kSaveTypePng &&
           ComboBoxBits.ItemValue(SelectedPrecision(ComboBoxBits)) == static_cast<int>(imagefile::PngFormat::Rgb24);
}

bool TVantorelForm::SavePngFile(const recording::TRecordNames& names, const ui::TBitmap& picture,
                                const std::vector<uint8_t>& original) {
    auto format = static_cast<imagefile::PngFormat>(ComboBoxBits.ItemValue(SelectedPrecision(ComboBoxBits)));
    const bool asIs = KeepsPngAsItCame(original);
    std::vector<uint8_t> encoded;
    SaveOutcome outcome = SaveWithFallback(names, L".PNG", [&](ui::TFileWriter& file) {
        // Encoded once, for whichever name is tried first.
        if (!asIs && encoded.empty()) encoded = imagefile::EncodePng(picture, format);
        const std::vector<uint8_t>& bytes = asIs ? original : encoded;
        file.Write(bytes.data(), bytes.size());
    });
    return ReportOutcome(*this, SaveStage::Png, names, L".PNG", outcome);
}

void TVantorelForm::ShowLastSavedFile(const std::wstring& fileName, bool shortened) {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    ShowStatusLine(recording::LastSavedLine(fileName, now, shortened));
}

void TVantorelForm::ShowStatusLine(const std::wstring& line) {
    StatusBar.SetPanelText(0, line);
    StatusBar.SetHint(line);
}
