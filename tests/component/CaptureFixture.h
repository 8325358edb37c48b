#pragma once
// A main window for the capture tests, with the clipboard holding a known text first.
#include "component/CaptureTestSupport.h"
#include "support/MainFormFixture.h"
#include "ui/Clipboard.h"

class CaptureFixture : public MainFormFixture {
protected:
    static constexpr wchar_t kBeforeText[] = L"before the capture";

    void SetUp() override {
        MainFormFixture::SetUp();
        testsupport::PutTextOnClipboard(kBeforeText);
    }
    // The main window keeps the same screen area at any scale: the tests' windows lie below it.
    TVantorelForm& Start() {
        TVantorelForm& f = MainFormFixture::Start();
        f.SetPixelBounds({120, 80, 910, 651});
        return f;
    }
    // The main window shown, with the settings the hide rules read.
    TVantorelForm& StartWith(bool recording, bool hideBox, bool viewerActive) {
        TVantorelForm& f = Start();
        f.FRecording = recording;
        f.CheckBoxHideWindow.SetState(hideBox ? 1 : 0);
        f.FViewerActive = viewerActive;
        f.Show();
        return f;
    }
    static bool ClipboardUntouched() {
        return !ui::Clipboard().HasFormat(CF_BITMAP) && ui::Clipboard().AsText() == kBeforeText;
    }
    bool MainWindowVisible() const { return ::IsWindowVisible(form->Handle()) != FALSE; }
};
