/*
 * Reads the first 24 bytes of a PNG to learn its size without decoding pixels, and words the
 * reason when that fails.
 */
#include "engine/assets/PictureFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace cb {

// For Missing and NotPng, w and h are left as the caller set them; the other results fill both.
PictureTrouble readPictureSize(const std::string& file, int& w, int& h) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return PictureTrouble::Missing;
    std::ifstream in(file, std::ios::binary);
    unsigned char b[24];
    // The 24 bytes are the signature (8), the chunk length (4), "IHDR" (4), width (4) and height
    // (4). A shorter file fails here.
    if (!in.read(reinterpret_cast<char*>(b), 24)) return PictureTrouble::NotPng;
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (int i = 0; i < 8; ++i)
        if (b[i] != kSignature[i]) return PictureTrouble::NotPng;
    if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return PictureTrouble::NotPng;
    // Unsigned, so a header claiming 2^31 or more cannot wrap to a small size.
    const unsigned long uw = (unsigned long)b[16] << 24 | b[17] << 16 | b[18] << 8 | b[19];
    // PNG numbers are big-endian: bytes 0, 0, 2, 128 give 2 * 256 + 128 = 640.
    const unsigned long uh = (unsigned long)b[20] << 24 | b[21] << 16 | b[22] << 8 | b[23];
    if (uw == 0 || uh == 0) return PictureTrouble::NotPng;
    if (uw > kMaxPictureSide || uh > kMaxPictureSide) {
        // The size is still reported so describe() can quote it, capped at 2^30 to fit an int. A
        // side of exactly 8192 is accepted.
        w = static_cast<int>(std::min<unsigned long>(uw, 1ul << 30));
        h = static_cast<int>(std::min<unsigned long>(uh, 1ul << 30));
        return PictureTrouble::TooLarge;
    }
    w = static_cast<int>(uw);
    h = static_cast<int>(uh);
    return PictureTrouble::None;
}

std::string describe(PictureTrouble t, int w, int h) {
    switch (t) {
        case PictureTrouble::None: return "fine";
        case PictureTrouble::Missing: return "missing";
        case PictureTrouble::NotPng: return "cannot be decoded: not a PNG";
        case PictureTrouble::TooLarge:
            return "cannot be decoded: " + std::to_string(w) + "x" + std::to_string(h) + " is larger than " +
                   std::to_string(kMaxPictureSide) + "x" + std::to_string(kMaxPictureSide);
    }
    return "?";
}

}  // namespace cb
