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
constexpr Color kAmbientWild = Color::Rgb(226, 165, 118);

constexpr Color kNightTokyo = Color::Rgb(90, 0, 191);
constexpr Color kNightCity = Color::Rgb(0, 12, 65);
constexpr Color kNightWild = Color::Rgb(15, 12, 39);

bool InRange(eRoadType kind) {
    const int k = static_cast<int>(kind);
    return k >= 0 && k < kRoadTypeCount;
}

} // namespace

Color FogTable::Blend(const Color& a, const Color& b, float deltaTime) {
    Color c = Color::Lerp(a, b, 1.5f * deltaTime);
    c.a = 1;
    return c;
}

bool FogTable::Day(eRoadType kind, float dt, Color& fog, Color& ambient) {
    if (!InRange(kind)) return false;
    switch (kind) {
    case eRoadType::TokyoCity:
    case eRoadType::TokyoSuburbs:
    case eRoadType::TokyoBridgeStart:
    case eRoadType::TokyoBridgeEnd:
    case eRoadType::TokyoChekPoint:
        fog = kTokyoFog;
        ambient = kAmbientCity;
        break;
    case eRoadType::City:
    case eRoadType::CityCheckPoint:
        fog = kCity;
        ambient = kAmbientCity;
        break;
    case eRoadType::Acker:
    case eRoadType::AckerCheckPoint:
        fog = kAcker;
        ambient = kAmbientWild;
        break;
    case eRoadType::ForestToCity:
        fog = Blend(kWild, kCity, dt);
        ambient = kAmbientWild;
        break;
    case eRoadType::ForestToAcker:
        fog = Blend(kWild, kAcker, dt);
        ambient = kAmbientWild;
        break;
    case eRoadType::AckerToCity:
        fog = Blend(kAcker, kCity, dt);
        ambient = kAmbientWild;
        break;
    case eRoadType::CityToForest:
        fog = Blend(kCity, kWild, dt);
        ambient = kAmbientCity;
        break;
    case eRoadType::CityToAcker:
        fog = Blend(kCity, kAcker, dt);
        ambient = kAmbientCity;
        break;
    default:
        fog = kWild;
        ambient = kAmbientWild;
        break;
    }
    return true;
}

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
    } else {
        Color ambient;
        if (!Night(kind, deltaTime, ambient)) return;
        engine::RenderSettings::ambientLight = ambient;
    }
}

void FogTable::ApplyForActiveScene(eRoadType kind) {
    auto* e = engine::Engine::CurrentOrNull();
    const bool day = e && e->scenes().activeSceneName() == cDaySceneName;
    Apply(kind, day, engine::Time::deltaTime());
}
