#pragma once
// In the browser: the page's tests ask where an object is on the page
// (Module._cb_where); the answers come from the World handed over here.
namespace cb {
class World;
}

/// The World cb_where reads; it must outlive the page's questions.
void probeWorld(cb::World& world);
