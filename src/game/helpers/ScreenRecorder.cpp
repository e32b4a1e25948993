/*
 * Exposes the empty TakeScreenshot method by name; calling it does nothing.
 */
#include "game/helpers/ScreenRecorder.h"

#include "engine/scene/Registry.h"

void ScreenRecorder::describe(cb::TypeBuilder<ScreenRecorder>& t) {
    t.method("TakeScreenshot", &ScreenRecorder::TakeScreenshot);
}
