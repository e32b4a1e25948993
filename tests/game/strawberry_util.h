#pragma once
// Small helpers for the strawberry line's scene tests.
#include <algorithm>
#include <string>
#include <vector>

#include "support/Harness.h"
#include "support/PlayRecord.h"
#include "support/SceneQueries.h"

namespace straw {

using cb::test::plays;
using cb::test::progression;
using cb::test::showing;
using cb::test::waitFor;
using cb::test::waitForLeave;

}  // namespace straw
