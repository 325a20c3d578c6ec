/*
 * Checks the fog and ambient colours given for road kinds by day and by night. Day and Night are
 * called directly with a kind and a frame time, and their results are compared with colours worked
 * out here. Apply and ApplyForActiveScene are checked through the global RenderSettings they
 * write. Those settings outlive a test, so the tests that use them reset them at both ends.
 */
#include "world/FogTable.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSettings.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using R = eRoadType;

// The tolerance of 1e-4 is far below one 8-bit colour step (1/255, about 0.0039), so a channel
// that is off by one fails.
void ExpectColor(const Color& c, float r, float g, float b, const char* what) {
    EXPECT_NEAR(c.r, r, 1e-4f) << what;
    EXPECT_NEAR(c.g, g, 1e-4f) << what;
    EXPECT_NEAR(c.b, b, 1e-4f) << what;
    EXPECT_FLOAT_EQ(c.a, 1.f) << what;
}

Color Rgb(int r, int g, int b) { return Color::Rgb(r, g, b); }
// Works out the expected blend apart from the table. t is not limited here, so pass a value from 0
// to 1.
Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

TEST(FogTable, DayFogAndAmbientPerKind) {
    const float dt = 1.f / 60;
    // Transitions blend at 1.5 per second, so a frame of 1/60 s gives t = 0.025. For ForestToCity
    // the red channel is 226 + (219 - 226) * 0.025 = 225.825, out of 255.
    const float t = 1.5f * dt;
    const Color tokyo(0.5f, 0.5f, 0.5f), city = Rgb(219, 227, 127), acker = Rgb(127, 227, 127),
                                         wild = Rgb(226, 165, 118);
    const Color ambCity = Rgb(219, 212, 151), ambWild = Rgb(226, 165, 118);
    struct Case {
        R kind;
        Color fog, ambient;
    };
    // By day a transition blends its fog but takes the unblended ambient of the theme being left,
    // as CityToForest does with ambCity. AckerToFores differs from the other transitions: its fog
    // is the plain forest colour.
    const Case cases[] = {
        {R::TokyoCity, tokyo, ambCity},
        {R::TokyoSuburbs, tokyo, ambCity},
        {R::TokyoBridgeStart, tokyo, ambCity},
        {R::TokyoBridgeEnd, tokyo, ambCity},
        {R::TokyoChekPoint, tokyo, ambCity},
        {R::City, city, ambCity},
        {R::CityCheckPoint, city, ambCity},
        {R::Acker, acker, ambWild},
        {R::AckerCheckPoint, acker, ambWild},
        {R::ForestToCity, Lerp(wild, city, t), ambWild},
        {R::ForestToAcker, Lerp(wild, acker, t), ambWild},
        {R::AckerToCity, Lerp(acker, city, t), ambWild},
        {R::CityToForest, Lerp(city, wild, t), ambCity},
        {R::CityToAcker, Lerp(city, acker, t), ambCity},
        {R::Forest, wild, ambWild},
        {R::AckerToFores, wild, ambWild},
        {R::ForestCheckPoint, wild, ambWild},
        {R::CanyonA, wild, ambWild},
        {R::CanyonBridge, wild, ambWild},
        {R::Tunnel3, wild, ambWild},
        {R::CanyonCheckPoint, wild, ambWild},
    };
    for (const Case& c : cases) {
        Color fog, ambient;
        ASSERT_TRUE(FogTable::Day(c.kind, dt, fog, ambient)) << ToString(c.kind);
        ExpectColor(fog, c.fog.r, c.fog.g, c.fog.b, ToString(c.kind));
        ExpectColor(ambient, c.ambient.r, c.ambient.g, c.ambient.b, ToString(c.kind));
    }
}

TEST(FogTable, NightAmbientPerKind) {
    // Here t is 0.03. At night the ambient itself blends, and Acker shares the forest colour, so
    // AckerToCity starts from wild. The blue channel goes from 39 to 39 + (65 - 39) * 0.03 =
    // 39.78.
    const float dt = 0.02f, t = 1.5f * dt;
    const Color tokyo = Rgb(90, 0, 191), city = Rgb(0, 12, 65), wild = Rgb(15, 12, 39);
    struct Case {
        R kind;
        Color ambient;
    };
    const Case cases[] = {{R::TokyoCity, tokyo},
                          {R::TokyoChekPoint, tokyo},
                          {R::City, city},
                          {R::CityCheckPoint, city},
                          {R::ForestToCity, Lerp(wild, city, t)},
                          {R::AckerToCity, Lerp(wild, city, t)},
                          {R::CityToForest, Lerp(city, wild, t)},
                          {R::CityToAcker, Lerp(city, wild, t)},
                          {R::Acker, wild},
                          {R::Tunnel, wild},
                          {R::ForestCheckPoint, wild}};
    for (const Case& c : cases) {
        Color ambient;
        ASSERT_TRUE(FogTable::Night(c.kind, dt, ambient));
        ExpectColor(ambient, c.ambient.r, c.ambient.g, c.ambient.b, ToString(c.kind));
    }
}

TEST(FogTable, BlendRestartsFromTheLeftThemeEveryFrameAndIsLimited) {
    // At 60 frames a second the transition colour stays 2.5 % of the way from the theme being left,
    // however many frames go by.
    const Color wild = Rgb(226, 165, 118), city = Rgb(219, 227, 127);
    Color fog, ambient;
    // The same variables are passed back each frame, so a blend that built on its last result
    // would show: after 100 frames it would be about 92 % of the way.
    for (int frame = 0; frame < 100; ++frame) ASSERT_TRUE(FogTable::Day(R::ForestToCity, 1.f / 60, fog, ambient));
    ExpectColor(fog, wild.r + (city.r - wild.r) * 0.025f, wild.g + (city.g - wild.g) * 0.025f,
                wild.b + (city.b - wild.b) * 0.025f, "60 fps");
    // A long frame is limited to the target colour.
    ASSERT_TRUE(FogTable::Day(R::ForestToCity, 2.f, fog, ambient));
    // Two seconds give t = 3; without the limit red would overshoot to 226 - 21 = 205 instead of
    // stopping at 219.
    ExpectColor(fog, city.r, city.g, city.b, "limited");
    ASSERT_TRUE(FogTable::Day(R::ForestToCity, 0.f, fog, ambient));
    ExpectColor(fog, wild.r, wild.g, wild.b, "no time");
}

TEST(FogTable, NightSetsOnlyTheAmbientAndUnknownKindsChangeNothing) {
    engine::RenderSettings::Reset();
    // Differs from the day fog of City, so a night call that wrote the fog would be noticed.
    const Color sceneFog(0.05f, 0.04f, 0.1f);
    engine::RenderSettings::fogColor = sceneFog;
    FogTable::Apply(R::City, false, 1.f / 60);
    EXPECT_EQ(engine::RenderSettings::fogColor, sceneFog);
    ExpectColor(engine::RenderSettings::ambientLight, 0, 12 / 255.f, 65 / 255.f, "night city");

    FogTable::Apply(R::Acker, true, 1.f / 60);
    ExpectColor(engine::RenderSettings::fogColor, 127 / 255.f, 227 / 255.f, 127 / 255.f, "day acker");

    // Taken after the day call, so both settings hold known colours that a call with an unknown
    // kind could disturb.
    const Color fogBefore = engine::RenderSettings::fogColor, ambientBefore = engine::RenderSettings::ambientLight;
    for (int bad : {-1, 28, 100}) {
        FogTable::Apply(static_cast<R>(bad), true, 1.f / 60);
        FogTable::Apply(static_cast<R>(bad), false, 1.f / 60);
        Color f, a;
        EXPECT_FALSE(FogTable::Day(static_cast<R>(bad), 0.1f, f, a));
        EXPECT_FALSE(FogTable::Night(static_cast<R>(bad), 0.1f, a));
    }
    EXPECT_EQ(engine::RenderSettings::fogColor, fogBefore);
    EXPECT_EQ(engine::RenderSettings::ambientLight, ambientBefore);
    engine::RenderSettings::Reset();
}

TEST(FogTable, ActiveSceneDecidesDayOrNight) {
    engine::RenderSettings::Reset();
    engine::Engine e;
    // Both scenes build nothing, so only the name of the active scene can tell day from night.
    e.scenes().Register("SceneInGame", [] {});
    e.scenes().Register("SceneInGameNight", [] {});
    e.LoadSceneNow("SceneInGameNight");
    // Read after the load, so only what ApplyForActiveScene does to the fog is compared.
    const Color before = engine::RenderSettings::fogColor;
    // No frame time is passed, so a kind that does not blend is used and the expected colour is
    // exact.
    FogTable::ApplyForActiveScene(R::TokyoCity);
    EXPECT_EQ(engine::RenderSettings::fogColor, before);
    ExpectColor(engine::RenderSettings::ambientLight, 90 / 255.f, 0, 191 / 255.f, "night tokyo");
    e.LoadSceneNow("SceneInGame");
    FogTable::ApplyForActiveScene(R::TokyoCity);
    ExpectColor(engine::RenderSettings::fogColor, 0.5f, 0.5f, 0.5f, "day tokyo");
    ExpectColor(engine::RenderSettings::ambientLight, 219 / 255.f, 212 / 255.f, 151 / 255.f, "day tokyo ambient");
    engine::RenderSettings::Reset();
}

} // namespace
