/*
 * Makes the two settings components known to the registry by name.
 */
#include "engine/scene/Registry.h"
#include "game/settings/GrownUpsGate.h"
#include "game/settings/SettingsObj.h"

void registerSettingsComponents(cb::Registry& reg) {
    reg.add<SettingsObj>("SettingsObj");
    reg.add<GrownUpsGate>("GrownUpsGate");
}
