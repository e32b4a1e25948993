// The program's command line: good options parse, bad ones are refused with
// a message that names them.
#include <gtest/gtest.h>

#include <map>

#include "app/Options.h"
#include "app/Program.h"

using namespace cb;

// Both ways of giving a value are mixed here: "--screen 2340x1080" as two arguments and
// "--dpi=420" as one. Each parse fills its own AppOptions, so no result carries over to the next.
TEST(AppOptionsTest, ParsesAProfile) {
    AppOptions o;
    std::string err;
    ASSERT_TRUE(parseOptions({"--headless", "--scene", "Mainmenu", "--screen", "2340x1080", "--dpi=420", "--memory", "3000",
                              "--screenshot", "shots", "--every", "0.5", "--draw-every", "0.25", "--seed", "9", "--seconds", "12.5",
                              "--log-level", "debug", "--data-dir", "d", "--assets", "a"},
                             o, err))
        << err;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scene, "Mainmenu");
    EXPECT_EQ(o.screenW, 2340);
    EXPECT_EQ(o.screenH, 1080);
    EXPECT_FLOAT_EQ(o.dpi, 420);
    EXPECT_EQ(o.memoryMb, 3000);
    EXPECT_DOUBLE_EQ(o.every, 0.5);
    EXPECT_DOUBLE_EQ(o.drawEvery, 0.25);
    EXPECT_EQ(o.seed, 9u);
    EXPECT_DOUBLE_EQ(o.seconds, 12.5);
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_EQ(o.assetDir, "a");
    AppOptions d;
    // No arguments at all is a good command line and leaves the defaults.
    ASSERT_TRUE(parseOptions({}, d, err));
    EXPECT_EQ(d.scene, "Splash");
    EXPECT_FALSE(d.headless);
    AppOptions byHints;
    // The "=hints" form also counts as giving --autoplay, without which --cakes would be refused.
    ASSERT_TRUE(parseOptions({"--autoplay=hints", "--cakes", "6"}, byHints, err)) << err;
    EXPECT_TRUE(byHints.autoplay && byHints.autoplayByHints);
    EXPECT_FALSE(d.autoplayByHints);
    AppOptions taps;
    // Hints and taps each switch autoplay on but exclude one another's flag. Parsing goes on after
    // -h, since the scene named behind it still has to arrive.
    ASSERT_TRUE(parseOptions({"--autoplay=taps", "--check-assets", "-h", "--scene=Selection"}, taps, err)) << err;
    EXPECT_TRUE(taps.autoplay && taps.autoplayTapsOnly && !taps.autoplayByHints);
    EXPECT_TRUE(taps.checkAssets && taps.help);
    EXPECT_EQ(taps.scene, "Selection");
}

// --help is made from the same table that parses: every option is listed,
// with its value, and each listed spelling parses.
TEST(AppOptionsTest, HelpListsEveryOptionOfTheTable) {
    const std::string usage = usageText();
    // A good value of each kind the table names.
    const std::map<std::string, std::string> sample = {{"WxH", "800x600"}, {"L", "info"}, {"N", "2"}, {"MB", "2"},
                                                       {"S", "2"},        {"NAME", "x"}, {"DIR", "x"}};
    for (const OptionSpec& s : optionTable()) {
        // A value option must be listed with its placeholder, a plain flag alone. The space put in
        // front when searching makes the flag match only at the start of a word.
        const std::string shown = std::string(s.flag) + (s.kind == OptionSpec::Kind::Value ? std::string(" ") + s.arg : "");
        EXPECT_NE(usage.find(" " + shown), std::string::npos) << shown << " missing from:\n" << usage;
        std::vector<std::string> args;
        const auto add = [&](const OptionSpec& o) {
            args.push_back(o.flag);
            // The placeholder is the key into sample, so a new kind of value in the table needs an
            // entry there, or at() throws.
            if (o.kind == OptionSpec::Kind::Value) args.push_back(sample.at(o.arg));
        };
        add(s);
        // An option that depends on another is refused alone, so its partner is added as well:
        // --every brings --screenshot with the DIR sample "x". Only one level of need is followed.
        for (const OptionSpec& needed : optionTable())
            if (s.needs && s.needs == std::string(needed.flag)) add(needed);
        AppOptions o;
        std::string err;
        EXPECT_TRUE(parseOptions(args, o, err)) << s.flag << ": " << err;
    }
}

// The text in mentions must occur in the message: the option with its bad value, or the option and
// what it lacks. Two cases mark a border: "--scene --headless" counts as a missing value, because
// the next option is not swallowed, while "--seed -4" takes -4 as the value and refuses it.
TEST(AppOptionsTest, BadOptionsAreRefusedByName) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--fullscreen"}, "--fullscreen"},
        {{"--screen", "1920"}, "--screen 1920"},
        {{"--screen", "0x0"}, "--screen 0x0"},
        {{"--screen"}, "--screen needs"},
        {{"--assets"}, "--assets needs"},
        {{"--scene", "--headless"}, "--scene needs"},
        {{"--seed", "-4"}, "--seed -4"},
        {{"--seconds", "soon"}, "--seconds soon"},
        {{"--dpi", "0"}, "--dpi 0"},
        {{"--memory", "1.5"}, "--memory 1.5"},
        {{"--log-level", "loud"}, "--log-level loud"},
        {{"--every", "2"}, "--every needs --screenshot DIR"},
        {{"--cakes", "3"}, "--cakes needs --autoplay"},
        {{"--autoplay", "--cakes", "2.5"}, "--cakes 2.5"},
        {{"--scene="}, "--scene needs"},
        {{"--check-assets=1"}, "--check-assets takes no value"},
        {{"--draw-every", "0"}, "--draw-every 0"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--autoplay=rules"}, "--autoplay=rules"},
        {{"stray"}, "stray"},
    };
    for (const Case& c : cases) {
        AppOptions o;
        std::string err;
        // Each case is tried on the parser and then on the whole program, so a refusal that runApp
        // failed to pass on would show too.
        EXPECT_FALSE(parseOptions(c.args, o, err)) << c.mentions;
        EXPECT_NE(err.find(c.mentions), std::string::npos) << "message: " << err;
        // The program stops before it opens anything, with the bad option's code.
        EXPECT_EQ(runApp(c.args), kExitBadOption) << c.mentions;
    }
    // Asking for help is not a failure.
    EXPECT_EQ(runApp({"--help"}), 0);
}
