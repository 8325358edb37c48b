#pragma once
// One running copy per settings file. Two copies on the same files would each write them at
// exit, and the one that ended last would wipe out what the other kept; so a copy started
// while another runs brings that one's main window to the front and ends at once, before it
// reads, shows or registers anything.
//
// The running copy owns a named mutex for as long as it may read or write the files, keeps
// its main window's handle in a named shared memory and sets a named event while that handle
// may be used. The names are made from the settings file's full path, whatever its case, so
// a portable copy with settings of its own runs beside an installed one.
#include <windows.h>

#include <cstdint>
#include <string>

#include "ui/Handles.h"

namespace startup {

// What a starting copy is to do.
enum class TClaim {
    Run,                     // no other copy runs on these settings (any more): this one runs
    ShownRunningCopy,        // the running copy has brought its window to the front: end
    RunningCopyUnreachable,  // a copy runs but did not answer in time: end, touching nothing
};

// "Local\Vantorel-" and 16 hexadecimal digits of a hash of the path in capitals; the names
// of the shared memory and the event add "-window" and "-shown".
std::wstring SingleCopyName(const std::wstring& settingsFile);

// The message a later copy sends the running copy's main window. The window brings itself
// to the front and answers kShownReply; any other answer means it is closing.
UINT ShowRunningCopyMessage();
inline constexpr LRESULT kShownReply = 0x5643;

class TSingleCopy {
public:
    explicit TSingleCopy(const std::wstring& settingsFile);
    // Gives up the claim: a copy that waits runs now.
    ~TSingleCopy();
    TSingleCopy(const TSingleCopy&) = delete;
    TSingleCopy& operator=(const TSingleCopy&) = delete;

    // Waits until this copy holds the claim or the running copy has shown its window. A copy
    // that is closing is waited for, so that the files it writes are the ones read here.
    TClaim Claim(DWORD timeoutMs = 20000);
    // The main window is up: later copies bring it to the front.
    void Publish(HWND window);
    // Shutting down: later copies wait for the files to be written, then run themselves.
    void Withdraw();

private:
    bool AskToShow(DWORD timeoutMs);
    uint64_t& WindowSlot();

    ui::UniqueKernelHandle mutex_;
    ui::UniqueKernelHandle shown_;  // set while the window in the shared memory may be used
    ui::UniqueKernelHandle memory_;
    ui::UniqueMappedView view_;
    bool claimed_ = false;
};

}  // namespace startup
