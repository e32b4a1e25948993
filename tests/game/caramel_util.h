#pragma once
// Small helpers for the caramel line's scene tests.
#include <algorithm>
#include <string>
#include <vector>

#include "support/Harness.h"
#include "support/SceneQueries.h"

namespace caramel {

using cb::test::plays;
using cb::test::showing;
using cb::test::vibrations;
using cb::test::waitFor;

}  // namespace caramel
