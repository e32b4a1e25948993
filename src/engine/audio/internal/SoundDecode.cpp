#include "engine/audio/internal/SoundDecode.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/audio/internal/BoundedDecode.h"
#include "engine/core/FileRW.h"
#include "engine/core/RegularFile.h"

namespace cb {

SoundDecodeCheck::SoundDecodeCheck() {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&freq, &format, &channels) != 0) {
        ready_ = true;
        return;
    }
    // The silent driver, so decoding works on machines without sound; the
    // choice is put back afterwards for whatever opens audio later.
    const char* had = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    const std::string previous = had ? had : "";
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        Mix_Init(MIX_INIT_OGG);
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
            opened_ = ready_ = true;
        } else {
            whyNot_ = Mix_GetError();
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    } else {
        whyNot_ = SDL_GetError();
    }
    SDL_SetHint(SDL_HINT_AUDIODRIVER, had ? previous.c_str() : nullptr);
}

SoundDecodeCheck::~SoundDecodeCheck() {
    if (!opened_) return;
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SoundDecodeCheck::decodes(const std::string& file, const std::string& kind, std::string& why) {
    if (!ready_) {
        std::string what;
        const FileKind kind = probeFile(file, &what);
        why = kind == FileKind::Missing   ? std::string("missing")
              : kind != FileKind::Regular ? file + ": " + what + ", not a regular file"
                                          : "cannot be checked: the mixer does not open (" + whyNot_ + ")";
        return false;
    }
    Mix_Chunk* c = decodeSound(file, kind, why);
    if (c) Mix_FreeChunk(c);
    return c != nullptr;
}

double maxSoundSeconds(const std::string& kind) { return kind == "music" ? kMaxMusicSeconds : kMaxEffectSeconds; }

namespace {
// How far past the length its header tells a clip may decode (rounding,
// a last partial block).
constexpr double kLengthMargin = 0.5;

std::string seconds(double s, int decimals = 0) {
    char b[32];
    std::snprintf(b, sizeof b, "%.*f", decimals, s);
    return b;
}

// Uncompressed files decode to about their own size; the rest can decode to
// a thousand times it (two hours of silence fit in a megabyte).
bool uncompressed(SDL_RWops* in) {
    char magic[4] = {};
    const Sint64 at = SDL_RWtell(in);
    const bool read = SDL_RWread(in, magic, 1, 4) == 4;
    SDL_RWseek(in, at, RW_SEEK_SET);
    return read && (std::memcmp(magic, "RIFF", 4) == 0 || std::memcmp(magic, "FORM", 4) == 0);
}
}  // namespace

Mix_Chunk* decodeSound(const std::string& file, const std::string& kind, std::string& why) {
    SDL_RWops* in = openRegularFileRW(file, why);
    if (!in) return nullptr;
    const double most = maxSoundSeconds(kind);
    // The length from the header, before anything is decoded.
    double length = 0;
    if (Mix_Music* probe = Mix_LoadMUS_RW(in, 0)) {
        length = Mix_MusicDuration(probe);
        Mix_FreeMusic(probe);
        if (length > most) {
            why = "is " + seconds(length) + " s long, more than the " + seconds(most) + " s a sound of kind \"" +
                  kind + "\" may be";
            SDL_RWclose(in);
            return nullptr;
        }
        if (length <= 0 && !uncompressed(in)) {
            why = "cannot be decoded: its length cannot be told";
            SDL_RWclose(in);
            return nullptr;
        }
    }
    SDL_RWseek(in, 0, RW_SEEK_SET);
    // A header may tell less than the file holds: the decoding stops a
    // little past what it tells, and at the kind's limit.
    const double told = length > 0 ? length : most;
    const double allowed = std::min(most, told + std::max(kLengthMargin, told * 0.05));
    std::string wav;
    switch (decodeBounded(in, allowed, wav, why)) {
        case BoundedDecode::Whole:
            SDL_RWclose(in);
            in = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
            break;
        case BoundedDecode::TooLong:
            why = allowed < most ? "holds more than the " + seconds(length, 1) + " s its header tells (decoding stopped at " +
                                       seconds(allowed, 1) + " s)"
                                 : "is longer than the " + seconds(most) + " s a sound of kind \"" + kind + "\" may be";
            SDL_RWclose(in);
            return nullptr;
        case BoundedDecode::Failed:
            SDL_RWclose(in);
            return nullptr;
        case BoundedDecode::NotHandled:
            SDL_RWseek(in, 0, RW_SEEK_SET);
            break;
    }
    Mix_Chunk* c = in ? Mix_LoadWAV_RW(in, 1) : nullptr;
    if (!c) why = std::string("cannot be decoded: ") + Mix_GetError();
    return c;
}

}  // namespace cb
