#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Sprite;
struct Image;
} // namespace engine

namespace KeloLib::KeloAds::CrossPromotion {

using ImageDownloadDelegate = std::function<void()>;

// One promoted game of the catalogue: its store link and its picture, which lives only in memory.
// Held by shared_ptr: a download in flight keeps only a weak hold, so a dropped ad is simply forgotten.
class CrossPromotionAd : public std::enable_shared_from_this<CrossPromotionAd> {
public:
    // Pixels of the downloaded picture per world unit of its sprite.
    static constexpr float kPixelsPerUnit = 56;
    // Pictures have a short time limit of their own: one slow picture must not hold the rotation back.
    static constexpr double kDownloadTimeoutSeconds = 6;
    static constexpr std::size_t kMaxPictureBytes = 4u << 20;

    CrossPromotionAd(std::string url, std::string imageUrl);

    // Fetches the picture with one plain GET and makes it the sprite. `callback` runs once, at a
    // frame boundary, whether or not the picture came; IsAvailable() tells which. Without web
    // requests in the engine it runs at once, leaving the ad unavailable.
    void DownloadImage(ImageDownloadDelegate callback);
    // Makes the sprite from a decoded picture (the whole texture, pivot in the centre); false, and
    // not available, when that yields no sprite.
    [[nodiscard]] bool TakePicture(const engine::Image& image);

    // The store link when available, else "".
    std::string OnTouched() const;
    bool IsAvailable() const { return _available; }

    const std::shared_ptr<engine::Sprite>& sprite() const { return _image; }
    void setSprite(std::shared_ptr<engine::Sprite> sprite) { _image = std::move(sprite); }
    const std::string& url() const { return _url; }
    void setUrl(std::string url) { _url = std::move(url); }
    const std::string& imageUrl() const { return _imageUrl; }

private:
    std::shared_ptr<engine::Sprite> _image;
    std::string _url;
    std::string _imageUrl;
    bool _available = false;
};

} // namespace KeloLib::KeloAds::CrossPromotion
