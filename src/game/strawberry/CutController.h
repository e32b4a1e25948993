#pragma once
// Strawberry cutting: each strawberry hops onto the board and the knife slides
// in above it; after the chop the strawberry falls apart (its pieces turn
// dynamic), its cut face takes the place of the second piece, the first piece
// is flung aside, and the next strawberry comes. When all are cut the knife
// leaves, the board slides away with them and the blending scene opens.
//
// A strawberry is an object whose direct children with a Rigidbody2D are its
// pieces (held still until the cut); the first piece is flung, the second is
// replaced by the cut face, which is the third child.
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/event/Event.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/station/GameComponent.h"

class KnifeHandler;

class CutController : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<CutController>& t);

    static constexpr const char* kNextScene = "2.StrawberryBlend";

    cb::Vec2 StarwberryPos{};  // world
    cb::Vec2 KnifePos{};       // world
    std::vector<cb::GameObject*> Strawberries;
    KnifeHandler* Knife = nullptr;
    std::vector<cb::Rigidbody2D*> Parts;  // pieces of the strawberry being cut
    int Counter = 0;                      // index of the strawberry being cut
    cb::GameObject* CuttingTray = nullptr;
    cb::AudioSource* EnterSound = nullptr;
    cb::GameObject* tempStawberrieChild = nullptr;  // its cut face
    /// Raised once when the last strawberry is cut (not for an empty list).
    cb::Event OnComplete;

    void Start() override;

    /// One strawberry's arrival, or the station's end when none is left.
    cb::Routine Strawberry_Work();
    /// Bound to the knife's OnComplete: the chop has reached the bottom.
    void OnKnife_Comp();

private:
    cb::Routine KnifeCompWork();
    bool splitting_ = false;  // between the chop and the next arrival
};
