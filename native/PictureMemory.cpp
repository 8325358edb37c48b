// Pictures in plain memory, where the file readers are built on their own.
#include "ui/PictureMemory.h"

#include <cstdlib>

namespace ui {

void PictureMemoryRelease::operator()(void* owner) const { std::free(owner); }

UniquePictureMemory AllocatePictureMemory(int width, int height, uint32_t*& pixels) {
    void* memory = std::calloc(static_cast<size_t>(width) * static_cast<size_t>(height), sizeof(uint32_t));
    pixels = static_cast<uint32_t*>(memory);
    return UniquePictureMemory(memory);
}

}  // namespace ui
