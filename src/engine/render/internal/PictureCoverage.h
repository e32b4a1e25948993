#pragma once
// Which cells of a grid laid over a picture cover its visible part.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace cb {

struct Sprite;

/// What pictureCoverage worked out, by picture file and grid size. A World
/// keeps one (World::userData), so a scene played again asks no decoder and
/// two Worlds share nothing.
struct PictureCoverageCache {
    std::map<std::tuple<std::string, int, int>, std::vector<uint8_t>> kept;
};

/// One byte per cell of a cellsW x cellsH grid stretched over the picture,
/// row 0 at the top: 1 where the picture's pixels under the cell are at least
/// half opaque on average. False (and `out` empty) when the picture cannot be
/// read. Results are kept in `cache`, a picture that cannot be read too.
bool pictureCoverage(PictureCoverageCache& cache, const Sprite& sprite, int cellsW, int cellsH,
                     std::vector<uint8_t>& out);

}  // namespace cb
