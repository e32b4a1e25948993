#include "engine/audio/internal/SoundDecode.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <filesystem>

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

bool SoundDecodeCheck::decodes(const std::string& file, std::string& why) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        why = "missing";
        return false;
    }
    if (!ready_) {
        why = "cannot be checked: the mixer does not open (" + whyNot_ + ")";
        return false;
    }
    Mix_Chunk* c = Mix_LoadWAV(file.c_str());
    if (!c) {
        why = std::string("cannot be decoded: ") + Mix_GetError();
        return false;
    }
    Mix_FreeChunk(c);
    return true;
}

}  // namespace cb
