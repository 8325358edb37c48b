/*
 * Installs itself as the file-system hooks for its lifetime: each call goes through Before, which
 * records it and answers with a fault's error or success, and each retry wait is appended to
 * waits_ instead of taking time.
 */
#include "support/FileFaults.h"

namespace testsupport {

FileFaults::FileFaults() {
    ui::SetFileSystemHooks({[this](const ui::FileCall& call) { return Before(call); },
                            [this](DWORD milliseconds) { waits_.push_back(milliseconds); }});
}

FileFaults::~FileFaults() { ui::SetFileSystemHooks({}); }

std::vector<ui::FileCall> FileFaults::CallsOf(ui::FileOp operation) const {
    std::vector<ui::FileCall> found;
    for (const auto& call : calls_)
        if (call.operation == operation) found.push_back(call);
    return found;
}

DWORD FileFaults::Before(const ui::FileCall& call) {
    calls_.push_back(call);
    for (Fault& fault : faults_) {
        // The first matching fault wins; times 0 means spent, while kAlways stays negative and is
        // never decremented.
        if (fault.operation != call.operation || fault.times == 0) continue;
        const std::wstring& path = call.operation == ui::FileOp::Move ? call.target : call.path;
        if (path.find(fault.pathPart) == std::wstring::npos) continue;
        if (fault.times > 0) --fault.times;
        return fault.error;
    }
    return ERROR_SUCCESS;
}

}  // namespace testsupport
