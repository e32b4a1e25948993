#pragma once
// The review prompt of the desktop program: a small dialog over the game
// asking for a rating, with "Not now" and "Rate"; Rate opens the store page
// through the World's UrlOpener. One dialog at a time; it closes by itself
// after `autoCloseSeconds` so it never holds up play.
#include <memory>
#include <string>

#include "engine/scene/Object.h"
#include "engine/services/Services.h"

namespace cb {

class World;
class GameObject;

class LocalReviewPrompt : public ReviewPrompt {
public:
    struct Options {
        std::string question = "Do you like this game?";
        std::string storePageUrl;  // empty: Rate only closes the dialog
        double autoCloseSeconds = 15;
    };
    LocalReviewPrompt();
    explicit LocalReviewPrompt(Options opts);
    ~LocalReviewPrompt() override;

    /// The World the dialog shows in; until then requests are only counted.
    void attach(World& w) { world_ = &w; }

    void request() override;

    bool onScreen() const;
    /// "Not now" (false) or "Rate" (true), as the buttons do.
    void answer(bool rate);
    void update(double dt);
    int requests() const { return requests_; }

private:
    void build(World& w);
    Options opts_;
    std::shared_ptr<bool> alive_;
    Ref<GameObject> dialog_;
    World* world_ = nullptr;
    World* builtFor_ = nullptr;
    double shownFor_ = 0;
    int requests_ = 0;
};

}  // namespace cb
