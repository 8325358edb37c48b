#pragma once
// The program's pictures, drawn by our own code at the pixel size asked for: main icon,
// cross-hair cursor, glyphs.
#include "ui/Bitmap.h"
#include "ui/Handles.h"

namespace vantorel {

enum class Glyph { RecordStart, RecordStop, Browse, Reset, Print, ToClip };

// size x size, magenta (255, 0, 255) where the button shows through.
ui::TBitmap DrawGlyph(Glyph glyph, bool disabled, int size = 16);
// size x size, for any size from 16 to 256.
ui::UniqueIcon CreateMainIcon(int size);
// size x size monochrome cross-hair with a small hollow square at the crossing; the hot spot
// is the centre pixel (16, 16) at the size of 32.
ui::UniqueCursor CreateCrossHairCursor(int size = 32);

}  // namespace vantorel
