#include "world/FogTable.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSettings.h"

using engine::Color;

namespace {

constexpr Color kTokyoFog{0.5f, 0.5f, 0.5f, 1};
constexpr Color kCity = Color::Rgb(219, 227, 127);
constexpr Color kAcker = Color::Rgb(127, 227, 127);
constexpr Color kWild = Color::Rgb(226, 165, 118); // forest, canyon and tunnels
constexpr Color kAmbientCity = Color::Rgb(219, 212, 151);
// Equal to kWild in value but used for ambient light, so either can be tuned alone.
constexpr Color kAmbientWild = Color::Rgb(226, 165, 118);

constexpr Color kNightTokyo = Color::Rgb(90, 0, 191);
constexpr Color kNightCity = Color::Rgb(0, 12, 65);
constexpr Color kNightWild = Color::Rgb(15, 12, 39);

// The sky over each theme by day, where it must differ from the fog: the fields' green haze, the
// town's lime-yellow and Tokyo's grey would read as a green or a dull sky, so the fields and Tokyo
// get a pale blue and the town a warm haze, which the distant fog meets at the horizon. Forest and
// canyon keep their fog's glow.
constexpr Color kTokyoSky = Color::Rgb(168, 184, 204);
constexpr Color kCitySky = Color::Rgb(232, 220, 170);
constexpr Color kAckerSky = Color::Rgb(176, 208, 236);

// A landscape's day colours.
struct Theme {
    Color fog, ambient, sky;
};
constexpr Theme kTokyoTheme{kTokyoFog, kAmbientCity, kTokyoSky};
constexpr Theme kCityTheme{kCity, kAmbientCity, kCitySky};
constexpr Theme kAckerTheme{kAcker, kAmbientWild, kAckerSky};
constexpr Theme kWildTheme{kWild, kAmbientWild, kWild};

// The theme a road kind shows by day and, on a transition, the one it leads to (the same otherwise).
struct Leg {
    const Theme* from;
    const Theme* to;
};

Leg DayLeg(eRoadType kind) {
    switch (kind) {
    case eRoadType::TokyoCity:
    case eRoadType::TokyoSuburbs:
    case eRoadType::TokyoBridgeStart:
    case eRoadType::TokyoBridgeEnd:
    case eRoadType::TokyoChekPoint: return {&kTokyoTheme, &kTokyoTheme};
    case eRoadType::City:
    case eRoadType::CityCheckPoint: return {&kCityTheme, &kCityTheme};
    case eRoadType::Acker:
    case eRoadType::AckerCheckPoint: return {&kAckerTheme, &kAckerTheme};
    case eRoadType::ForestToCity: return {&kWildTheme, &kCityTheme};
    case eRoadType::ForestToAcker: return {&kWildTheme, &kAckerTheme};
    case eRoadType::AckerToCity: return {&kAckerTheme, &kCityTheme};
    case eRoadType::CityToForest: return {&kCityTheme, &kWildTheme};
    case eRoadType::CityToAcker: return {&kCityTheme, &kAckerTheme};
    default: return {&kWildTheme, &kWildTheme};
    }
}

Color Of(const Leg& leg, Color Theme::*colour, float dt) {
    return leg.from == leg.to ? leg.from->*colour : FogTable::Blend(leg.from->*colour, leg.to->*colour, dt);
}

// Needed before the switches, whose default branch would otherwise give an invalid kind the wild
// colours.
bool InRange(eRoadType kind) {
    const int k = static_cast<int>(kind);
    return k >= 0 && k < kRoadTypeCount;
}

Color& DaySkyColour() {
    static Color sky = kWild;
    return sky;
}

} // namespace

Color FogTable::Blend(const Color& a, const Color& b, float deltaTime) {
    // A frame of 0.02 s gives a weight of 0.03: red going from 127 to 219 comes out near 130.
    Color c = Color::Lerp(a, b, 1.5f * deltaTime);
    c.a = 1;
    return c;
}

bool FogTable::Day(eRoadType kind, float dt, Color& fog, Color& ambient) {
    if (!InRange(kind)) return false;
    const Leg leg = DayLeg(kind);
    fog = Of(leg, &Theme::fog, dt);
    // Lighting stays that of the theme being left.
    ambient = leg.from->ambient;
    return true;
}

bool FogTable::DaySky(eRoadType kind, float dt, Color& sky) {
    if (!InRange(kind)) return false;
    sky = Of(DayLeg(kind), &Theme::sky, dt);
    return true;
}

const Color& FogTable::LastDaySky() { return DaySkyColour(); }

bool FogTable::Night(eRoadType kind, float dt, Color& ambient) {
    if (!InRange(kind)) return false;
    switch (kind) {
    case eRoadType::TokyoCity:
    case eRoadType::TokyoSuburbs:
    case eRoadType::TokyoBridgeStart:
    case eRoadType::TokyoBridgeEnd:
    case eRoadType::TokyoChekPoint: ambient = kNightTokyo; break;
    case eRoadType::City:
    case eRoadType::CityCheckPoint: ambient = kNightCity; break;
    case eRoadType::ForestToCity:
    case eRoadType::AckerToCity: ambient = Blend(kNightWild, kNightCity, dt); break;
    case eRoadType::CityToForest:
    case eRoadType::CityToAcker: ambient = Blend(kNightCity, kNightWild, dt); break;
    default: ambient = kNightWild; break;
    }
    return true;
}

void FogTable::Apply(eRoadType kind, bool day, float deltaTime) {
    if (day) {
        Color fog, ambient;
        if (!Day(kind, deltaTime, fog, ambient)) return;
        engine::RenderSettings::fogColor = fog;
        engine::RenderSettings::ambientLight = ambient;
        DaySky(kind, deltaTime, DaySkyColour());
    } else {
        Color ambient;
        if (!Night(kind, deltaTime, ambient)) return;
        engine::RenderSettings::ambientLight = ambient;
    }
}

void FogTable::ApplyForActiveScene(eRoadType kind) {
    auto* e = engine::Engine::CurrentOrNull();
    // Without an engine this counts as night, so only the ambient light is written.
    const bool day = e && e->scenes().activeSceneName() == cDaySceneName;
    Apply(kind, day, engine::Time::deltaTime());
}
