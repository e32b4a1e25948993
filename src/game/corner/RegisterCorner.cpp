#include "engine/scene/Registry.h"
#include "game/corner/GrownUpsCorner.h"
#include "game/corner/RestScreen.h"
#include "game/corner/SleepyKitchen.h"

void registerCornerComponents(cb::Registry& reg) {
    reg.add<GrownUpsCorner>("GrownUpsCorner")
        .field("AssistSwitch", &GrownUpsCorner::AssistSwitch)
        .field("MotionSwitch", &GrownUpsCorner::MotionSwitch)
        .field("OnSp", &GrownUpsCorner::OnSp)
        .field("OffSp", &GrownUpsCorner::OffSp)
        .field("MusicText", &GrownUpsCorner::MusicText)
        .field("EffectsText", &GrownUpsCorner::EffectsText)
        .field("TimeText", &GrownUpsCorner::TimeText)
        .field("SavedText", &GrownUpsCorner::SavedText)
        .method("Ask", &GrownUpsCorner::Ask)
        .method("AssistClick", &GrownUpsCorner::AssistClick)
        .method("MusicClick", &GrownUpsCorner::MusicClick)
        .method("EffectsClick", &GrownUpsCorner::EffectsClick)
        .method("MotionClick", &GrownUpsCorner::MotionClick)
        .method("TimeClick", &GrownUpsCorner::TimeClick)
        .method("PrivacyClick", &GrownUpsCorner::PrivacyClick)
        .method("SaveClick", &GrownUpsCorner::SaveClick)
        .method("Close", &GrownUpsCorner::Close);
    reg.add<SleepyKitchen>("SleepyKitchen")
        .field("Dim", &SleepyKitchen::Dim)
        .field("Oven", &SleepyKitchen::Oven)
        .field("Lamp", &SleepyKitchen::Lamp)
        .field("Zs", &SleepyKitchen::Zs)
        .field("Lullaby", &SleepyKitchen::Lullaby)
        .field("Moon", &SleepyKitchen::Moon)
        .field("DimAlpha", &SleepyKitchen::DimAlpha)
        .field("Seconds", &SleepyKitchen::Seconds);
    reg.add<RestScreen>("RestScreen").method("GrownUps", &RestScreen::GrownUps).method("Wake", &RestScreen::Wake);
}
