/*
 * Looks a setting up in order: the override's getter, then the ads facade, then the caller's
 * default.
 */
#include "crosspromo/PromoSettings.h"

#include "ads/KeloAds.h"

namespace KeloLib::KeloAds::CrossPromotion {

namespace {
// A function-local static is built on first use, so it is ready even for a call made during static
// initialisation.
PromoSettings::Source& Override() {
    static PromoSettings::Source source;
    return source;
}
} // namespace

int PromoSettings::GetInt(const std::string& key, int byDefault) {
    // Tested for each getter on its own: a source with only getInt leaves text settings to the
    // facade.
    if (Override().getInt) return Override().getInt(key, byDefault);
    if (::KeloAds* ads = ::KeloAds::GetInstance()) return ads->GetIntProperty(key, byDefault);
    return byDefault;
}

std::string PromoSettings::GetString(const std::string& key, const std::string& byDefault) {
    if (Override().getString) return Override().getString(key, byDefault);
    if (::KeloAds* ads = ::KeloAds::GetInstance()) return ads->GetStringProperty(key, byDefault);
    return byDefault;
}

void PromoSettings::SetSource(Source source) { Override() = std::move(source); }

} // namespace KeloLib::KeloAds::CrossPromotion
