/*
 * Plays effects on SDL_mixer channels from decoded chunks kept by file, and music as a single
 * stream beside them. An effect goes from play through chunk, which finds or decodes the sound and
 * makes room for it, to the first idle channel. Voice ids come from one counter for both kinds, so
 * stop, isPlaying and setVolume try the music voice first and then search the channels. A track
 * whose file is missing keeps its voice while update looks for the file.
 */
#include "engine/audio/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/internal/SoundDecode.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"

namespace cb {

namespace {
constexpr int kStartChannels = 32;
constexpr int kMaxChannels = 128;
constexpr double kLookForMusicEvery = 0.25;  // seconds

// Whatever is there under the name (a FIFO too) is not retried.
bool fileThere(const std::string& file) { return probeFile(file) != FileKind::Missing; }
}  // namespace

// Each failure undoes just what was set up before it, so a null result leaves no subsystem open.
std::unique_ptr<MixerAudio> MixerAudio::open(std::string& whyNot) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        whyNot = SDL_GetError();
        return nullptr;
    }
    // SDL gives a negative count when it cannot list the devices, so only an exact 0 gives up
    // here.
    if (SDL_GetNumAudioDevices(0) == 0) {
        // Listed and none there: opening the default would only fail noisily.
        whyNot = std::string("no audio output device (") + (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") + ")";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        whyNot = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudio> a(new MixerAudio());
    // Sized by what the mixer granted, because an index in channels_ is the mixer's channel
    // number.
    a->channels_.resize(static_cast<size_t>(Mix_AllocateChannels(kStartChannels)));
    return a;
}

MixerAudio::~MixerAudio() {
    stopMusic();
    // Channels are halted before their chunks are freed, and the chunks are freed before the mixer
    // closes.
    Mix_HaltChannel(-1);
    for (auto& [file, k] : chunks_) Mix_FreeChunk(k.chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Tries the cheap answers first: a kept chunk, a file known to be broken, a clip known to be too
// big for now. Only then is the file decoded. Null means the sound cannot play at this moment. The
// chunk stays owned by chunks_.
Mix_Chunk* MixerAudio::chunk(const AudioClip& clip) {
    if (clip.file.empty()) return nullptr;  // a silent stand-in, reported when it was made
    if (auto it = chunks_.find(clip.file); it != chunks_.end()) {
        // The play counter serves as a clock: the lowest lastPlayed marks the clip to free first.
        it->second.lastPlayed = ++plays_;
        return it->second.chunk;
    }
    if (std::find(failed_.begin(), failed_.end(), clip.file) != failed_.end()) return nullptr;
    // A clip refused for room is tried again once it would fit, not decoded
    // again at every play.
    if (auto it = overLimit_.find(clip.file); it != overLimit_.end()) {
        // The remembered size lets this be decided without decoding.
        if (!makeRoom(it->second)) return nullptr;
        overLimit_.erase(it);
    }
    std::string why;
    Mix_Chunk* c = decodeSound(clip.file, clip.kind, why);
    if (!c) {
        log::warning("sound \"" + clip.name + "\" (" + clip.file + ") cannot play: " + why);
        // A file not there yet may come (the browser fetches it); a broken one stays broken.
        if (fileThere(clip.file)) failed_.push_back(clip.file);
        return nullptr;
    }
    if (!makeRoom(c->alen)) {
        auto mb = [](size_t bytes) {
            // Rounds to the nearest unit: 1536 bytes become (1536 + 512) >> 10 = 2 KB.
            return bytes < (1u << 20) ? std::to_string((bytes + 512) >> 10) + " KB"
                                      : std::to_string((bytes + (1u << 19)) >> 20) + " MB";
        };
        log::warning("sound \"" + clip.name + "\" (" + clip.file + ") is not played: the sounds playing now hold " +
                     mb(keptBytes_) + " decoded, and its " + mb(c->alen) + " would pass the " + mb(limit_) +
                     " they may hold together");
        overLimit_[clip.file] = c->alen;
        Mix_FreeChunk(c);
        return nullptr;
    }
    chunks_[clip.file] = {c, ++plays_};
    keptBytes_ += c->alen;
    // No channel plays the new chunk yet, so it is passed along to keep it from being freed. With
    // 15 MB idle, a fresh 4 MB clip and a 16 MB budget, old clips go until at most 16 MB remain.
    keepWithinBudget(c);
    return c;
}

bool MixerAudio::playing(const Mix_Chunk* c) const {
    for (size_t i = 0; i < channels_.size(); ++i)
        if (Mix_Playing(static_cast<int>(i)) && Mix_GetChunk(static_cast<int>(i)) == c) return true;
    return false;
}

// Frees the clip played longest ago that no channel plays (nor `fresh`, the
// one just decoded); false when every one is playing.
bool MixerAudio::freeOldest(const Mix_Chunk* fresh) {
    auto oldest = chunks_.end();
    for (auto it = chunks_.begin(); it != chunks_.end(); ++it) {
        // Freeing a chunk in use would cut off its sound. A paused channel still counts as
        // playing, so its chunk is kept too.
        if (it->second.chunk == fresh || playing(it->second.chunk)) continue;
        if (oldest == chunks_.end() || it->second.lastPlayed < oldest->second.lastPlayed) oldest = it;
    }
    if (oldest == chunks_.end()) return false;
    keptBytes_ -= oldest->second.chunk->alen;
    Mix_FreeChunk(oldest->second.chunk);
    chunks_.erase(oldest);
    return true;
}

void MixerAudio::keepWithinBudget(const Mix_Chunk* fresh) {
    // Stops above the budget when everything else is playing; only makeRoom enforces the hard
    // limit.
    while (keptBytes_ > budget_ && freeOldest(fresh)) {
    }
}

// Whether `bytes` more fit the limit, once clips no channel plays are freed.
bool MixerAudio::makeRoom(size_t bytes) {
    // With a 64 MB limit, 60 MB kept and 10 MB wanted, at least 6 MB of idle clips must go. Clips
    // freed on the way stay freed even when the answer is false.
    while (keptBytes_ + bytes > limit_)
        if (!freeOldest(nullptr)) return false;
    return true;
}

int MixerAudio::channelOf(VoiceId v) const {
    if (v <= 0) return -1;
    // A channel keeps its id after its sound ends, until the next play reuses it, so a match does
    // not mean the voice is still heard.
    for (size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].voice == v) return static_cast<int>(i);
    return -1;
}

void MixerAudio::setChannelVolume(int ch) {
    const float v = std::clamp(channels_[static_cast<size_t>(ch)].volume, 0.0f, 1.0f) * master_;
    // MIX_MAX_VOLUME is 128, so volume 0.5 under a master of 0.5 sets 32.
    Mix_Volume(ch, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

VoiceId MixerAudio::play(const AudioClip& clip, float volume, bool loop) {
    if (clip.kind == "music" && !clip.file.empty()) return playMusic(clip, volume, loop);
    Mix_Chunk* c = chunk(clip);
    if (!c) return 0;
    int ch = -1;
    for (size_t i = 0; i < channels_.size(); ++i)
        if (!Mix_Playing(static_cast<int>(i))) {
            ch = static_cast<int>(i);
            break;
        }
    if (ch < 0 && static_cast<int>(channels_.size()) < kMaxChannels) {
        ch = static_cast<int>(channels_.size());
        // Doubles the channels, 32 to 64 to 128. The old count is the index of the first new
        // channel, and it is given up if the mixer did not grow.
        channels_.resize(static_cast<size_t>(Mix_AllocateChannels(static_cast<int>(channels_.size()) * 2)));
        if (ch >= static_cast<int>(channels_.size())) ch = -1;
    }
    if (ch < 0) return 0;  // every channel busy: this sound is dropped
    channels_[static_cast<size_t>(ch)] = {next_++, volume};
    // Set before playing, or the sound would start at the level of the channel's previous one.
    setChannelVolume(ch);
    // The mixer counts repeats here: -1 loops forever, 0 plays once.
    if (Mix_PlayChannel(ch, c, loop ? -1 : 0) < 0) {
        // Clears the id so that the failed voice cannot be found on this channel.
        channels_[static_cast<size_t>(ch)].voice = 0;
        return 0;
    }
    if (paused_) Mix_Pause(ch);  // started under an ad: heard once the game resumes
    return channels_[static_cast<size_t>(ch)].voice;
}

VoiceId MixerAudio::playMusic(const AudioClip& clip, float volume, bool loop) {
    // There is one music stream, so a new track ends the current or awaited one.
    stopMusic();
    music_.voice = next_++;
    music_.name = clip.name;
    music_.file = clip.file;
    music_.volume = volume;
    music_.loop = loop;
    if (!fileThere(clip.file)) {
        log::info("music \"" + clip.name + "\" starts once its file is in");
        return music_.voice;
    }
    if (!startMusic()) return 0;
    return music_.voice;
}

// Called by playMusic, or by update once an awaited file is there. On failure music_ is reset, so
// the voice stops counting as playing and update stops looking.
bool MixerAudio::startMusic() {
    music_.stream = Mix_LoadMUS(music_.file.c_str());
    if (!music_.stream) {
        log::warning("music \"" + music_.name + "\" cannot play: " + Mix_GetError());
        music_ = {};
        return false;
    }
    setMusicVolume();
    // Unlike Mix_PlayChannel, this counts plays, so 1 means once.
    if (Mix_PlayMusic(music_.stream, music_.loop ? -1 : 1) != 0) {
        log::warning("music \"" + music_.name + "\" cannot play: " + Mix_GetError());
        stopMusic();
        return false;
    }
    if (paused_) Mix_PauseMusic();  // started under an ad: heard once the game resumes
    return true;
}

void MixerAudio::stopMusic() {
    if (music_.stream) {
        Mix_HaltMusic();
        Mix_FreeMusic(music_.stream);
    }
    // Also cancels an awaited track, which has a voice but no stream.
    music_ = {};
}

void MixerAudio::setMusicVolume() {
    const float v = std::clamp(music_.volume, 0.0f, 1.0f) * master_;
    Mix_VolumeMusic(static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

void MixerAudio::update(double dt) {
    // Only an awaited track needs work. With frames of 0.1 s the file is looked for on every third
    // one.
    if (!music_.voice || music_.stream) return;
    music_.sinceLook += dt;
    if (music_.sinceLook < kLookForMusicEvery) return;
    music_.sinceLook = 0;
    if (fileThere(music_.file)) startMusic();
}

void MixerAudio::stop(VoiceId v) {
    // Without the test for 0, a 0 id would match music_.voice when no music is set.
    if (v && v == music_.voice) {
        stopMusic();
        return;
    }
    const int ch = channelOf(v);
    if (ch < 0) return;
    channels_[static_cast<size_t>(ch)].voice = 0;
    Mix_HaltChannel(ch);
}

bool MixerAudio::isPlaying(VoiceId v) const {
    // An awaited track counts as playing: it starts by itself when its file is in.
    if (v && v == music_.voice) return !music_.stream || Mix_PlayingMusic();
    const int ch = channelOf(v);
    return ch >= 0 && Mix_Playing(ch);
}

void MixerAudio::setVolume(VoiceId v, float volume) {
    if (v && v == music_.voice) {
        music_.volume = volume;
        // For an awaited track the volume is only stored; startMusic applies it later.
        if (music_.stream) setMusicVolume();
        return;
    }
    const int ch = channelOf(v);
    if (ch < 0) return;
    channels_[static_cast<size_t>(ch)].volume = volume;
    setChannelVolume(ch);
}

void MixerAudio::stopAll() {
    stopMusic();
    Mix_HaltChannel(-1);
    for (auto& c : channels_) c.voice = 0;
}

void MixerAudio::applyPause() {
    if (paused_) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

void MixerAudio::applyMasterVolume() {
    // Works from the stored volumes, so repeated master changes do not compound.
    for (size_t i = 0; i < channels_.size(); ++i) setChannelVolume(static_cast<int>(i));
    if (music_.stream) setMusicVolume();
}

}  // namespace cb
