/*
 * Makes the emoji components known to the registry, tying each scene name to a member or method.
 * The strings are what scene files are written against, so renaming one here breaks the scenes
 * that use it, while a C++ member can be renamed freely.
 */
#include "engine/scene/Registry.h"
#include "game/emoji/EmojieHandler.h"
#include "game/emoji/PlayGif.h"
#include "game/emoji/Play_emojis.h"

void registerEmojiComponents(cb::Registry& reg) {
    // These numbers repeat the values of the C++ enum, so a mood added or renumbered there must
    // change here too.
    reg.addEnum("EmojiType", {{"Happy", 0}, {"Sad", 1}, {"Angry", 2}});
    // ShowEmojies is overloaded, so its cast is needed to select the form without arguments.
    reg.add<EmojieHandler>("EmojieHandler")
        .field("sadEmojies", &EmojieHandler::sadEmojies)
        .field("happyEmojies", &EmojieHandler::happyEmojies)
        .field("angryEmojies", &EmojieHandler::angryEmojies)
        .field("centerPoint", &EmojieHandler::centerPoint)
        .field("boundsFromCenter", &EmojieHandler::boundsFromCenter)
        .field("canvas", &EmojieHandler::canvas)
        .field("emojiPlayer", &EmojieHandler::emojiPlayer)
        .field("playgif", &EmojieHandler::playgif)
        .field("emojiCount", &EmojieHandler::emojiCount)
        // A component entry's "type" key names the component, so scene files set
        // the mood as "emojiType"; prefab overrides may use either name.
        .enumField("emojiType", &EmojieHandler::type, "EmojiType")
        .enumField("type", &EmojieHandler::type, "EmojiType")
        .method("ShowEmojies", static_cast<void (EmojieHandler::*)()>(&EmojieHandler::ShowEmojies))
        .method("ShowHappy", &EmojieHandler::ShowHappy)
        .method("ShowSad", &EmojieHandler::ShowSad)
        .method("ShowAngry", &EmojieHandler::ShowAngry);
    // The fields i, isPlaying and canDelete also change during a run, so a scene value is only a
    // starting point: i = 3 begins at the fourth frame of a longer list.
    reg.add<PlayGif>("PlayGif")
        .field("rectTransform", &PlayGif::rectTransform)
        .field("sprites", &PlayGif::sprites)
        .field("image", &PlayGif::image)
        .field("scalingSpeed", &PlayGif::scalingSpeed)
        .field("animationSpeed", &PlayGif::animationSpeed)
        .field("maxTargetScale", &PlayGif::maxTargetScale)
        .field("minTargetScale", &PlayGif::minTargetScale)
        .field("isDelete", &PlayGif::isDelete)
        .field("isLoop", &PlayGif::isLoop)
        .field("i", &PlayGif::i)
        .field("isPlaying", &PlayGif::isPlaying)
        .field("canDelete", &PlayGif::canDelete)
        .method("OnCheckLoadGif", &PlayGif::OnCheckLoadGif);
    reg.add<Play_emojis>("Play_emojis").field("emoji", &Play_emojis::emoji);
}
