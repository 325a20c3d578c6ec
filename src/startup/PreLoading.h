#pragma once
#include "ads/IKeloListener.h"
#include "engine/core/Component.h"

// A first scene of its own for builds without the launch sequence: loads "SceneLoading" as soon as it
// starts. While enabled it listens for ads and ignores every report.
class PreLoading : public engine::Component, public IKeloListener {
public:
    void OnAdClose(Placements placement, bool result) override {}
    void onAdLoadClosed() {}
    void onAdWinClosed() {}
    void onAdLoseClosed() {}
    void onAdExitClosed() {}
    void onAdRewardedClosed(bool shouldGiveReward) {}

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool listening_ = false;
};
