#pragma once
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Image;

enum class TextureFormat { RGBA8, R8 };
enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Clamp, Repeat };

// A 2D picture. Pixels stay on the CPU (rows from the top, like image files) and are uploaded on first
// use and after Apply(); uv (0,0) is the lower-left corner of the picture as seen.
class Texture {
public:
    Texture(int width, int height, TextureFormat format = TextureFormat::RGBA8);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // From tightly packed pixels, rows top to bottom. Null (and a log line) when the size does not match.
    static std::shared_ptr<Texture> FromPixels(int width, int height, const std::uint8_t* rgba,
                                               TextureFormat format = TextureFormat::RGBA8);
    static std::shared_ptr<Texture> FromImage(const Image& image);
    // Null (and a log line) when the file is missing or not a picture.
    static std::shared_ptr<Texture> LoadPng(const std::string& path);
    static std::shared_ptr<Texture> Solid(const Color& color, int size = 4);
    // One white pixel, shared (what untextured materials sample).
    static const std::shared_ptr<Texture>& White();

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    int bytesPerPixel() const { return format_ == TextureFormat::RGBA8 ? 4 : 1; }

    // (x, y) from the top-left pixel; out-of-range reads give clear black and writes are ignored.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);
    // Direct access; call Apply() after changing pixels so the next draw uploads them.
    std::vector<std::uint8_t>& pixels() { return pixels_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    void Apply() { ++version_; }

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;
    // Mipmaps keep small, far text and sprites from shimmering.
    bool mipmaps = true;

private:
    friend class Renderer;
    // Renderer side: the GL texture of the live context, uploaded when needed (0 when empty).
    unsigned GpuHandle();

    int width_ = 0;
    int height_ = 0;
    TextureFormat format_ = TextureFormat::RGBA8;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 1;
    std::uint64_t uploadedVersion_ = 0;
    unsigned generation_ = 0;
    unsigned handle_ = 0;
    FilterMode uploadedFilter_ = FilterMode::Bilinear;
    TextureWrapMode uploadedWrap_ = TextureWrapMode::Clamp;
    bool uploadedMipmaps_ = false;
};

} // namespace engine
