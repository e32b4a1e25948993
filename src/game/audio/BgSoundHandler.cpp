#include "game/audio/BgSoundHandler.h"

#include "engine/core/Log.h"
#include "engine/scene/Registry.h"
#include "game/station/CrossScene.h"
#include "game/station/GameServices.h"

using namespace game;

bool BgSoundHandler::playing(const cb::AudioClip* clip) const {
    for (cb::AudioSource* s : BgSounds)
        if (s && clip && s->clip == clip && s->isPlaying()) return true;
    return false;
}

void BgSoundHandler::Awake() {
    BgSoundHandler*& _instance = crossScene(world()).musicInstance;
    if (_instance && _instance != this) {
        // A cake chosen on the selection screen brings its music along: the
        // cake's first scene would start the same music again, after a gap.
        for (cb::AudioSource* s : BgSounds)
            if (s && s->playOnAwake && _instance->playing(s->clip)) {
                gameObject().SetActive(false);  // before its sources wake and start
                Destroy(&gameObject());
                return;
            }
        // The earlier music ends now rather than overlapping the new scene's
        // first frame; its object goes at the end of the frame.
        for (cb::AudioSource* s : _instance->BgSounds)
            if (s) s->Stop();
        Destroy(&_instance->gameObject());
    }
    _instance = this;
    // The grown-ups' music volume applies to these and to nothing else.
    for (cb::AudioSource* s : BgSounds)
        if (s) s->group = cb::AudioGroup::Music;
}

void BgSoundHandler::Start() {
    cb::GameObject* parent = gameObject().parent();
    // A parent that has no parent itself is the root, so this object is top-level.
    if (parent && !parent->parent())
        world().DontDestroyOnLoad(gameObject());
    else
        cb::log::warning("BgSoundHandler on \"" + gameObject().path() + "\" is not a top-level object; its music ends with the scene");
}

void BgSoundHandler::OnDestroy() {
    BgSoundHandler*& _instance = crossScene(world()).musicInstance;
    if (_instance == this) _instance = nullptr;
}

void BgSoundHandler::SoundPlay(int SoundNum) {
    // Rejects an empty slot as well as an index out of range.
    if (SoundNum < 0 || SoundNum >= static_cast<int>(BgSounds.size()) || !BgSounds[static_cast<size_t>(SoundNum)]) {
        cb::log::error("BgSoundHandler: no music " + std::to_string(SoundNum));
        return;
    }
    BgSounds[static_cast<size_t>(SoundNum)]->Play();
}

void BgSoundHandler::describe(cb::TypeBuilder<BgSoundHandler>& t) {
    t.field("BgSounds", &BgSoundHandler::BgSounds)
        .method("SoundPlay", &BgSoundHandler::SoundPlay);
}
