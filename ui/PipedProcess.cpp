/*
 * Starts a child process whose standard input reads one pipe and whose output and error write
 * another, and hands back our ends.
 */
#include "ui/PipedProcess.h"

namespace ui {

TPipedProcess StartPipedProcess(std::wstring commandLine) {
    SECURITY_ATTRIBUTES inherited{sizeof(inherited), nullptr, TRUE};
    HANDLE childInput = nullptr, ourInput = nullptr, ourOutput = nullptr, childOutput = nullptr;
    if (!::CreatePipe(&childInput, &ourInput, &inherited, 0)) return {};
    UniqueKernelHandle childIn(childInput), in(ourInput);
    if (!::CreatePipe(&ourOutput, &childOutput, &inherited, 1 << 20)) return {};
    UniqueKernelHandle out(ourOutput), childOut(childOutput);
    ::SetHandleInformation(ourInput, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(ourOutput, HANDLE_FLAG_INHERIT, 0);

    // The child inherits only its own ends, because ours were made non-inheritable above.
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = childInput;
    startup.hStdOutput = childOutput;
    startup.hStdError = childOutput;
    PROCESS_INFORMATION info{};
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                          &startup, &info)) {
        return {};
    }
    ::CloseHandle(info.hThread);
    // childIn and childOut close when the function returns, which leaves the child the only holder
    // of those ends.
    return {UniqueKernelHandle(info.hProcess), std::move(in), std::move(out)};
}

}  // namespace ui
