#pragma once
// The program as the browser page sees it. The page calls one frame of the
// loop per animation frame, and the page's tests ask where an object is
// (Module.whereIs, to aim real touches at it) and what it says (Module.textOf,
// to read a grown-up's instructions); both reach this object through
// the pointer handed to the page, so nothing of the run is kept in globals.
#include <functional>
#include <string>

namespace cb {

class MainLoop;
class SdlRenderer;
class World;

class BrowserPage {
public:
    /// Everything given outlives the page. `ended` gets the loop's exit code
    /// when the loop stops and returns the program's.
    BrowserPage(World& world, MainLoop& loop, SdlRenderer& renderer, std::function<int(int)> ended);

    /// Hands the loop to the browser and does not return: the caller's stack
    /// is unwound into the page's event loop, which calls the frames.
    [[noreturn]] void run();

    /// "x y" of the object's pressable centre (its origin when nothing on it
    /// takes presses) as fractions of the canvas from its top left, or ""
    /// when the object is not showing. Valid until the next question.
    const char* where(const char* path);
    /// The text an object shows, "" when it shows none. Valid until the next question.
    const char* text(const char* path);

private:
    static void frame(void* page);

    World& world_;
    MainLoop& loop_;
    SdlRenderer& renderer_;
    std::function<int(int)> ended_;
    char answer_[64] = {};
    double firstCall_ = -1;  // page time of the first frame callback
    bool opened_ = false;    // the first scene has had its first frame
    std::string text_;
};

}  // namespace cb
