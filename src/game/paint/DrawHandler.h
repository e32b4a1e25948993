#pragma once
// Painting a whole surface in: the surface picture (cream on a cake) starts
// hidden under its paint mask, the child paints it back with the finger, and
// once less than a fifth is left unpainted the whole surface snaps in and
// OnDone is raised, once. The painting sound plays while the child paints.
//
// The mask is a PaintMask on the surface's object; PaintMask_Erase is the
// mask whose progress is listened to (the same one unless the scene says
// otherwise).
#include "engine/audio/AudioSource.h"
#include "engine/event/Event.h"
#include "engine/render/PaintMask.h"
#include "game/station/GameComponent.h"

class DrawHandler : public game::GameComponent {
public:
    static void describe(cb::TypeBuilder<DrawHandler>& t);

    cb::PaintMask* _PaintMask = nullptr;
    cb::PaintMask* PaintMask_Erase = nullptr;
    cb::AudioSource* CreamSound = nullptr;
    cb::Event OnDone;

    void Start() override;
    /// Hides the whole surface again (from the next frame) so painting starts
    /// over. Once the surface is done it does nothing: the finished surface stays.
    void RestoreTexture();

private:
    cb::Routine Restoring();
    void RMaskProgress(float progress);
    cb::PaintMask* reporter() const { return PaintMask_Erase ? PaintMask_Erase : _PaintMask; }

    // Subscribed to the progress notification of listenedTo_ while nonzero.
    cb::PaintMask::ListenerId listening_ = 0;
    cb::Ref<cb::PaintMask> listenedTo_;
    void unsubscribe();
};
