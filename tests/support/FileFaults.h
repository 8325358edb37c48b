#pragma once
// Makes chosen file operations of the program fail, as a full disk, a virus scanner holding
// a new file or a vanished folder would on a real machine, and records every call as the
// platform receives it. Waits between retries are counted, not slept. Undone at scope end.
#include <string>
#include <vector>

#include "ui/FileSystem.h"

namespace testsupport {

class FileFaults {
public:
    static constexpr int kAlways = -1;
    struct Fault {
        ui::FileOp operation;
        DWORD error;
        int times = kAlways;    // how many matching calls fail; then they go through
        std::wstring pathPart;  // only calls whose path (a move's target) holds it; empty: all
    };

    FileFaults();
    ~FileFaults();
    FileFaults(const FileFaults&) = delete;
    FileFaults& operator=(const FileFaults&) = delete;

    void Add(Fault fault) { faults_.push_back(std::move(fault)); }
    void Clear() { faults_.clear(); }
    const std::vector<ui::FileCall>& Calls() const { return calls_; }
    // The calls of one kind, in order.
    std::vector<ui::FileCall> CallsOf(ui::FileOp operation) const;
    const std::vector<DWORD>& Waits() const { return waits_; }

private:
    DWORD Before(const ui::FileCall& call);

    std::vector<Fault> faults_;
    std::vector<ui::FileCall> calls_;
    std::vector<DWORD> waits_;
};

}  // namespace testsupport
