/*
 * Follows the unpainted share reported by a mask and finishes the surface when little is left. A
 * nonzero listening_ means painting is still open; RestoreTexture, Restoring and the finish all
 * rely on it.
 */
#include "game/paint/DrawHandler.h"

#include "engine/scene/Registry.h"
using namespace cb;

namespace {
// Less than this much of the surface left unpainted finishes it.
constexpr float kDoneBelow = 0.2f;
}  // namespace

void DrawHandler::Start() {
    // Subscribing comes before RestoreTexture, which does nothing while listening_ is 0.
    if (PaintMask* m = reporter()) {
        listenedTo_ = m;
        listening_ = m->addProgressListener(*this, [this](float progress) { RMaskProgress(progress); });
    }
    RestoreTexture();
}

void DrawHandler::unsubscribe() {
    // listenedTo_ gives null once the mask is gone, so a dead mask is not called.
    if (PaintMask* m = listenedTo_.get(); m && listening_) m->removeProgressListener(listening_);
    listening_ = 0;
}

void DrawHandler::RestoreTexture() {
    if (!listening_) return;
    StartRoutine(Restoring());
}

Routine DrawHandler::Restoring() {
    if (_PaintMask) _PaintMask->setBrushMode(BrushMode::Restore);
    co_await Wait(0.001);
    // Done in the meantime: the painted surface stays.
    if (listening_ && _PaintMask) _PaintMask->fill();
}

void DrawHandler::RMaskProgress(float progress) {
    if (CreamSound && !CreamSound->isPlaying()) CreamSound->Play();
    // Progress counts down: 0.25 unpainted carries on, 0.19 finishes.
    if (progress >= kDoneBelow) return;
    if (_PaintMask) _PaintMask->clear();
    // Dropped before OnDone, so a listener that calls RestoreTexture cannot hide the finished
    // surface.
    unsubscribe();
    if (CreamSound) CreamSound->Stop();
    OnDone.Invoke();
}

void DrawHandler::describe(cb::TypeBuilder<DrawHandler>& t) {
    t.field("_PaintMask", &DrawHandler::_PaintMask)
        .field("PaintMask_Erase", &DrawHandler::PaintMask_Erase)
        .field("CreamSound", &DrawHandler::CreamSound)
        .field("OnDone", &DrawHandler::OnDone)
        .method("RestoreTexture", &DrawHandler::RestoreTexture);
}
