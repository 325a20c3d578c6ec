/*
 * Keeps a picture's pixels in CPU memory and mirrors them into a GL texture on demand. The
 * factories fill the pixel buffer without touching GL; GpuHandle() creates the GL object, uploads
 * the pixels and sets the sampling state when a draw needs them. A version counter, compared with
 * the one last uploaded, tells whether the pixels are stale, and a context generation tells
 * whether the handle belongs to the live context.
 */
#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/net/Image.h"
#include "engine/render/GpuContext.h"

#include <epoxy/gl.h>
#include <stb_image.h>

#include <cstring>

namespace engine {

// Negative sizes give an empty texture. The buffer size uses width_ and height_, so these must
// stay declared before pixels_.
Texture::Texture(int width, int height, TextureFormat format)
    : width_(std::max(0, width)), height_(std::max(0, height)), format_(format),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * (format == TextureFormat::RGBA8 ? 4u : 1u),
              0) {}

Texture::~Texture() {
    // A handle has meaning only in the context that made it; in another one the same number could
    // name a different texture.
    if (GpuContext::Owns(generation_)) glDeleteTextures(1, &handle_);
}

// data must hold width * height * bytes-per-pixel bytes, as its length cannot be checked here. The
// pixels are copied, so the caller keeps ownership.
std::shared_ptr<Texture> Texture::FromPixels(int width, int height, const std::uint8_t* data, TextureFormat format) {
    if (width <= 0 || height <= 0 || !data) {
        Log::Error("texture: bad size " + std::to_string(width) + "x" + std::to_string(height));
        return nullptr;
    }
    auto t = std::make_shared<Texture>(width, height, format);
    std::memcpy(t->pixels_.data(), data, t->pixels_.size());
    return t;
}

std::shared_ptr<Texture> Texture::FromImage(const Image& image) {
    if (!image.valid()) {
        Log::Error("texture: invalid image");
        return nullptr;
    }
    return FromPixels(image.width, image.height, image.rgba.data());
}

std::shared_ptr<Texture> Texture::LoadPng(const std::string& path) {
    int w = 0, h = 0, comp = 0;
    // Asking for 4 channels makes stb_image expand grey or RGB files to RGBA, matching the default
    // format; comp receives the file's own count.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &comp, 4);
    if (!data) {
        Log::Error("texture: cannot load '" + path + "': " + (stbi_failure_reason() ? stbi_failure_reason() : "?"));
        return nullptr;
    }
    auto t = FromPixels(w, h, data);
    stbi_image_free(data);
    if (t) t->name = path;
    return t;
}

std::shared_ptr<Texture> Texture::Solid(const Color& color, int size) {
    size = std::max(1, size);
    auto t = std::make_shared<Texture>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) t->SetPixel(x, y, color);
    // One colour throughout leaves nothing to filter.
    t->filterMode = FilterMode::Point;
    t->mipmaps = false;
    return t;
}

const std::shared_ptr<Texture>& Texture::White() {
    // Built on the first call and shared by all callers, so a change to it shows wherever it is
    // used.
    static const std::shared_ptr<Texture> white = Solid(Color::White(), 1);
    return white;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    const int bpp = bytesPerPixel();
    // In an RGBA8 texture 4 pixels wide, (1, 2) is pixel 9 and starts at byte 36.
    const std::uint8_t* p = &pixels_[static_cast<size_t>(y * width_ + x) * static_cast<size_t>(bpp)];
    if (format_ == TextureFormat::R8) return {p[0] / 255.f, p[0] / 255.f, p[0] / 255.f, 1};
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

// Changes only the CPU copy: once the texture has been uploaded, Apply() is needed for the change
// to reach the GPU.
void Texture::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const int bpp = bytesPerPixel();
    std::uint8_t* p = &pixels_[static_cast<size_t>(y * width_ + x) * static_cast<size_t>(bpp)];
    // One channel is stored, so only red is kept; GetPixel() reads it back as opaque grey.
    if (format_ == TextureFormat::R8) {
        p[0] = Color::Byte(c.r);
        return;
    }
    p[0] = Color::Byte(c.r);
    p[1] = Color::Byte(c.g);
    p[2] = Color::Byte(c.b);
    p[3] = Color::Byte(c.a);
}

// Needs a current GL context. A nonzero result is also left bound to GL_TEXTURE_2D on the active
// unit.
unsigned Texture::GpuHandle() {
    if (width_ == 0 || height_ == 0) return 0;
    if (!GpuContext::Owns(generation_)) {
        handle_ = 0;
        glGenTextures(1, &handle_);
        generation_ = GpuContext::generation();
        // version_ starts at 1 and only grows, so 0 forces a full upload into the new object.
        uploadedVersion_ = 0;
    }
    glBindTexture(GL_TEXTURE_2D, handle_);
    if (uploadedVersion_ == version_ && uploadedFilter_ == filterMode && uploadedWrap_ == wrapMode &&
        uploadedMipmaps_ == mipmaps)
        return handle_;

    // A change of filter or wrap alone skips the upload. Switching mipmaps goes through it,
    // because the chain is generated here.
    if (uploadedVersion_ != version_ || uploadedMipmaps_ != mipmaps) {
        // GL wants the bottom row first; our pixels are stored top row first.
        const int bpp = bytesPerPixel();
        const size_t row = static_cast<size_t>(width_) * static_cast<size_t>(bpp);
        std::vector<std::uint8_t> flipped(pixels_.size());
        for (int y = 0; y < height_; ++y)
            std::memcpy(&flipped[static_cast<size_t>(height_ - 1 - y) * row], &pixels_[static_cast<size_t>(y) * row],
                        row);
        // GL assumes rows padded to 4 bytes by default; an R8 texture 3 pixels wide has 3-byte
        // rows and would come out skewed.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const GLenum fmt = format_ == TextureFormat::RGBA8 ? GL_RGBA : GL_RED;
        const GLint internal = format_ == TextureFormat::RGBA8 ? GL_RGBA8 : GL_R8;
        glTexImage2D(GL_TEXTURE_2D, 0, internal, width_, height_, 0, fmt, GL_UNSIGNED_BYTE, flipped.data());
        if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    }
    GLint mag = filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    // Without mipmaps the minifying filter must not be a mipmap one, or GL treats the texture as
    // incomplete. Magnifying never uses mipmaps.
    GLint min = mag;
    if (mipmaps)
        min = filterMode == FilterMode::Point      ? GL_NEAREST_MIPMAP_NEAREST
              : filterMode == FilterMode::Bilinear ? GL_LINEAR_MIPMAP_NEAREST
                                                   : GL_LINEAR_MIPMAP_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    GLint wrap = wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    uploadedVersion_ = version_;
    uploadedFilter_ = filterMode;
    uploadedWrap_ = wrapMode;
    uploadedMipmaps_ = mipmaps;
    return handle_;
}

} // namespace engine
