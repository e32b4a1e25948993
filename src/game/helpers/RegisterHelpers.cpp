#include "engine/scene/Registry.h"
#include "game/helpers/CreamKnifeDrag.h"
#include "game/helpers/GestureHint.h"
#include "game/helpers/HintIndicators.h"
#include "game/helpers/OnDown.h"
#include "game/helpers/PropWiggle.h"
#include "game/helpers/RoomProps.h"
#include "game/helpers/TouchRing.h"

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
    reg.add<bo>("bo");
    reg.add<nextoffinger>("nextoffinger");
    reg.add<ScreenRecorder>("ScreenRecorder");
    reg.add<CreamKnifeDrag>("CreamKnifeDrag");
}
