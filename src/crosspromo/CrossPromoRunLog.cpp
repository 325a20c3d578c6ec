/*
 * Gathers the run's cross-promotion figures through static calls that all write one Snapshot
 * shared by the process. Get returns a copy, so a caller's figures stay fixed while counting goes
 * on, and Reset restores the defaults.
 */
#include "crosspromo/CrossPromoRunLog.h"

#include "engine/core/Log.h"

namespace KeloLib::KeloAds::CrossPromotion {

namespace {
// Built on first use, so it is ready even for a call made during another file's static
// initialisation.
CrossPromoRunLog::Snapshot& S() {
    static CrossPromoRunLog::Snapshot s;
    return s;
}
} // namespace

void CrossPromoRunLog::SplashMode(Modes mode) { S().splashMode = std::string(ModeName(mode)); }
// Overwrites instead of adding, so the latest listing counts.
void CrossPromoRunLog::AdsListed(int total) { S().adsListed = total; }
void CrossPromoRunLog::PictureReady() { ++S().picturesReady; }
void CrossPromoRunLog::PictureFailed(const std::string& imageUrl) {
    ++S().picturesFailed;
    engine::Log::Warning("CrossPromotion: the picture " + imageUrl + " did not come; its game is dropped");
}
void CrossPromoRunLog::BubbleCreated() { ++S().bubblesCreated; }
void CrossPromoRunLog::BubbleLaunched() { ++S().bubblesLaunched; }
void CrossPromoRunLog::BubblePopped() { ++S().bubblesPopped; }
void CrossPromoRunLog::ClickReported() { ++S().clicksReported; }
void CrossPromoRunLog::ClickAnswered() { ++S().clicksAnswered; }
void CrossPromoRunLog::InfoPanelShown() { ++S().infoPanelsShown; }
CrossPromoRunLog::Snapshot CrossPromoRunLog::Get() { return S(); }
void CrossPromoRunLog::Reset() { S() = Snapshot{}; }

} // namespace KeloLib::KeloAds::CrossPromotion
