/*
 * Builds the cross-promotion part of the run report from a copy of the run log's counters, then
 * adds the present state of the catalogue and the bubble field if a catalogue exists. The ordered
 * JSON type keeps the keys in the order they are written here.
 */
#include "crosspromo/CrossPromoReport.h"

#include "crosspromo/CrossPromoRunLog.h"
#include "crosspromo/CrossPromotionController.h"
#include "crosspromo/CrossPromotionManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace KeloLib::KeloAds::CrossPromotion;

nlohmann::ordered_json CrossPromoReport() {
    const CrossPromoRunLog::Snapshot s = CrossPromoRunLog::Get();
    nlohmann::ordered_json out;
    // A default-constructed JSON value is null, which tells a mode that was not recorded from a
    // real name.
    out["splash_mode"] = s.splashMode.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(s.splashMode);
    out["ads_listed"] = s.adsListed;
    out["pictures_ready"] = s.picturesReady;
    out["pictures_failed"] = s.picturesFailed;
    out["bubbles_created"] = s.bubblesCreated;
    out["bubbles_launched"] = s.bubblesLaunched;
    out["bubbles_popped"] = s.bubblesPopped;
    out["clicks_reported"] = s.clicksReported;
    out["clicks_answered"] = s.clicksAnswered;
    out["info_panels_shown"] = s.infoPanelsShown;
    if (CrossPromotionManager* catalogue = CrossPromotionManager::GetInstance()) {
        out["in_bubble_mode"] = catalogue->isInBubbleMode;
        const char* field = "none";
        // The object search is made only while an engine exists; without one the field stays
        // "none". A field that is found but inactive or not started counts as "off".
        if (engine::Engine::CurrentOrNull())
            if (CrossPromotionController* f = engine::FindObjectOfType<CrossPromotionController>(true))
                field = f->gameObject().activeInHierarchy() && f->started() ? "running" : "off";
        out["bubble_field"] = field;
    }
    return out;
}
