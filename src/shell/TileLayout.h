#pragma once

#include <vector>

// Places of monitor windows in the main window's client area, in pixels from its top left.
struct TTileRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    bool operator==(const TTileRect&) const = default;
};

enum class TTileMode {
    Vertical,   // side by side
    Horizontal, // one above the other
};

// `count` windows sharing a width × height area in equal strips; the pixels that do not
// divide evenly go to the later strips.
[[nodiscard]] std::vector<TTileRect> TileRects(int width, int height, int count, TTileMode mode);

// The same for windows of which some keep a fixed size (given as a Width above 0): in the
// order given, each fixed one takes its own size, and the others share what the fixed ones
// leave in equal strips, never narrower than `minimum`. Fixed windows that need more room
// than the area has run past its edge, where the client area's scroll bars reach them.
[[nodiscard]] std::vector<TTileRect> TileRects(int width, int height, const std::vector<TTileRect>& fixedSizes,
                                               TTileMode mode, int minimum = 1);

// Minimized windows of the given sizes lined up from the bottom left, left to right, a new
// row above the last when the next one does not fit the width.
[[nodiscard]] std::vector<TTileRect> IconRects(const std::vector<TTileRect>& icons, int width, int height);
