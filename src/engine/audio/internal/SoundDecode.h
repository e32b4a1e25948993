#pragma once
// Whether sound files decode, without a sound device: the mixer opens on
// SDL's silent driver for as long as this lives (or uses the one the game
// already opened). For --check-assets and tests.
#include <string>

struct Mix_Chunk;

namespace cb {

/// The longest a clip may last, by its kind: a clip is decoded whole into
/// memory (ten minutes of music is about 100 MB), so a file whose header
/// says more is refused before a sample is decoded.
constexpr double kMaxEffectSeconds = 60;
constexpr double kMaxMusicSeconds = 600;
double maxSoundSeconds(const std::string& kind);

/// Decodes the regular file `file` of `kind` ("effect", "voice", "music")
/// into a chunk of the open mixer, or null with `why`: "missing", "not a
/// regular file (a FIFO)", "is 7200 s long, more than ...", "cannot be
/// decoded: ...". A compressed file whose length cannot be told is refused,
/// and so is one holding more than its header tells (its decoding stops a
/// little past that: see BoundedDecode.h).
Mix_Chunk* decodeSound(const std::string& file, const std::string& kind, std::string& why);

class SoundDecodeCheck {
public:
    SoundDecodeCheck();
    ~SoundDecodeCheck();
    SoundDecodeCheck(const SoundDecodeCheck&) = delete;
    SoundDecodeCheck& operator=(const SoundDecodeCheck&) = delete;

    /// True when `file` decodes as sound of `kind`; otherwise `why` says why not.
    bool decodes(const std::string& file, const std::string& kind, std::string& why);

private:
    bool opened_ = false;   // this object opened the mixer and closes it
    bool ready_ = false;
    std::string whyNot_;
};

}  // namespace cb
