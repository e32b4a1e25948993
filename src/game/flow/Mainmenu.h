#pragma once
#include "engine/scene/Component.h"

/// The main menu: first-run settings, the stored sound setting, Play and the
/// way to the selection screen.
class Mainmenu : public cb::Component {
public:
    void Start() override;
    void PlayBtn();
    void Selection();
};
