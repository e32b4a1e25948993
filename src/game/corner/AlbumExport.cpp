/*
 * Hands the album's kept pictures to the grown-up and returns one short sentence on how it went.
 * The album is flushed before its list is read, and the build then decides the way: in the browser
 * each file becomes a Blob behind a temporary link that is clicked, elsewhere each is copied into
 * the folder that picturesFolder() finds. A picture that fails is left out of the count and does
 * not stop the others.
 */
#include "game/corner/AlbumExport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include "engine/scene/World.h"
#include "engine/services/PictureAlbum.h"
#include "engine/services/Services.h"

namespace fs = std::filesystem;

namespace game {

namespace {

std::string countWords(size_t n) { return n == 1 ? "1 picture" : std::to_string(n) + " pictures"; }

// user-dirs.dirs holds lines like XDG_PICTURES_DIR="$HOME/Bilder".
std::string fromUserDirs(const std::string& home) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const fs::path file = (config && *config ? fs::path(config) : fs::path(home) / ".config") / "user-dirs.dirs";
    std::ifstream in(file);
    std::string line;
    // At most 200 lines are read, and the first matching entry that gives an absolute path wins.
    for (int lines = 0; lines < 200 && std::getline(in, line); ++lines) {
        const std::string key = "XDG_PICTURES_DIR=\"";
        // The prefix test comes first, so back() is not reached on an empty line.
        if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
        // Takes what stands between the quotes: XDG_PICTURES_DIR="$HOME/Bilder" has 31 characters
        // and the key 18, so 31 - 18 - 1 = 12 are kept, and a home of /home/ana turns them into
        // /home/ana/Bilder.
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        if (!value.empty() && value.front() == '/') return value;
    }
    return {};
}

}  // namespace

std::string picturesFolder() {
    // An empty or relative value is passed over, and the search goes on from the home folder.
    if (const char* dir = std::getenv("XDG_PICTURES_DIR"); dir && *dir == '/') return (fs::path(dir) / "Cake Bake").string();
    const char* home = std::getenv("HOME");
    if (!home || *home != '/') return {};
    std::string base = fromUserDirs(home);
    if (base.empty()) base = (fs::path(home) / "Pictures").string();
    return (fs::path(base) / "Cake Bake").string();
}

std::string exportAlbumPictures(cb::World& world) {
    cb::PictureAlbum* album = world.services().album;
    if (!album) return "No pictures to save yet";
    album->flush();
    const std::vector<std::string> pictures = album->pictures();
    if (pictures.empty()) return "No pictures to save yet";
#if defined(__EMSCRIPTEN__)
    size_t n = 0;
    for (const std::string& file : pictures) {
        const std::string name = fs::path(file).filename().string();
        // The script gives back 1 or 0, so n counts the downloads that were started; whether the
        // browser finished them is not known here.
        n += EM_ASM_INT({
            try {
                const data = FS.readFile(UTF8ToString($0));
                const link = document.createElement("a");
                link.href = URL.createObjectURL(new Blob([data], {type: "image/png"}));
                link.download = UTF8ToString($1);
                document.body.appendChild(link);
                link.click();
                link.remove();
                // The object URL is kept for 10 seconds, since the browser may still be reading
                // from it after click() returns.
                setTimeout(() => URL.revokeObjectURL(link.href), 10000);
                return 1;
            } catch (e) {
                console.warn("a picture could not be downloaded: " + e);
                return 0;
            }
        }, file.c_str(), name.c_str());
    }
    return countWords(n) + " downloaded";
#else
    const std::string folder = picturesFolder();
    if (folder.empty()) return "No Pictures folder was found";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return "Could not make " + folder + ": " + ec.message();
    size_t saved = 0;
    for (const std::string& file : pictures) {
        const fs::path to = fs::path(folder) / fs::path(file).filename();
        // The album's names never repeat, so a picture already there is this one.
        if (fs::exists(to, ec)) {
            // Counted as saved, so exporting twice reports the full number both times.
            ++saved;
            continue;
        }
        // The copy is made under a .part name and renamed once it is whole. A copy that breaks off
        // therefore leaves no short file under the real name, which the test above would count as
        // saved on the next export.
        const fs::path part = to.string() + ".part";
        if (fs::copy_file(file, part, fs::copy_options::overwrite_existing, ec) && !ec) {
            fs::rename(part, to, ec);
            if (!ec) {
                ++saved;
                continue;
            }
        }
        // Reached only when the copy or the rename failed; it clears away the partial file before
        // the next picture.
        fs::remove(part, ec);
    }
    if (saved < pictures.size()) return countWords(saved) + " of " + std::to_string(pictures.size()) + " saved in " + folder;
    return countWords(saved) + " saved in " + folder;
#endif
}

}  // namespace game
