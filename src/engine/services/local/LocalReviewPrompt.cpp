/*
 * Shows a rating dialog over the game and acts on the answer. request() builds the dialog hidden
 * when first needed for a World, then switches it on; a button, through answer(), or the timer in
 * update() switches it off again. The objects are kept between requests, so being on screen simply
 * means that the dialog object is active. A driver component on the canvas supplies the frame
 * time.
 */
#include "engine/services/local/LocalReviewPrompt.h"

#include "engine/core/Log.h"
#include "engine/render/Button.h"
#include "engine/render/Image.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "engine/services/local/internal/TestOverlay.h"

namespace cb {

namespace {

constexpr const char* kCanvasName = "ReviewPrompt";
constexpr int kCanvasOrder = 29000;  // over the game, under the test ads

const Color kOutline = Color::hex(0x5B3A29);

class ReviewDriver : public Component {
public:
    // Expires with the prompt, so a canvas that outlives it stops using the raw pointer.
    std::weak_ptr<bool> alive;
    LocalReviewPrompt* prompt = nullptr;
    void Update() override {
        if (alive.lock()) prompt->update(world().clock().unscaledDt());
    }
};

/// A wide rounded-looking button: an outlined box with a word on it.
void wordButton(World& w, GameObject& parent, const std::string& name, Vec2 pos, Color fill, const std::string& word,
                std::function<void()> fn) {
    Button& b = overlay::button(w, parent, name, overlay::centred(pos, {340, 120}), "", std::move(fn));
    // overlay::button() puts its Image on the button's own object. Recoloured, that image serves
    // as the outline, and the fill inset by 6 leaves its rim showing.
    b.gameObject().GetComponent<Image>()->color = kOutline;
    overlay::image(w, b.gameObject(), "Fill", overlay::stretch(6), "", fill);
    overlay::text(b.gameObject(), "Label", overlay::stretch(8), word, 52, kOutline);
}

}  // namespace

LocalReviewPrompt::LocalReviewPrompt() : LocalReviewPrompt(Options{}) {}
LocalReviewPrompt::LocalReviewPrompt(Options opts) : opts_(std::move(opts)), alive_(std::make_shared<bool>(true)) {}
LocalReviewPrompt::~LocalReviewPrompt() = default;

void LocalReviewPrompt::build(World& w) {
    builtFor_ = &w;
    GameObject& root = overlay::canvas(w, kCanvasName, kCanvasOrder);
    auto* driver = root.AddComponent<ReviewDriver>();
    driver->alive = alive_;
    driver->prompt = this;

    // Covers the whole screen and takes touches, so the game beneath gets none while the dialog is
    // up.
    Image& dim = overlay::image(w, root, "Dialog", overlay::stretch(), "", Color{0.16f, 0.10f, 0.07f, 0.6f}, true);
    GameObject& d = dim.gameObject();
    overlay::image(w, d, "Panel", overlay::centred({0, 0}, {980, 770}), "common/panel");
    overlay::text(d, "Question", overlay::centred({0, 150}, {840, 90}), opts_.question, 60, kOutline);
    // Centres run from -260 to 260 in steps of 130; at 110 wide that leaves gaps of 20. The stars
    // are pictures only and take no presses.
    for (int i = 0; i < 5; ++i)
        overlay::image(w, d, "Star" + std::to_string(i + 1), overlay::centred({-260.0f + 130.0f * i, 10}, {110, 110}),
                       "common/star");
    wordButton(w, d, "NotNow", {-200, -200}, Color::hex(0xFFF4E0), "Not now", [this] { answer(false); });
    wordButton(w, d, "Rate", {200, -200}, Color::hex(0xFFD95A), "Rate", [this] { answer(true); });
    dialog_ = &d;
    d.SetActive(false);
}

void LocalReviewPrompt::request() {
    // Counted before any check, so requests without a World or during an open dialog count too.
    ++requests_;
    World* w = world_;
    if (!w) return;
    // Builds again for a new World, or when the dialog object is gone.
    if (builtFor_ != w || !dialog_) build(*w);
    // A request while the dialog is up does not restart its timer.
    if (onScreen()) return;
    log::info("review prompt: shown");
    shownFor_ = 0;
    dialog_->SetActive(true);
}

bool LocalReviewPrompt::onScreen() const {
    const GameObject* d = dialog_.get();
    return d && d->activeSelf();
}

// Ignored unless the dialog is showing, so a late or repeated answer cannot open the store page
// again.
void LocalReviewPrompt::answer(bool rate) {
    if (!onScreen()) return;
    // Hidden first, so the dialog goes away even if the page cannot be opened.
    dialog_->SetActive(false);
    log::info(rate ? "review prompt: rate" : "review prompt: not now");
    if (!rate) return;
    World* w = world_;
    UrlOpener* url = w ? w->services().url : nullptr;
    if (!url || opts_.storePageUrl.empty() || !url->open(opts_.storePageUrl))
        log::warning("could not open the store page \"" + opts_.storePageUrl + "\"");
}

void LocalReviewPrompt::update(double dt) {
    if (!onScreen()) return;
    shownFor_ += dt;
    // Timing out is not an answer: the dialog just hides, and the next request() starts again from
    // zero.
    if (shownFor_ >= opts_.autoCloseSeconds) {
        dialog_->SetActive(false);
        log::info("review prompt: closed by itself");
    }
}

}  // namespace cb
