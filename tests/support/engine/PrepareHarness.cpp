// Engine tests: the engine's own component types, services as they come.
#include "engine/scene/Registry.h"
#include "support/Harness.h"

namespace cb::test {

void prepareHarness(TestServices&) {
    static const bool registered = [] {
        registerEngineComponents(Registry::instance());
        return true;
    }();
    (void)registered;
}

}  // namespace cb::test
