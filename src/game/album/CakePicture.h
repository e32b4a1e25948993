#pragma once
// A finished cake is kept as a picture in the player's album: the cake's own
// objects drawn alone, as they stand on screen, before the box closes over them.
namespace cb {
class GameObject;
}

namespace game {

/// Draws `cake` and what it carries into a picture and adds it to the album.
/// Without an album or a renderer that can draw off screen nothing is kept.
void KeepCakePicture(cb::GameObject& cake);

}  // namespace game
