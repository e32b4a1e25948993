/*
 * Registers DrawHandler by name, with RestoreTexture as its one named method; the progress
 * callback stays private and is attached in Start.
 */
#include "engine/scene/Registry.h"
#include "game/paint/DrawHandler.h"

void registerPaintGameComponents(cb::Registry& reg) {
    reg.add<DrawHandler>("DrawHandler")
        .field("_PaintMask", &DrawHandler::_PaintMask)
        .field("PaintMask_Erase", &DrawHandler::PaintMask_Erase)
        .field("CreamSound", &DrawHandler::CreamSound)
        .field("OnDone", &DrawHandler::OnDone)
        .method("RestoreTexture", &DrawHandler::RestoreTexture);
}
