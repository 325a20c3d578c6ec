#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Layer names (0-31) and masks. The first layers are the engine's own; games name the others.
class Layers {
public:
    static constexpr int Default = 0;
    static constexpr int TransparentFX = 1;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int Water = 4;
    static constexpr int UI = 5;
    static constexpr std::uint32_t AllMask = 0xffffffffu;
    static constexpr std::uint32_t DefaultRaycastMask = ~(1u << IgnoreRaycast);

    static void SetName(int layer, std::string name);
    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    static const std::string& LayerToName(int layer);
    static constexpr std::uint32_t Mask(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }
    // Mask of named layers; unknown names add nothing.
    template <class... Names> static std::uint32_t GetMask(Names... names) {
        std::uint32_t m = 0;
        ((m |= Mask(NameToLayer(names))), ...);
        return m;
    }
};

} // namespace engine
