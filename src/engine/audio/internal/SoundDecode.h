#pragma once
// Whether sound files decode, without a sound device: the mixer opens on
// SDL's silent driver for as long as this lives (or uses the one the game
// already opened). For --check-assets and tests.
#include <string>

namespace cb {

class SoundDecodeCheck {
public:
    SoundDecodeCheck();
    ~SoundDecodeCheck();
    SoundDecodeCheck(const SoundDecodeCheck&) = delete;
    SoundDecodeCheck& operator=(const SoundDecodeCheck&) = delete;

    /// True when `file` decodes as sound; otherwise `why` says "missing" or
    /// "cannot be decoded: ...".
    bool decodes(const std::string& file, std::string& why);

private:
    bool opened_ = false;   // this object opened the mixer and closes it
    bool ready_ = false;
    std::string whyNot_;
};

}  // namespace cb
