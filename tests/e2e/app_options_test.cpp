// The program's command line: good options parse, bad ones are refused with
// a message that names them.
#include <gtest/gtest.h>

#include "app/Options.h"

using namespace cb;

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
    ASSERT_TRUE(parseOptions({}, d, err));
    EXPECT_EQ(d.scene, "Splash");
    EXPECT_FALSE(d.headless);
    AppOptions byHints;
    ASSERT_TRUE(parseOptions({"--autoplay=hints", "--cakes", "6"}, byHints, err)) << err;
    EXPECT_TRUE(byHints.autoplay && byHints.autoplayByHints);
    EXPECT_FALSE(d.autoplayByHints);
}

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
        {{"--every", "2"}, "--every needs --screenshot"},
        {{"--draw-every", "0"}, "--draw-every 0"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--autoplay=rules"}, "--autoplay=rules"},
        {{"stray"}, "stray"},
    };
    for (const Case& c : cases) {
        AppOptions o;
        std::string err;
        EXPECT_FALSE(parseOptions(c.args, o, err)) << c.mentions;
        EXPECT_NE(err.find(c.mentions), std::string::npos) << "message: " << err;
    }
}
