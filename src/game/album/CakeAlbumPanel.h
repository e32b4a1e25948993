#pragma once
// The album of the child's finished cakes: each time the panel opens it shows
// the kept pictures as a grid, newest first; a tap on one shows it large, a
// tap on the large one (or its close button) goes back to the grid. With no
// pictures yet it shows the empty state instead. Wordless throughout.
//
// Cells are copies of `CellTemplate` (an inactive button whose child
// "Picture" carries the Image the cake goes in), made as needed and kept for
// the panel's life; the pictures are runtime sprites, released with the panel.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AssetTypes.h"
#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "engine/scene/Component.h"

class CakeAlbumPanel : public cb::Component {
public:
    static void describe(cb::TypeBuilder<CakeAlbumPanel>& t);

    /// Decoded pixels a picture, and the open album, may take: the album
    /// writes pictures of at most 512 a side, so a larger file is not its own
    /// (it is left out, logged), and the whole album stays near 32 MB.
    static constexpr long long kMaxPicturePixels = 1024 * 1024;
    static constexpr long long kMaxAlbumPixels = 8LL << 20;

    cb::GameObject* Grid = nullptr;
    cb::GameObject* CellTemplate = nullptr;
    cb::GameObject* Empty = nullptr;
    cb::GameObject* Large = nullptr;
    cb::Image* LargePicture = nullptr;
    /// Cells per row, and the distance between cell centres (canvas units),
    /// from the top-left of Grid's rect.
    int Columns = 6;
    cb::Vec2 CellSpacing{200, 160};
    /// Cells come in one after another, this many seconds apart, the first
    /// after FirstCellDelay: the pictures decode on the worker meanwhile, so
    /// opening a full album never stalls a frame.
    float FirstCellDelay = 0.1f;
    float CellInterval = 0.03f;

    void OnEnable() override;
    void Update() override;
    /// Shows picture i (0 the newest) large.
    void ShowLarge(int i);
    void BackToGrid();
    void Close();

    /// The pictures in the grid now, newest first.
    const std::vector<std::string>& shown() const { return files_; }

private:
    const cb::Sprite* spriteFor(const std::string& file, long long& pixels);
    cb::GameObject* cell(size_t i);

    std::vector<std::string> files_;
    std::vector<cb::GameObject*> cells_;  // children of Grid: they go with the panel
    size_t revealed_ = 0;                 // cells shown so far since the panel opened
    double openedAt_ = 0;
    std::map<std::string, std::unique_ptr<cb::Sprite>> sprites_;
};
