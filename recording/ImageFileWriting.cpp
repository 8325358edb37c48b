// Writing the shown image as a BMP, JPEG or PNG file, under the first name or else the second.
#include <functional>

#include "app/VantorelMainForm.h"
#include "imagefile/BmpWriter.h"
#include "imagefile/Jpeg.h"
#include "imagefile/Png.h"
#include "recording/SaveReport.h"
#include "ui/Application.h"
#include "ui/FileIO.h"

using recording::SaveStage;

namespace {

struct SaveOutcome {
    std::wstring written;  // the file written, empty when no name worked
    bool firstFailed = false;
};

// Puts an image's bytes into a file being written.
using ImageWriter = std::function<void(ui::TFileWriter& file)>;

enum class Placing {
    IntoPlace,  // the file under its name
    TrialOnly,  // the data written beside the name and deleted: the name is proven writable
};

// Every image file goes through here: each name is tried in turn, and a file appears under
// its name only when it is whole. Every error of an attempt, whatever its kind, counts as
// a failure of that name.
SaveOutcome SaveWithFallback(const recording::TRecordNames& names, const wchar_t* extension, const ImageWriter& write,
                             Placing placing = Placing::IntoPlace) {
    auto attempt = [&](const std::wstring& file) {
        try {
            if (placing == Placing::IntoPlace)
                ui::WriteFileIntoPlace(file, write);
            else
                ui::WriteTrialFile(file, write);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    };
    SaveOutcome outcome;
    if (!names.firstRefused && attempt(names.first + extension)) {
        outcome.written = names.first + extension;
        return outcome;
    }
    outcome.firstFailed = true;
    if (!names.second.empty() && attempt(names.second + extension)) outcome.written = names.second + extension;
    return outcome;
}

void ShowSaveFailure(SaveStage stage, const recording::TRecordNames& names, const wchar_t* extension) {
    std::wstring text = recording::SaveFailureMessage(stage, names.first + extension,
                                                      names.second.empty() ? L"" : names.second + extension);
    ui::Application().MessageBox(text, ui::Application().Title(), MB_OK);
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
            ShowSaveFailure(SaveStage::GrayCompress, names, L".BMP");
            return false;
        }
        imagefile::TGrayImage gray = jpeg.DecodeGray8();
        stage = SaveStage::GrayWrite;
        outcome =
            SaveWithFallback(names, L".BMP", [&](ui::TFileWriter& file) { imagefile::WriteGrayBmpFile(file, gray); });
    }

    // The title made an unwritable name: later images go by the stem until a new capture.
    if (outcome.firstFailed) FWindowName.clear();
    if (outcome.written.empty()) {
        ShowSaveFailure(stage, names, L".BMP");
        return false;
    }
    ShowLastSavedFile(outcome.written);
    return true;
}

bool TVantorelForm::SaveJpegFile(const recording::TRecordNames& names, const ui::TBitmap& picture) {
    bool grayscale = SelectedPrecision(ComboBoxBits) == 0;
    imagefile::TJpegImage jpeg;
    SaveOutcome outcome = SaveWithFallback(names, L".JPG", JpegData(jpeg, picture, grayscale));
    if (outcome.written.empty()) {
        ShowSaveFailure(SaveStage::Jpeg, names, L".JPG");
        return false;
    }
    ShowLastSavedFile(outcome.written);
    return true;
}

bool TVantorelForm::SavePngFile(const recording::TRecordNames& names, const ui::TBitmap& picture,
                                const std::vector<uint8_t>& original) {
    auto format = static_cast<imagefile::PngFormat>(ComboBoxBits.ItemValue(SelectedPrecision(ComboBoxBits)));
    // The original keeps what a conversion would lose (transparency, depth), but it stands
    // for full colour only.
    const bool asIs = !original.empty() && format == imagefile::PngFormat::Rgb24;
    std::vector<uint8_t> encoded;
    SaveOutcome outcome = SaveWithFallback(names, L".PNG", [&](ui::TFileWriter& file) {
        // Encoded once, for whichever name is tried first.
        if (!asIs && encoded.empty()) encoded = imagefile::EncodePng(picture, format);
        const std::vector<uint8_t>& bytes = asIs ? original : encoded;
        file.Write(bytes.data(), bytes.size());
    });
    if (outcome.written.empty()) {
        ShowSaveFailure(SaveStage::Png, names, L".PNG");
        return false;
    }
    ShowLastSavedFile(outcome.written);
    return true;
}

void TVantorelForm::ShowLastSavedFile(const std::wstring& fileName) {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    std::wstring line = recording::LastSavedLine(fileName, now);
    StatusBar.SetPanelText(0, line);
    StatusBar.SetHint(line);
}
