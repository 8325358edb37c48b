#pragma once
// Where pictures keep their pixels, the one part of a picture that depends on the platform:
// in the program a DIB section (PictureMemory.cpp), which GDI can draw and select into a
// device context; plain memory where the file readers are built on their own.
#include <cstdint>
#include <memory>

namespace ui {

struct PictureMemoryRelease {
    void operator()(void* owner) const;
};
// The owner of a picture's memory; in the program the DIB section's handle.
using UniquePictureMemory = std::unique_ptr<void, PictureMemoryRelease>;

// Memory for width x height black 32-bit pixels, rows from the top, and in `pixels` where the
// first one is; an empty owner when there is no memory for them.
UniquePictureMemory AllocatePictureMemory(int width, int height, uint32_t*& pixels);

}  // namespace ui
