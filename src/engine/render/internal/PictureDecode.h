#pragma once
// The one way pictures are decoded: the header is checked first, so a file
// claiming a huge size never reaches the decoder, and a failure says whether
// the file is missing or does not decode.
#include <string>

struct SDL_Surface;

namespace cb {

/// The decoded picture (the caller frees it), or null with `why` set to
/// "missing" or "cannot be decoded: ...". Safe on any thread.
SDL_Surface* decodePicture(const std::string& file, std::string& why);

/// A checked pink-and-white square that stands in for a picture that could
/// not be decoded, so the gap shows instead of hiding (the caller frees it).
SDL_Surface* makePlaceholderPicture();

}  // namespace cb
