// Input no header bounds: every budget holds with its error, and a special
// file under a scene's, prefab's, picture's or sound's name is refused with
// its path instead of hanging the game.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/assets/Assets.h"
#include "engine/assets/PictureFile.h"
#include "engine/assets/internal/SceneLoader.h"
#include "engine/audio/internal/SoundDecode.h"
#include "engine/core/Log.h"
#include "engine/render/internal/PictureDecode.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/world/AssetCheck.h"
#include "store_test_util.h"

using namespace cb;
namespace fs = std::filesystem;

namespace {

// Parent directories are made first because an ofstream does not create them and would fail
// without a word. The stream is a temporary, so the file is flushed and closed before the function
// returns and a load may read it at once.
void write(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// ASSERT_EQ needs a void function and leaves only this helper: a failed mkfifo marks the test
// failed, but the test body runs on.
void fifo(const fs::path& p) {
    fs::create_directories(p.parent_path());
    ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0) << p;
}

// Builds the signature, the IHDR chunk's length and type, then both sizes in big-endian order, and
// stops there: no bit depth, checksum or pixels. A width of 4096 (0x1000) becomes the bytes 00 00
// 10 00 at offset 16. Enough for code that reads only the size, not for a decoder.
std::string pngHeader(uint32_t w, uint32_t h) {
    unsigned char b[24] = {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (int i = 0; i < 4; ++i) {
        b[16 + i] = static_cast<unsigned char>(w >> (24 - 8 * i));
        b[20 + i] = static_cast<unsigned char>(h >> (24 - 8 * i));
    }
    return std::string(reinterpret_cast<const char*>(b), sizeof b);
}

// Bits written most significant first, as FLAC wants them.
struct Bits {
    std::string out;
    int used = 0;
    // `used` counts the bits taken in the last byte, and 0 means the next bit opens a new one. So
    // put(1, 1) then put(0, 7) yields the single byte 0x80. Bits of `v` above the lowest `n` are
    // dropped.
    void put(uint64_t v, int n) {
        for (int i = n - 1; i >= 0; --i) {
            if (used == 0) out.push_back('\0');
            if ((v >> i) & 1) out.back() = static_cast<char>(out.back() | (0x80 >> used));
            used = (used + 1) % 8;
        }
    }
};

// FLAC's frame header checksum: polynomial 0x07, starting from 0, highest bit first. It runs from
// `from` to the end of the string, so it has to be taken before the checksum itself is appended
// and while the bits fill whole bytes.
uint8_t crc8(const std::string& s, size_t from) {
    uint8_t c = 0;
    for (size_t i = from; i < s.size(); ++i) {
        c ^= static_cast<uint8_t>(s[i]);
        for (int k = 0; k < 8; ++k) c = static_cast<uint8_t>(c & 0x80 ? (c << 1) ^ 0x07 : c << 1);
    }
    return c;
}

// The same scheme 16 bits wide with polynomial 0x8005, for the checksum that closes a FLAC frame.
uint16_t crc16(const std::string& s, size_t from) {
    uint16_t c = 0;
    for (size_t i = from; i < s.size(); ++i) {
        c ^= static_cast<uint16_t>(static_cast<uint8_t>(s[i]) << 8);
        for (int k = 0; k < 8; ++k) c = static_cast<uint16_t>(c & 0x8000 ? (c << 1) ^ 0x8005 : c << 1);
    }
    return c;
}

// A FLAC file of `seconds` of stereo silence at 44.1 kHz: a few bytes a
// frame of 4096 samples, so two hours fit in about a megabyte. Its header
// tells `told` seconds where given (0: leaves the length out, which FLAC
// allows), else the truth.
std::string silentFlac(double seconds, double told = -1) {
    // Rounds up to whole frames: 2 s is 88200 samples, or 21.5 frames, so 22 are written. Two
    // hours come to 77520 frames, about 7200.04 s.
    const uint64_t frames = static_cast<uint64_t>(seconds * 44100 / 4096) + 1;
    Bits b;
    b.out = "fLaC";
    // The length of 34 bytes must match what follows: 10 bytes of block and frame sizes, 8 of
    // format and sample count, and 16 of zeros for the checksum.
    b.put(1, 1), b.put(0, 7), b.put(34, 24);           // the last metadata block: stream info
    // Smallest and largest block are both 4096 samples; a frame size of 0 means unknown in FLAC.
    b.put(4096, 16), b.put(4096, 16), b.put(0, 24), b.put(0, 24);
    // Channels and bits per sample are stored less one, so 1 and 15 mean stereo and 16 bits. The
    // last field is the sample count: told = 1 writes 44100 whatever the frames hold, and told = 0
    // writes 0, which stands for unknown.
    b.put(44100, 20), b.put(1, 3), b.put(15, 5), b.put(told < 0 ? frames * 4096 : static_cast<uint64_t>(told * 44100), 36);
    for (int i = 0; i < 16; ++i) b.put(0, 8);  // no checksum of the samples
    for (uint64_t f = 0; f < frames; ++f) {
        const size_t start = b.out.size();
        b.put(0x3FFE, 14), b.put(0, 1), b.put(0, 1);  // sync, fixed block size
        // Codes for 4096 samples, 44.1 kHz, two independent channels and 16 bits. They have to
        // agree with the stream info above. The frame number after them grows with f: frame 200
        // takes two bytes, 0xC3 0x88, and frames from 65536 on, which two hours reach, take four.
        b.put(0xC, 4), b.put(0x9, 4), b.put(0x1, 4), b.put(0x4, 3), b.put(0, 1);
        // The frame number, UTF-8 style.
        if (f < 0x80) b.put(f, 8);
        else if (f < 0x800) b.put(0xC0 | (f >> 6), 8), b.put(0x80 | (f & 0x3F), 8);
        else if (f < 0x10000) b.put(0xE0 | (f >> 12), 8), b.put(0x80 | ((f >> 6) & 0x3F), 8), b.put(0x80 | (f & 0x3F), 8);
        else b.put(0xF0 | (f >> 18), 8), b.put(0x80 | ((f >> 12) & 0x3F), 8), b.put(0x80 | ((f >> 6) & 0x3F), 8), b.put(0x80 | (f & 0x3F), 8);
        // Covers the header from the sync code through the frame number. The 16-bit checksum after
        // the subframes covers the whole frame, this byte included, so the order of the two is
        // fixed.
        b.put(crc8(b.out, start), 8);
        for (int ch = 0; ch < 2; ++ch) b.put(0, 8), b.put(0, 16);  // a constant subframe of 0
        b.put(crc16(b.out, start), 16);
    }
    return b.out;
}

// The shipped Ogg `file` with its last page telling `told` seconds (at
// 44.1 kHz) instead of its length, its checksum made right again.
std::string oggTelling(const fs::path& file, double told) {
    std::ifstream in(file, std::ios::binary);
    std::string b((std::istreambuf_iterator<char>(in)), {});
    size_t last = 0;
    // Hops from page to page: 27 header bytes, then a table whose length is at offset 26, then a
    // body as long as the table's entries add up to. When the loop ends, `last` is the start of
    // the final page.
    for (size_t at = 0; at + 27 < b.size() && b.compare(at, 4, "OggS") == 0;) {
        last = at;
        size_t body = 0;
        const auto segments = static_cast<uint8_t>(b[at + 26]);
        for (size_t k = 0; k < segments; ++k) body += static_cast<uint8_t>(b[at + 27 + k]);
        at += 27 + segments + body;
    }
    const size_t end = b.size();
    const auto granule = static_cast<uint64_t>(told * 44100);
    // The granule position sits at offset 6, low byte first; in Vorbis it counts samples. Half a
    // second is 22050, written as 22 56 and six zero bytes in hex.
    for (int i = 0; i < 8; ++i) b[last + 6 + i] = static_cast<char>(granule >> (8 * i));
    // Ogg computes a page's checksum with the checksum field itself set to zero, so the old value
    // must be cleared before the loop below.
    for (int i = 0; i < 4; ++i) b[last + 22 + i] = 0;
    uint32_t crc = 0;
    // Polynomial 0x04C11DB7, highest bit first, starting from 0 and with no final inversion,
    // unlike the common CRC-32 of zip files. Without a matching checksum a decoder would drop the
    // page, and the told length with it.
    for (size_t i = last; i < end; ++i) {
        crc ^= static_cast<uint32_t>(static_cast<uint8_t>(b[i])) << 24;
        for (int k = 0; k < 8; ++k) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    for (int i = 0; i < 4; ++i) b[last + 22 + i] = static_cast<char>(crc >> (8 * i));
    return b;
}

// A WAV of `seconds` of 8 kHz, 8-bit mono quiet.
std::string quietWav(double seconds) {
    // At one byte a sample, n is both the sample count and the data size: 90 s gives 720000 bytes.
    // The 36 added for the RIFF size is the rest of the header after that field. Silence is 0x80
    // because 8-bit WAV samples are unsigned.
    const uint32_t n = static_cast<uint32_t>(seconds * 8000);
    auto le = [](uint32_t v, int bytes) {
        std::string s;
        for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
        return s;
    };
    return "RIFF" + le(36 + n, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4) + le(8000, 4) +
           le(1, 2) + le(8, 2) + "data" + le(n, 4) + std::string(n, '\x80');
}

// Code and text must match in the same error; a right code on one error and the right words on
// another do not count.
bool mentions(const std::vector<LoadError>& errors, LoadCode code, const std::string& text) {
    for (const LoadError& e : errors)
        if (e.code == code && e.text().find(text) != std::string::npos) return true;
    return false;
}

std::string dump(const std::vector<LoadError>& errors) {
    std::string s;
    for (const LoadError& e : errors) s += std::string("  [") + loadCodeName(e.code) + "] " + e.text() + "\n";
    return s;
}

// A FIFO nobody writes blocks an open for reading for good; the alarm turns
// such a hang into a failure that names the test.
struct HangGuard {
    // SIGALRM is left at its default action, which ends the whole process after 60 seconds, so the
    // test started last in the output is the one that hung.
    HangGuard() { ::alarm(60); }
    // Cancels the alarm on each way out of the test, an ASSERT's early return included; otherwise
    // it could go off in a later test.
    ~HangGuard() { ::alarm(0); }
};

}  // namespace

TEST(InputLimits, SpecialFilesAreRefusedWithTheirPath) {
    HangGuard guard;
    storetest::TempDir tmp;
    const fs::path a = tmp.path();
    write(a / "scenes/Ok.json", R"({"objects": [{"name": "A"}]})");
    fifo(a / "scenes/Pipe.json");
    fifo(a / "prefabs/Pipe.json");
    fifo(a / "sprites/t/pipe.png");
    fifo(a / "sounds/pipe.ogg");
    write(a / "sounds/sounds.json", R"([{"name": "pipe", "file": "pipe.ogg"}])");

    // `load` gets a fresh Assets over the temporary directory, and `says` has to occur within the
    // text of an error carrying `code`.
    struct Case {
        const char* what;
        std::function<std::vector<LoadError>(Assets&)> load;
        LoadCode code;
        std::string says;
    };
    const std::string kFifo = "a FIFO, not a regular file";
    // The inner lambda copies `text`, since it runs long after the string passed in here is gone.
    const auto sceneText = [](const std::string& text) {
        return [text](Assets& assets) {
            Scene s("T");
            std::vector<LoadError> errors;
            EXPECT_FALSE(assets.buildSceneFromText("t.json", text, s, errors));
            return errors;
        };
    };
    // The inline picture case looks only for the reason; the path is looked for in the next case,
    // through checkAssetFiles. That same call has to report the sound as well, so a bad picture
    // must not end the check early.
    const Case cases[] = {
        {"a scene",
         [](Assets& assets) {
             Scene s("Pipe");
             std::vector<LoadError> errors;
             EXPECT_FALSE(assets.buildScene("Pipe", s, errors));
             return errors;
         },
         LoadCode::NoFile, (a / "scenes/Pipe.json").string() + ": " + kFifo},
        {"a prefab", sceneText(R"({"objects": [{"prefab": "Pipe"}]})"), LoadCode::NoFile,
         (a / "prefabs/Pipe.json").string() + ": " + kFifo},
        {"a picture", sceneText(R"({"objects": [{"name": "A", "components": [{"type": "SpriteRenderer", "sprite": "t/pipe"}]}]})"),
         LoadCode::BrokenAsset, "not a regular file"},
        {"a picture, in the check of every picture file", [](Assets& assets) { return checkAssetFiles(assets); },
         LoadCode::BrokenAsset, (a / "sprites/t/pipe.png").string()},
        {"a sound, in the check of every sound file", [](Assets& assets) { return checkAssetFiles(assets); },
         LoadCode::BrokenAsset, (a / "sounds/pipe.ogg").string() + ": " + kFifo},
    };
    // A new Assets for each case keeps anything loaded or refused in one from answering for the
    // next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Assets assets(a.string());
        const std::vector<LoadError> errors = c.load(assets);
        EXPECT_TRUE(mentions(errors, c.code, c.says)) << "expected [" << loadCodeName(c.code) << "] " << c.says << "\ngot:\n" << dump(errors);
    }
    // The decoders themselves, as play reaches them.
    std::string why;
    // Opening the files here, without a scene or a check in front, shows that the decoders refuse
    // a FIFO on their own.
    EXPECT_EQ(decodePicture((a / "sprites/t/pipe.png").string(), why), nullptr);
    EXPECT_NE(why.find("not a regular file"), std::string::npos) << why;
    SoundDecodeCheck sound;
    EXPECT_FALSE(sound.decodes((a / "sounds/pipe.ogg").string(), "effect", why));
    EXPECT_NE(why.find(kFifo), std::string::npos) << why;
}

TEST(InputLimits, EachBudgetHoldsWithItsError) {
    HangGuard guard;
    storetest::TempDir tmp;
    const fs::path a = tmp.path();
    // Ten prefabs, each placing the next ten times: ten billion objects.
    for (int i = 0; i < 10; ++i) {
        // P9 gets no children, which ends the chain. Each level multiplies by ten: one P0 places
        // ten P1, and those place a hundred P2. The files stay tiny while the expansion does not.
        std::string kids;
        for (int k = 0; i < 9 && k < 10; ++k) kids += std::string(k ? ", " : "") + R"({"prefab": "P)" + std::to_string(i + 1) + R"("})";
        write(a / ("prefabs/P" + std::to_string(i) + ".json"),
              R"({"objects": [{"name": "N)" + std::to_string(i) + R"(", "children": [)" + kids + "]}]}");
    }
    write(a / "scenes/Copies.json", R"({"objects": [{"prefab": "P0"}]})");
    // Three pictures of 16 M pixels each (headers are all a load reads).
    std::string three;
    for (int i = 0; i < 3; ++i) {
        // 4096 x 4096 is 16777216 pixels. Two such pictures (33554432) fit the budget of a load
        // and the third (50331648) does not, which is why the expected error names t/big2.
        write(a / ("sprites/t/big" + std::to_string(i) + ".png"), pngHeader(4096, 4096));
        three += std::string(i ? ", " : "") + R"({"name": "B)" + std::to_string(i) +
                 R"(", "components": [{"type": "SpriteRenderer", "sprite": "t/big)" + std::to_string(i) + R"("}]})";
    }
    write(a / "scenes/Big.json", R"({"objects": [)" + three + "]}");
    write(a / "sprites/t/huge.png", pngHeader(8192, 8192));
    // Four lengths told against held: two hours told truly, 20 s with no length told, two hours
    // told as 1 s, and 2 s told truly as the one that must pass.
    write(a / "sounds/two_hours.flac", silentFlac(7200));
    write(a / "sounds/untold.flac", silentFlac(20, 0));
    write(a / "sounds/lying.flac", silentFlac(7200, 1));
    write(a / "sounds/short.flac", silentFlac(2));
    const fs::path shipped = fs::path(CB_DEFAULT_ASSET_DIR) / "sounds/music_strawberry.ogg";
    write(a / "sounds/lying.ogg", oggTelling(shipped, 0.5));
    // 90 s lies between the two limits, over the 60 s for an effect and under the 600 s for music,
    // so this one file serves a refusal here and an acceptance at the end.
    write(a / "sounds/long.wav", quietWav(90));

    const auto load = [&](const std::string& scene, bool play) {
        Assets assets(a.string());
        assets.setStandIns(play);
        Scene s(scene);
        std::vector<LoadError> errors;
        EXPECT_FALSE(assets.buildScene(scene, s, errors)) << scene;
        return errors;
    };
    struct Case {
        const char* what;
        std::function<std::vector<LoadError>()> run;
        LoadCode code;
        std::string says;
    };
    // `file` and `kind` are captured as pointers, which is fine for the string literals passed.
    // The code is always set to TooLarge here, so for sounds it is the wording in `why` that the
    // cases really test.
    const auto sound = [&](const char* file, const char* kind) {
        return [&a, file, kind] {
            SoundDecodeCheck check;
            std::string why;
            std::vector<LoadError> out;
            if (!check.decodes((a / "sounds" / file).string(), kind, why)) out.push_back({file, {}, {}, why, LoadCode::TooLarge});
            return out;
        };
    };
    // For a header that tells too little, decoding goes on only half a second past the told
    // length: 1.0 s stops at 1.5 s, and 0.5 s at 1.0 s. That keeps two hours of frames from being
    // decoded before the refusal.
    const Case cases[] = {
        {"prefabs multiplying, in a check", [&] { return load("Copies", false); }, LoadCode::TooLarge,
         "objects and components in one load; the prefab placing them: \"P0\""},
        {"prefabs multiplying, in play", [&] { return load("Copies", true); }, LoadCode::TooLarge, "\"P0\" -> \"P1\""},
        {"prefabs multiplying, in --check-assets",
         [&] {
             Assets assets(a.string());
             return assetProblems(assets);
         },
         LoadCode::TooLarge, "the prefab placing them: \"P0\" -> \"P1\""},
        {"pictures past the load's pixels", [&] { return load("Big", false); }, LoadCode::TooLarge,
         "picture \"t/big2\" (4096x4096) takes this load's pictures past"},
        {"one picture of 8192x8192",
         [&] {
             int w = 0, h = 0;
             std::vector<LoadError> out;
             const std::string f = (a / "sprites/t/huge.png").string();
             // Trouble other than TooLarge is passed on as BrokenAsset, so a header that merely
             // failed to parse cannot satisfy this case.
             if (const PictureTrouble t = readPictureSize(f, w, h); t != PictureTrouble::None)
                 out.push_back({f, {}, {}, describe(t, w, h), t == PictureTrouble::TooLarge ? LoadCode::TooLarge : LoadCode::BrokenAsset});
             return out;
         },
         LoadCode::TooLarge, "8192x8192 is larger than a picture may be"},
        {"two hours of music in a megabyte", sound("two_hours.flac", "music"), LoadCode::TooLarge,
         "is 7200 s long, more than the 600 s"},
        {"a compressed sound that does not tell its length", sound("untold.flac", "effect"), LoadCode::TooLarge,
         "its length cannot be told"},
        {"an effect of a minute and a half", sound("long.wav", "effect"), LoadCode::TooLarge, "is 90 s long, more than the 60 s"},
        {"a header telling a second over two hours of frames", sound("lying.flac", "effect"), LoadCode::TooLarge,
         "holds more than the 1.0 s its header tells (decoding stopped at 1.5 s)"},
        {"music whose header tells a second over two hours", sound("lying.flac", "music"), LoadCode::TooLarge,
         "holds more than the 1.0 s its header tells"},
        {"an Ogg whose last page tells half a second", sound("lying.ogg", "effect"), LoadCode::TooLarge,
         "holds more than the 0.5 s its header tells (decoding stopped at 1.0 s)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<LoadError> errors = c.run();
        EXPECT_TRUE(mentions(errors, c.code, c.says)) << "expected [" << loadCodeName(c.code) << "] " << c.says << "\ngot:\n" << dump(errors);
    }
    // Guards the premise of the music case: 77520 frames of 14 to 17 bytes make about 1.25 MB.
    // Were the file large, its size alone could give the length away.
    EXPECT_GT(fs::file_size(a / "sounds/two_hours.flac"), 500000u);
    EXPECT_LT(fs::file_size(a / "sounds/two_hours.flac"), 2000000u);

    // What stays within them loads: the music of a minute and a half, and in
    // play the pictures past the budget as placeholders of their size.
    SoundDecodeCheck check;
    std::string why;
    EXPECT_TRUE(check.decodes((a / "sounds/long.wav").string(), "music", why)) << why;
    EXPECT_TRUE(check.decodes((a / "sounds/short.flac").string(), "effect", why)) << why;
    EXPECT_TRUE(check.decodes(shipped.string(), "music", why)) << why;
    // Has to exist before the load below, whose errors are counted at the end.
    log::Capture logged;
    Assets play(a.string());
    play.setStandIns(true);
    Scene s("Big");
    std::vector<LoadError> errors;
    ASSERT_TRUE(play.buildScene("Big", s, errors)) << dump(errors);
    int placeholders = 0;
    for (const char* name : {"B0", "B1", "B2"}) {
        const SpriteRenderer* r = s.find(name)->GetComponent<SpriteRenderer>();
        ASSERT_TRUE(r && r->sprite);
        EXPECT_EQ(r->sprite->width, 4096);
        placeholders += r->sprite->placeholder;
    }
    // Only the picture that crosses the budget is replaced, and it is logged as an error once; the
    // two before it stay real.
    EXPECT_EQ(placeholders, 1);
    EXPECT_EQ(logged.texts(LogLevel::Error).size(), 1u);
}
