/*
 * Holds the program's one TScreen, created at the first call of Screen().
 */
#include "ui/Screen.h"

namespace ui {

TScreen& Screen() {
    static TScreen screen;
    return screen;
}

}  // namespace ui
