#pragma once
// Lets a Next button pop in a moment after it appears, so the child first
// sees the finished cake.
#include "engine/scene/Component.h"

class NextBtnDelay : public cb::Component {
public:
    cb::Transform* NextBtn = nullptr;

    void OnEnable() override;

private:
    cb::Routine PopIn();
};
