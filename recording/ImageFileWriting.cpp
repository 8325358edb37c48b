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

// Every error of an attempt, whatever its kind, counts as a failure of that name.
SaveOutcome SaveWithFallback(const std::wstring& first, const std::wstring& second, const wchar_t* extension,
                             const std::function<void(const std::wstring& file)>& save) {
    SaveOutcome outcome;
    try {
        save(first + extension);
        outcome.written = first + extension;
        return outcome;
    } catch (const std::exception&) {
        outcome.firstFailed = true;
    }
    if (second.empty()) return outcome;
    try {
        save(second + extension);
        outcome.written = second + extension;
    } catch (const std::exception&) {
    }
    return outcome;
}

void ShowSaveFailure(SaveStage stage, const std::wstring& first, const std::wstring& second, const wchar_t* extension) {
    std::wstring text =
        recording::SaveFailureMessage(stage, first + extension, second.empty() ? L"" : second + extension);
    ui::Application().MessageBox(text, ui::Application().Title(), MB_OK);
}

// With nothing selected (the user typed into the box) the list's first entry counts.
int SelectedPrecision(const ui::TComboBox& bits) { return bits.ItemIndex() < 0 ? 0 : bits.ItemIndex(); }

}  // namespace

bool TVantorelForm::SaveBitmapFile(const std::wstring& firstName, const std::wstring& secondName,
                                   const ui::TBitmap& picture) {
    int precision = SelectedPrecision(ComboBoxBits);
    SaveStage stage = SaveStage::BmpColourDepth;
    SaveOutcome outcome;

    if (precision != 0) {
        auto format = static_cast<imagefile::BmpFormat>(ComboBoxBits.ItemValue(precision));
        outcome = SaveWithFallback(firstName, secondName, L".BMP",
                                   [&](const std::wstring& file) { imagefile::WriteBmpFile(file, picture, format); });
    } else {
        // Gray through a colour JPEG round trip. The compressed data are written to the
        // target name once and deleted, which also proves the name writable.
        imagefile::TJpegImage jpeg;
        SaveOutcome compressed = SaveWithFallback(firstName, secondName, L".BMP", [&](const std::wstring& file) {
            if (jpeg.Empty()) jpeg = imagefile::TJpegImage::Compress(picture, false);
            jpeg.SaveToFile(file);
            ::DeleteFileW(file.c_str());
        });
        if (compressed.written.empty()) {
            // No compressed data to decode: stop here rather than decode nothing.
            ShowSaveFailure(SaveStage::GrayCompress, firstName, secondName, L".BMP");
            return false;
        }
        imagefile::TGrayImage gray = jpeg.DecodeGray8();
        stage = SaveStage::GrayWrite;
        outcome = SaveWithFallback(firstName, secondName, L".BMP",
                                   [&](const std::wstring& file) { imagefile::WriteGrayBmpFile(file, gray); });
    }

    // The title made an unwritable name: later images go by the stem until a new capture.
    if (outcome.firstFailed) FWindowName.clear();
    if (outcome.written.empty()) {
        ShowSaveFailure(stage, firstName, secondName, L".BMP");
        return false;
    }
    ShowLastSavedFile(outcome.written);
    return true;
}

bool TVantorelForm::SaveJpegFile(const std::wstring& firstName, const std::wstring& secondName,
                                 const ui::TBitmap& picture) {
    bool grayscale = SelectedPrecision(ComboBoxBits) == 0;
    imagefile::TJpegImage jpeg;
    SaveOutcome outcome = SaveWithFallback(firstName, secondName, L".JPG", [&](const std::wstring& file) {
        if (jpeg.Empty()) jpeg = imagefile::TJpegImage::Compress(picture, grayscale);
        jpeg.SaveToFile(file);
    });
    if (outcome.written.empty()) {
        ShowSaveFailure(SaveStage::Jpeg, firstName, secondName, L".JPG");
        return false;
    }
    ShowLastSavedFile(outcome.written);
    return true;
}

bool TVantorelForm::SavePngFile(const std::wstring& firstName, const std::wstring& secondName,
                                const ui::TBitmap& picture, const std::vector<uint8_t>& original) {
    auto format = static_cast<imagefile::PngFormat>(ComboBoxBits.ItemValue(SelectedPrecision(ComboBoxBits)));
    // The original keeps what a conversion would lose (transparency, depth), but it stands
    // for full colour only.
    const bool asIs = !original.empty() && format == imagefile::PngFormat::Rgb24;
    std::vector<uint8_t> encoded;
    SaveOutcome outcome = SaveWithFallback(firstName, secondName, L".PNG", [&](const std::wstring& file) {
        if (!asIs && encoded.empty()) encoded = imagefile::EncodePng(picture, format);
        const std::vector<uint8_t>& bytes = asIs ? original : encoded;
        ui::WriteWholeFile(file, bytes.data(), bytes.size());
    });
    if (outcome.written.empty()) {
        ShowSaveFailure(SaveStage::Png, firstName, secondName, L".PNG");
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
