#pragma once
// The program's pictures, drawn by our own code: main icon, cross-hair cursor, glyphs.
#include "ui/Bitmap.h"
#include "ui/Handles.h"

namespace vantorel {

enum class Glyph { RecordStart, RecordStop, Browse, Reset, Print, ToClip };

// 16 x 16, magenta (255, 0, 255) where the button shows through.
ui::TBitmap DrawGlyph(Glyph glyph, bool disabled);
ui::UniqueIcon CreateMainIcon(int size);
// 32 x 32 monochrome cross-hair with a small hollow square at the crossing; hot spot (16, 16).
ui::UniqueCursor CreateCrossHairCursor();

}  // namespace vantorel
