/*
 * Shows the album's pictures as a grid whose cells appear one by one. OnEnable rebuilds the file
 * list, asks spriteFor for a sprite per file, puts the sprites into cells and hides those cells;
 * Update then reveals them by elapsed time. files_ and cells_ share one index, which is also the
 * number a cell's button passes to ShowLarge. Sprites and cells outlive a closing, so reopening
 * reuses them.
 */
#include "game/album/CakeAlbumPanel.h"

#include <algorithm>
#include <filesystem>

#include "engine/assets/PictureFile.h"
#include "engine/core/Log.h"
#include "engine/render/Button.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"
#include "engine/scene/Registry.h"
#include "engine/services/PictureAlbum.h"
#include "game/station/GameServices.h"

using namespace cb;
using namespace game;

// Without an album service the list stays empty and the empty state shows.
void CakeAlbumPanel::OnEnable() {
    std::vector<std::string> files;
    if (PictureAlbum* album = world().services().album) files = album->pictures();
    files_.clear();
    std::vector<std::string> fresh;
    // Running total for this opening, raised by spriteFor for each accepted picture, reused ones
    // included.
    long long pixels = 0;
    for (const std::string& f : files) {
        // Must be asked before spriteFor, which adds the file to sprites_; afterwards every
        // accepted picture would look known and none would be decoded ahead.
        const bool known = sprites_.count(f) > 0;
        if (!spriteFor(f, pixels)) continue;  // its header says it is not a picture, or too large: left out
        if (!known) fresh.push_back(f);
        files_.push_back(f);
    }
    // New pictures decode on the worker while the cells come in; what nobody
    // takes goes with the scene.
    if (FrameRenderer* r = world().snapshotRenderer()) r->decodeAhead(fresh);

    for (size_t i = 0; i < files_.size(); ++i) {
        GameObject* c = cell(i);
        if (!c) break;
        if (GameObject* pic = c->findChild("Picture"))
            if (auto* img = pic->GetComponent<Image>()) img->sprite = sprites_[files_[i]].get();
    }
    // Covers cells left over from an earlier, longer list as well; Update turns on only the first
    // files_.size() of them.
    for (GameObject* c : cells_) c->SetActive(false);
    revealed_ = 0;
    openedAt_ = world().time();
    // Pictures that left the album go once no cell shows them.
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        // Runs after the cells in use have their new sprites, since erasing an entry destroys the
        // sprite that Image holds by plain pointer.
        if (std::find(files_.begin(), files_.end(), it->first) == files_.end()) it = sprites_.erase(it);
        else ++it;
    }
    if (Empty) Empty->SetActive(files_.empty());
    if (Grid) Grid->SetActive(!files_.empty());
    if (Large) Large->SetActive(false);
}

void CakeAlbumPanel::Update() {
    const double since = world().time() - openedAt_ - FirstCellDelay;
    // With the default timings, 0.17 s after opening gives since = 0.07, and 0.07 / 0.03 = 2.33
    // makes 2 + 1 = 3 cells due. The floor of 1e-3 prevents a division by zero. After a slow frame
    // the loop below catches up on several cells at once.
    const size_t due = since < 0 ? 0 : static_cast<size_t>(since / std::max(CellInterval, 1e-3f)) + 1;
    while (revealed_ < std::min({due, files_.size(), cells_.size()})) cells_[revealed_++]->SetActive(true);
}

// Returns the sprite for a file, or null when it is to be left out. Only the size is read here, so
// the sprite carries a file name and dimensions while decoding happens elsewhere.
const Sprite* CakeAlbumPanel::spriteFor(const std::string& file, long long& pixels) {
    const auto withinBudget = [&](const Sprite& s) {
        const long long px = static_cast<long long>(s.width) * s.height;
        // The limit is 8,388,608 pixels: 32 pictures of 512x512 (262,144 each) fill it exactly and
        // a 33rd is refused. A refused picture adds nothing to the total, so a smaller one later
        // in the list may still fit.
        if (pixels + px > kMaxAlbumPixels) {
            log::warning("picture " + file + ": the album's pictures would take more than " +
                         std::to_string(kMaxAlbumPixels) + " pixels: left out");
            return false;
        }
        pixels += px;
        return true;
    };
    // A known sprite still has to pass the budget, because the total starts from zero at each
    // opening.
    if (auto it = sprites_.find(file); it != sprites_.end()) return withinBudget(*it->second) ? it->second.get() : nullptr;
    int w = 0, h = 0;
    if (const PictureTrouble t = readPictureSize(file, w, h); t != PictureTrouble::None) {
        log::warning("picture " + file + " " + cb::describe(t, w, h) + ": left out");
        return nullptr;
    }
    // Widened before multiplying so that large dimensions in a file cannot overflow int.
    if (static_cast<long long>(w) * h > kMaxPicturePixels) {
        log::warning("picture " + file + " is " + std::to_string(w) + "x" + std::to_string(h) +
                     ", larger than an album picture may be: left out");
        return nullptr;
    }
    auto s = std::make_unique<Sprite>();
    s->file = file;
    s->id = s->name = std::filesystem::path(file).stem().string();
    s->width = w;
    s->height = h;
    if (!withinBudget(*s)) return nullptr;
    return (sprites_[file] = std::move(s)).get();
}

// Makes cells up to index i on demand; null means the template or the grid is not set.
GameObject* CakeAlbumPanel::cell(size_t i) {
    if (!CellTemplate || !Grid) return nullptr;
    while (cells_.size() <= i) {
        GameObject* c = Instantiate(CellTemplate, &Grid->transform());
        const int k = static_cast<int>(cells_.size());
        c->setName("Cell" + std::to_string(k + 1));
        if (auto* rt = c->GetComponent<RectTransform>()) {
            rt->anchorMin = rt->anchorMax = {0, 1};
            // The half steps centre a cell in its slot, and y is negative because rows run down
            // from the top-left anchor. With 6 columns and 200x160 spacing, k = 7 is column 1, row
            // 1: (300, -240). Columns must not be 0.
            rt->anchoredPosition = {CellSpacing.x * (static_cast<float>(k % Columns) + 0.5f),
                                    -CellSpacing.y * (static_cast<float>(k / Columns) + 0.5f)};
        }
        // Added once, when the cell is made; k stays valid as cells are reused, and the picture is
        // looked up at the time of the tap.
        if (auto* b = c->GetComponent<Button>()) b->onClick.AddListener(*this, [this, k] { ShowLarge(k); });
        cells_.push_back(c);
    }
    return cells_[i];
}

void CakeAlbumPanel::ShowLarge(int i) {
    // Indexes outside the current list are ignored.
    if (i < 0 || static_cast<size_t>(i) >= files_.size() || !Large) return;
    if (LargePicture) LargePicture->sprite = sprites_[files_[static_cast<size_t>(i)]].get();
    Large->SetActive(true);
}

void CakeAlbumPanel::BackToGrid() {
    if (Large) Large->SetActive(false);
}

void CakeAlbumPanel::Close() { gameObject().SetActive(false); }

void CakeAlbumPanel::describe(cb::TypeBuilder<CakeAlbumPanel>& t) {
    t.field("Grid", &CakeAlbumPanel::Grid)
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
