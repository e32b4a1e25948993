#pragma once
// On a dropped strawberry: one that lands beside the jar touches an object
// named "EdgeCol" and is removed half a second later; anything else it
// touches (the jar, other strawberries) leaves it be.
#include "engine/event/Event.h"
#include "game/station/GameComponent.h"

class EdgeCol : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<EdgeCol>& t);

    static constexpr const char* kEdgeName = "EdgeCol";
    /// Raised once, when the strawberry has landed beside the jar.
    cb::Event OnMiss;

    void OnCollisionEnter2D(cb::GameObject& other) override;

private:
    bool going_ = false;
};
