#pragma once
// The program: one object that owns every part of a run, made in order by
// build() from the command line's options and destroyed in reverse:
//   component types, SDL, the progress store, the screen (backend), sound,
//   the device's services, the World, the main loop, the autoplayer, and in
//   the browser the page that calls the loop's frames.
// Natively run() plays and returns; in the browser it hands the loop to the
// page and the program lives as long as the page does.
#include <memory>
#include <string>
#include <vector>

#include "app/Options.h"

class AutoPlayer;

namespace cb {

class AudioSystem;
class Backend;
class BrowserPage;
class DeviceServices;
class ImagePreload;
class MainLoop;
class PrefsStore;
class Registry;
class World;

/// Exit codes of the program.
inline constexpr int kExitBadOption = 2;
inline constexpr int kExitNoDisplay = 3;
inline constexpr int kExitAutoplayStuck = 4;

class Program {
public:
    Program();
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    /// Makes every part of the run and opens the first scene. False when the
    /// run cannot start: the reason is printed and exitCode() is the
    /// program's exit code.
    bool build(const AppOptions& options);
    /// Plays until the loop ends, then saves the progress; the exit code.
    int run();
    int exitCode() const { return exitCode_; }

private:
    bool fail(const std::string& message, int code = 1);
    void preloadFirstScene(int screenHeight);
    bool openScreen(int w, int h);
    void openSound();
    void makeWorld(int w, int h);
    bool openFirstScene();
    void makeLoop();
    /// After the loop: the exit code, once the progress is saved.
    int finish(int loopCode);

    AppOptions opt_;
    int exitCode_ = 0;
    std::string dataDir_;
    std::string fontFile_;
    std::string assetDir_;  // as found (the build's when none was given)
    // Destroyed in reverse: the page and the loop before the World, the World
    // before what it uses, SDL last.
    struct SdlSession;
    std::unique_ptr<SdlSession> sdl_;
    std::unique_ptr<Registry> types_;
    std::unique_ptr<ImagePreload> firstPictures_;  // until the renderer takes them
    std::unique_ptr<PrefsStore> store_;
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<DeviceServices> services_;
    std::unique_ptr<World> world_;
    std::unique_ptr<MainLoop> loop_;
    std::unique_ptr<AutoPlayer> player_;
    std::unique_ptr<BrowserPage> page_;
};

/// The whole program for argv[1..]: --help, --check-assets, or build and run.
/// Exit code 0 on a normal end, 2 for a bad option, 3 when a window was asked
/// for and there is no display, 4 when autoplay got stuck, 1 for other failures.
int runApp(const std::vector<std::string>& args);

}  // namespace cb
