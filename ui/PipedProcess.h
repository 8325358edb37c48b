#pragma once
// A program started with its standard input and output on pipes of ours.
#include <windows.h>

#include <string>

#include "ui/Handles.h"

namespace ui {

struct TPipedProcess {
    UniqueKernelHandle process;
    UniqueKernelHandle input;   // what we write, its standard input
    UniqueKernelHandle output;  // what we read, its standard output and error
};

// Starts the command line; `process` is null when it could not be started. The child holds
// only its own ends of the pipes, so its input ends when `input` is closed.
TPipedProcess StartPipedProcess(std::wstring commandLine);

}  // namespace ui
