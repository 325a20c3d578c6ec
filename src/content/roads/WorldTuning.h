#pragma once
#include "engine/core/Math.h"
#include "world/Camara.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// The road world's scene values, read once from data/world.json. Missing or bad entries keep the
// built-in values below and write one error line, so a broken file still gives a drivable road.
struct WorldTuning {
    struct FogRange {
        float start = 70, end = 430;
    };
    struct LightSpec {
        engine::Vector3 euler{45, -35, 0};
        float intensity = 0.5f;
        engine::Color color = engine::Color::White();
    };
    struct StreetLights {
        float spacing = 40, height = 8, armReach = 2.2f, range = 24, intensity = 1.3f, flareSize = 3;
        int ahead = 9, behind = 2;
        engine::Color color = engine::Color::Rgb(255, 205, 140);
    };
    struct TunnelLights {
        float spacing = 12.5f, range = 22, intensity = 1.1f;
        int pointLightEvery = 4;
    };

    float roadWidth = 17;
    int lanes = 4;
    float segmentLength = 425;
    float shoulder = 3;
    float railOffset = 0.8f;
    int sceneryChunks = 3;
    float nightGroundCell = 6;          // metres: ground cells near the road at night, lit by lamps at the vertices
    float nightGroundCellDistance = 70; // metres: the cells are drawn up to it, plain ground beyond
    // Unlit scenery smaller than fineDetailSize metres (posts, benches, lane dashes) is cut into
    // fineDetailChunks stretches per segment and not drawn beyond fineDetailDistance metres.
    float fineDetailSize = 3.2f;
    int fineDetailChunks = 10;
    float fineDetailDistance = 110;

    std::vector<Camara> cameras;
    float fieldOfView = 60, nearClipPlane = 0.3f, farClipPlane = 480;
    FogRange dayFog, nightFog{25, 330};
    engine::Color nightFogColor = engine::Color::Rgb(12, 10, 30);
    engine::Color nightSky = engine::Color::Rgb(12, 10, 30);
    LightSpec sun, moon;
    StreetLights streetLights;
    TunnelLights tunnelLights;
    std::map<std::string, std::string, std::less<>> placeNames;
    float carShadowAlpha = 0.45f;

    // The tuning of the process, loaded from data/world.json on first use.
    static const WorldTuning& Get();
    // Parses a file; false (and `error` set) when it cannot be read or is not valid JSON of this shape.
    [[nodiscard]] static bool Load(const std::filesystem::path& path, WorldTuning& out, std::string& error);
    static std::filesystem::path DefaultPath();

    // The place name under a key ("Forest", "City", ...); the key itself when not listed.
    std::string PlaceName(const std::string& key) const;
};
