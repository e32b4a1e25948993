#pragma once
/// Total heap allocations (operator new) made by the benchmark program so far.
long long cbAllocCount();
