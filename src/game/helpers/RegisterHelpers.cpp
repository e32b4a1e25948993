/*
 * Adds the helper components to the engine's registry, each under a string equal to its class
 * name. LoopingIndicator has no entry of its own, as it serves only as a base for the moving and
 * turning hints.
 */
#include "engine/scene/Registry.h"
#include "game/helpers/CreamKnifeDrag.h"
#include "game/helpers/DownArrowEffect.h"
#include "game/helpers/DownArrowEffect1.h"
#include "game/helpers/GestureHint.h"
#include "game/helpers/IndiRot.h"
#include "game/helpers/IndicationMov.h"
#include "game/helpers/OnDown.h"
#include "game/helpers/PropWiggle.h"
#include "game/helpers/RoomProps.h"
#include "game/helpers/ScreenRecorder.h"
#include "game/helpers/TouchRing.h"
#include "game/helpers/Z.h"
#include "game/helpers/bo.h"
#include "game/helpers/nextoffinger.h"
#include "game/helpers/ofpoly.h"

void registerHelperComponents(cb::Registry& reg) {
    reg.add<IndicationMov>("IndicationMov");
    reg.add<IndiRot>("IndiRot");
    reg.add<DownArrowEffect1>("DownArrowEffect1");
    reg.add<DownArrowEffect>("DownArrowEffect");
    reg.add<GestureHint>("GestureHint");
    reg.add<Z>("Z");
    reg.add<ofpoly>("ofpoly");
    reg.add<OnDown>("OnDown");
    reg.add<PropWiggle>("PropWiggle");
    reg.add<RoomProps>("RoomProps");
    reg.add<TouchRing>("TouchRing");
    // This type and the next two do nothing when run, but scenes still carry them, so their names
    // have to stay registered for those scenes to load.
    reg.add<bo>("bo");
    reg.add<nextoffinger>("nextoffinger");
    reg.add<ScreenRecorder>("ScreenRecorder");
    reg.add<CreamKnifeDrag>("CreamKnifeDrag");
}
