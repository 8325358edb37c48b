#include "clipboard/BitmapReader.h"

#include <algorithm>
#include <string>

#include "ui/Application.h"

namespace clipboard {

namespace {

// What the helper answers: this, then width * height pixels when the picture was read.
struct Reply {
    uint32_t result;  // a TBitmapReaderProcess::Result
    int32_t width;
    int32_t height;
    uint32_t leaving;  // the helper ends after this reply: its budget is spent
};

// A healthy helper answers within milliseconds, or within a second or two while Wine starts
// it; one that takes longer is stuck.
constexpr DWORD kAnswerTimeoutMs = 15000;

bool RunningUnderWine() {
    static const bool wine = ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    return wine;
}

bool WriteAll(HANDLE pipe, const void* data, size_t size) {
    auto* bytes = static_cast<const uint8_t*>(data);
    while (size > 0) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 1 << 20));
        if (!::WriteFile(pipe, bytes, chunk, &written, nullptr) || written == 0) return false;
        bytes += written;
        size -= written;
    }
    return true;
}

// Reads exactly `size` bytes; false when the pipe breaks or nothing comes before the deadline.
// The helper's replies come on an anonymous pipe, which cannot be waited on with a timeout:
// it is polled.
bool ReadAll(HANDLE pipe, void* data, size_t size, ULONGLONG deadline) {
    auto* bytes = static_cast<uint8_t*>(data);
    while (size > 0) {
        DWORD available = 0;
        if (!::PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) return false;
        if (available == 0) {
            if (::GetTickCount64() > deadline) return false;
            ::Sleep(1);
            continue;
        }
        DWORD read = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, available));
        if (!::ReadFile(pipe, bytes, chunk, &read, nullptr) || read == 0) return false;
        bytes += read;
        size -= read;
    }
    return true;
}

// Reads a bitmap exactly as one is read in place, the helper's clipboard open.
TBitmapReaderProcess::Result ReadChange(DWORD sequence, ui::TBitmap& picture) {
    bool opened = false;
    for (int attempt = 0; attempt < 20 && !opened; ++attempt) {
        opened = ::OpenClipboard(nullptr) != FALSE;
        if (!opened) ::Sleep(10);
    }
    if (!opened) return TBitmapReaderProcess::Result::Failed;
    auto result = TBitmapReaderProcess::Result::Changed;
    // Another sequence number is content whose marks nobody has looked at.
    if (::GetClipboardSequenceNumber() == sequence) {
        auto bitmap = static_cast<HBITMAP>(::GetClipboardData(CF_BITMAP));
        auto palette = static_cast<HPALETTE>(::GetClipboardData(CF_PALETTE));
        try {
            if (bitmap) {
                picture.Assign(bitmap, palette);
                result = TBitmapReaderProcess::Result::Read;
            }
        } catch (const std::exception&) {
            result = TBitmapReaderProcess::Result::Failed;
        }
    }
    ::CloseClipboard();
    return result;
}

}  // namespace

bool BitmapIsReadInHelper() {
    if (!RunningUnderWine()) return false;
    DWORD owner = 0;
    if (HWND window = ::GetClipboardOwner()) ::GetWindowThreadProcessId(window, &owner);
    return owner != ::GetCurrentProcessId();
}

TBitmapReaderProcess::~TBitmapReaderProcess() { Stop(); }

bool TBitmapReaderProcess::Start() {
    helper_ = ui::StartPipedProcess(L"\"" + ui::Application().ExeName() + L"\" " + kBitmapReaderSwitch);
    return static_cast<bool>(helper_.process);
}

void TBitmapReaderProcess::Stop() {
    if (!helper_.process) return;
    helper_.input.reset();  // the helper sees its input end and leaves
    helper_.output.reset();
    if (::WaitForSingleObject(helper_.process.get(), 2000) != WAIT_OBJECT_0)
        ::TerminateProcess(helper_.process.get(), 1);
    helper_.process.reset();
}

TBitmapReaderProcess::Result TBitmapReaderProcess::Read(DWORD sequence, ui::TBitmap& picture) {
    // One that left since (its budget spent, or ended from outside) is replaced.
    if (helper_.process && ::WaitForSingleObject(helper_.process.get(), 0) == WAIT_OBJECT_0) Stop();
    if (!helper_.process && !Start()) return Result::Failed;
    const Result result = Exchange(sequence, picture);
    if (result == Result::Failed) Stop();
    return result;
}

TBitmapReaderProcess::Result TBitmapReaderProcess::Exchange(DWORD sequence, ui::TBitmap& picture) {
    if (!WriteAll(helper_.input.get(), &sequence, sizeof(sequence))) return Result::Failed;
    const ULONGLONG deadline = ::GetTickCount64() + kAnswerTimeoutMs;
    Reply reply{};
    if (!ReadAll(helper_.output.get(), &reply, sizeof(reply), deadline)) return Result::Failed;
    const auto result = static_cast<Result>(reply.result);
    if (result == Result::Read) {
        if (reply.width <= 0 || reply.height <= 0 || static_cast<long long>(reply.width) * reply.height > (1LL << 28)) {
            return Result::Failed;
        }
        ui::TBitmap received(reply.width, reply.height);
        const size_t bytes = static_cast<size_t>(reply.width) * reply.height * 4;
        if (!ReadAll(helper_.output.get(), received.Pixels(), bytes, deadline)) return Result::Failed;
        picture = std::move(received);
    }
    if (reply.leaving) Stop();
    return result == Result::Read || result == Result::Changed ? result : Result::Failed;
}

int RunBitmapReader() {
    HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    uint64_t kept = 0;
    for (;;) {
        DWORD sequence = 0, read = 0;
        if (!::ReadFile(input, &sequence, sizeof(sequence), &read, nullptr) || read != sizeof(sequence)) return 0;
        ui::TBitmap picture;
        const auto result = ReadChange(sequence, picture);
        if (result == TBitmapReaderProcess::Result::Read) kept += 2ull * picture.Width() * picture.Height() * 4;
        Reply reply{static_cast<uint32_t>(result), picture.Width(), picture.Height(), kept >= kBitmapReaderBudget};
        if (!WriteAll(output, &reply, sizeof(reply))) return 1;
        if (result == TBitmapReaderProcess::Result::Read &&
            !WriteAll(output, picture.Pixels(), static_cast<size_t>(picture.Width()) * picture.Height() * 4)) {
            return 1;
        }
        if (reply.leaving) return 0;
    }
}

}  // namespace clipboard
