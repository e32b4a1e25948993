#pragma once
// Decoding a compressed clip without trusting the length its header gives:
// the decoder's own library is asked for frames until the clip ends or it
// passes the frames allowed, and then it stops. (The mixer's own loader
// decodes to the end, however far that is: a megabyte of FLAC or Ogg can
// hold hours of frames.) Ogg Vorbis and FLAC, where the build has their
// libraries.
#include <SDL_rwops.h>

#include <string>

namespace cb {

enum class BoundedDecode {
    Whole,       // decoded to its end within the allowed length: `wav` holds it
    TooLong,     // it holds more than the allowed length; decoding stopped there
    Failed,      // not a stream the library decodes: `why` says what went wrong
    NotHandled,  // another format, or a build without the libraries
};

/// Decodes the Ogg Vorbis or FLAC stream in `in` (from where it stands) into
/// `wav`, a 16-bit PCM WAV file in memory, reading at most `maxSeconds` of
/// frames. `in` is left open.
BoundedDecode decodeBounded(SDL_RWops* in, double maxSeconds, std::string& wav, std::string& why);

}  // namespace cb
