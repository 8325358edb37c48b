#pragma once
// Reading another program's clipboard bitmap without keeping it.
//
// Under Wine a process that reads a CF_BITMAP another process put on the clipboard keeps a
// copy of it (and of the CF_DIB made from it) for good: the stale entry of its clipboard cache
// goes to a list that only its own EmptyClipboard frees, about twice the picture's pixels per
// change. A watcher that reads every copied picture would grow without end, so there a
// helper process (this program started with kBitmapReaderSwitch) reads those bitmaps and
// hands over the pixels; it leaves once what it kept adds up to a budget, and a fresh one
// takes over. On Windows, and for the program's own bitmaps, they are read in place.
#include <windows.h>

#include <cstdint>

#include "ui/Bitmap.h"
#include "ui/Handles.h"
#include "ui/PipedProcess.h"

namespace clipboard {

constexpr wchar_t kBitmapReaderSwitch[] = L"--clipboard-bitmap-reader";

// What a helper keeps before it leaves: the copies Wine holds of the pictures it read.
constexpr uint64_t kBitmapReaderBudget = uint64_t{96} << 20;

// True when the clipboard's bitmap (the clipboard open) is best read by the helper: under
// Wine, and put there by another process.
bool BitmapIsReadInHelper();

// The helper, as the main program sees it. Started when first needed.
class TBitmapReaderProcess {
public:
    enum class Result {
        Read,     // the picture of that change is in `picture`
        Changed,  // the clipboard holds another change now, or no bitmap
        Failed,   // the helper could not answer: read the bitmap in place
    };
    TBitmapReaderProcess() = default;
    ~TBitmapReaderProcess();
    TBitmapReaderProcess(const TBitmapReaderProcess&) = delete;
    TBitmapReaderProcess& operator=(const TBitmapReaderProcess&) = delete;

    // The bitmap of clipboard change `sequence` (GetClipboardSequenceNumber), the clipboard
    // closed. A helper that does not answer within a few seconds is ended.
    Result Read(DWORD sequence, ui::TBitmap& picture);

private:
    bool Start();
    void Stop();
    Result Exchange(DWORD sequence, ui::TBitmap& picture);

    ui::TPipedProcess helper_;
};

// The helper's life: answers requests on standard input until it ends or the budget is
// spent. Returns the exit code.
int RunBitmapReader();

}  // namespace clipboard
