/*
 * Registers the text element's own fields by name, with alignment numbers that match TextAlign;
 * color and raycastTarget are registered by Graphic.
 */
#include "engine/render/Text.h"

#include "engine/scene/Registry.h"

namespace cb {

void Text::describe(TypeBuilder<Text>& t) {
    t.addEnum("TextAlign", {{"Left", 0}, {"Center", 1}, {"Right", 2}});
    t.field("text", &Text::text)
        .field("font", &Text::font)
        .field("fontSize", &Text::fontSize)
        .enumField("alignment", &Text::alignment, "TextAlign")
        .field("outlineColor", &Text::outlineColor)
        .field("outline", &Text::outline);
}

}  // namespace cb
