/*
 * Registers CreamSpread by name and ties its field names to its members, marking as required the
 * three objects that the spreading routine dereferences without a null check.
 */
#include "engine/scene/Registry.h"
#include "game/decor/CreamSpread.h"

void registerDecorComponents(cb::Registry& reg) {
    reg.add<CreamSpread>("CreamSpread")
        .required("TopCream", &CreamSpread::TopCream)
        .required("BottomCream", &CreamSpread::BottomCream)
        .required("Cone", &CreamSpread::Cone)
        .field("ConeBone1", &CreamSpread::ConeBone1)
        .field("ConeBone2", &CreamSpread::ConeBone2)
        .field("ConePos", &CreamSpread::ConePos)
        .field("ConePar", &CreamSpread::ConePar)
        .field("OnComp", &CreamSpread::OnComp)
        .field("SpreadCream", &CreamSpread::SpreadCream);
}
