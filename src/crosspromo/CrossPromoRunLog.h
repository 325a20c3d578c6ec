#pragma once
#include "crosspromo/Modes.h"

#include <string>

namespace KeloLib::KeloAds::CrossPromotion {

// What the cross-promotion did during this run, for the run report: the launch screen's mode, the
// games listed, pictures ready and dropped, bubbles created, launched and popped, click reports sent
// and answered, and how often the bubbles' info panel was opened. Main thread only; kept for the whole process.
class CrossPromoRunLog {
public:
    struct Snapshot {
        std::string splashMode; // empty until the launch screen asked
        int adsListed = 0;
        int picturesReady = 0;
        int picturesFailed = 0;
        int bubblesCreated = 0;
        int bubblesLaunched = 0;
        int bubblesPopped = 0;
        int clicksReported = 0; // click requests sent
        int clicksAnswered = 0; // of those, answered with success
        int infoPanelsShown = 0;
    };

    static void SplashMode(Modes mode);
    static void AdsListed(int total);
    static void PictureReady();
    static void PictureFailed(const std::string& imageUrl);
    static void BubbleCreated();
    static void BubbleLaunched();
    static void BubblePopped();
    static void ClickReported();
    static void ClickAnswered();
    static void InfoPanelShown();

    static Snapshot Get();
    static void Reset();
};

} // namespace KeloLib::KeloAds::CrossPromotion
