// Engine tests: the engine's own component types, services as they come.
#include "engine/scene/Registry.h"
#include "support/Harness.h"

namespace cb::test {

void prepareHarness(TestServices&, Registry& types) { registerEngineComponents(types); }

}  // namespace cb::test
