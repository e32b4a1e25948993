#pragma once
// Which cells of a grid laid over a picture cover its visible part.
#include <cstdint>
#include <vector>

namespace cb {

struct Sprite;

/// One byte per cell of a cellsW x cellsH grid stretched over the picture,
/// row 0 at the top: 1 where the picture's pixels under the cell are at least
/// half opaque on average. False (and `out` empty) when the picture cannot be
/// read. Results are kept per picture and grid size.
bool pictureCoverage(const Sprite& sprite, int cellsW, int cellsH, std::vector<uint8_t>& out);

}  // namespace cb
