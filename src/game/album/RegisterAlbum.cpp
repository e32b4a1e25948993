/*
 * Ties the album panel's settings and its three button actions to text names. The compiler checks
 * the member pointers but not the strings, so a member may be renamed freely while its text must
 * stay as the scenes spell it.
 */
#include "engine/scene/Registry.h"
#include "game/album/CakeAlbumPanel.h"

void registerAlbumComponents(cb::Registry& reg) {
    reg.add<CakeAlbumPanel>("CakeAlbumPanel")
        .field("Grid", &CakeAlbumPanel::Grid)
        .field("CellTemplate", &CakeAlbumPanel::CellTemplate)
        .field("Empty", &CakeAlbumPanel::Empty)
        .field("Large", &CakeAlbumPanel::Large)
        .field("LargePicture", &CakeAlbumPanel::LargePicture)
        .field("Columns", &CakeAlbumPanel::Columns)
        .field("CellSpacing", &CakeAlbumPanel::CellSpacing)
        .field("FirstCellDelay", &CakeAlbumPanel::FirstCellDelay)
        .field("CellInterval", &CakeAlbumPanel::CellInterval)
        .method("ShowLarge", &CakeAlbumPanel::ShowLarge)
        .method("BackToGrid", &CakeAlbumPanel::BackToGrid)
        .method("Close", &CakeAlbumPanel::Close);
}
