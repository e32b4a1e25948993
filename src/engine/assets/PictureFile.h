#pragma once
// What a picture file's header says, read before anything decodes it: its
// size for layout, and whether decoding it could be attempted at all.
#include <string>

namespace cb {

/// Pictures wider or taller than this, or with more pixels in all than
/// kMaxPicturePixels, are refused before decoding (a header can claim any
/// size; the decoder would allocate it, and its copies after it).
constexpr int kMaxPictureSide = 8192;
constexpr long long kMaxPicturePixels = 4096LL * 4096;

enum class PictureTrouble { None, Missing, NotPng, TooLarge, NotRegular };

/// Width and height from the PNG header of `file`, or the reason there are none.
PictureTrouble readPictureSize(const std::string& file, int& w, int& h);

/// Whether the PNG `file` (whose header readPictureSize accepted) has an alpha
/// channel or a transparent colour, read from its header chunks without
/// decoding: what a decoder gives it. False when that cannot be read.
bool pictureHasAlpha(const std::string& file);

/// "missing", "cannot be decoded: not a PNG", ...
std::string describe(PictureTrouble t, int w = 0, int h = 0);

}  // namespace cb
