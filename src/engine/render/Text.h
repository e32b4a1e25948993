#pragma once
#include <string>

#include "engine/core/AssetTypes.h"
#include "engine/render/Graphic.h"

namespace cb {

enum class TextAlign { Left = 0, Center = 1, Right = 2 };

class Text : public Graphic {
public:
    static void describe(TypeBuilder<Text>& t);

    std::string text;
    const Font* font = nullptr;  // null: the bundled font
    float fontSize = 48;         // canvas units
    TextAlign alignment = TextAlign::Center;
    Color outlineColor = Color::hex(0x5B3A29);
    float outline = 0;           // canvas units, 0 for none
    Text() { raycastTarget = false; }
};

}  // namespace cb
