// Game tests: every type a scene file may name, services set as the game sets them.
#include "game/GameComponents.h"
#include "game/GameConfig.h"
#include "game/ProgressKeys.h"
#include "support/Harness.h"

namespace cb::test {

void prepareHarness(TestServices& services, Registry& types) {
    types = makeComponentRegistry();
    services.services.vibrationOffKey = game::keys::kVibrationPref;
}

}  // namespace cb::test
