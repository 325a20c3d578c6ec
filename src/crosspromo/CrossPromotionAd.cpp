/*
 * Fetches an ad's picture, turns it into a sprite and gives out the ad's link only once that
 * sprite exists. DownloadImage sends the request and passes a good reply to TakePicture, which
 * sets _image and _available together after both texture and sprite were made.
 */
#include "crosspromo/CrossPromotionAd.h"

#include "engine/core/Log.h"
#include "engine/net/WebRequestSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace KeloLib::KeloAds::CrossPromotion {

CrossPromotionAd::CrossPromotionAd(std::string url, std::string imageUrl)
    : _url(std::move(url)), _imageUrl(std::move(imageUrl)) {}

void CrossPromotionAd::DownloadImage(ImageDownloadDelegate callback) {
    engine::WebRequestSystem* web = engine::WebRequestSystem::Current();
    if (!web) {
        // Called before DownloadImage returns in this case, so a caller must be ready for it at
        // once.
        if (callback) callback();
        return;
    }
    engine::WebRequestOptions options;
    options.timeoutSeconds = kDownloadTimeoutSeconds;
    options.connectTimeoutSeconds = 3;
    options.maxBytes = kMaxPictureBytes;
    // A weak pointer keeps a pending request from prolonging the ad's life. The ad must be owned
    // by a shared_ptr, or the lock fails and the reply is dropped without running the callback.
    std::weak_ptr<CrossPromotionAd> self = weak_from_this();
    web->requests().GetImage(
        _imageUrl, options,
        [self, callback = std::move(callback)](const engine::WebResponse& r, const engine::Image& image) {
            auto ad = self.lock();
            if (!ad) return; // the catalogue is gone
            if (r.ok && !ad->TakePicture(image))
                engine::Log::Warning("CrossPromotionAd: the picture " + ad->_imageUrl +
                                     " makes no sprite; its ad is left out");
            // Runs after success and failure alike, so it means finished; _available tells whether
            // there is a picture.
            if (callback) callback();
        });
}

bool CrossPromotionAd::TakePicture(const engine::Image& image) {
    if (!image.valid()) return false;
    std::shared_ptr<engine::Texture> texture = engine::Texture::FromImage(image);
    if (!texture) return false;
    const engine::Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    std::shared_ptr<engine::Sprite> sprite = engine::Sprite::Create(texture, whole, {0.5f, 0.5f}, kPixelsPerUnit);
    if (!sprite) return false;
    sprite->name = _imageUrl;
    _image = std::move(sprite);
    _available = true;
    return true;
}

std::string CrossPromotionAd::OnTouched() const { return _available ? _url : std::string(); }

} // namespace KeloLib::KeloAds::CrossPromotion
