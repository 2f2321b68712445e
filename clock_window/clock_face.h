#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>

namespace clock_window {

// What a redraw last set the face's five items to, so that the next one compares with it
// instead of reading the items back from the canvas.
struct ShownPiece {
    std::string text;
    int x { 0 };
    int width { 0 };
};

struct ShownFace {
    // The font size of the items once they all have it.
    std::optional<int> size;
    // The canvas's width and height at the last redraw; none when the window has been notified
    // of a new size since, and the next redraw reads the items' positions back.
    std::optional<std::pair<int, int>> room;
    int y { 0 };
    std::array<ShownPiece, 5> pieces;
};

}
