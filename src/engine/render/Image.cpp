/*
 * Registers the fields Image adds; color and raycastTarget come from Graphic::describe. The
 * FillMethod names are added first, with numbers matching the enum, and fillMethod then refers to
 * them by that name.
 */
#include "engine/render/Image.h"

#include "engine/scene/Registry.h"

namespace cb {

void Image::describe(TypeBuilder<Image>& t) {
    t.addEnum("FillMethod", {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}});
    t.field("sprite", &Image::sprite)
        .field("filled", &Image::filled)
        .enumField("fillMethod", &Image::fillMethod, "FillMethod")
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("fillAmount", &Image::fillAmount)
        .field("preserveAspect", &Image::preserveAspect);
}

}  // namespace cb
