#pragma once
#include "ads/IKeloListener.h"
#include "crosspromo/Modes.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class GameObject;
class Material;
class TextMesh;
} // namespace engine

namespace KeloLib::KeloAds::CrossPromotion {
class FadeEffect;
class GUI_SplashCrossPromotion;
} // namespace KeloLib::KeloAds::CrossPromotion

// The loading screen of "SceneLoading": loads the race's templates, music and music player one per
// frame behind the progress bar, runs the launch screen's cross-promotion (panel, Continue button or
// the launch interstitial, by splash mode) and then loads "SceneMainMenu". Its object survives into
// the menus, carrying the template lists and the music player it made; one lives at a time.
class Main : public engine::Component, public IKeloListener {
public:
    using Modes = KeloLib::KeloAds::CrossPromotion::Modes;

    // Scene values.
    bool _reset = false;
    engine::Ref<engine::TextMesh> text;
    std::shared_ptr<engine::Material> _progressBar;
    engine::Ref<KeloLib::KeloAds::CrossPromotion::GUI_SplashCrossPromotion> _guiCrosspromotion;
    engine::Ref<engine::GameObject> _buttonContinue;
    engine::Ref<engine::GameObject> _progress;
    engine::Ref<KeloLib::KeloAds::CrossPromotion::FadeEffect> _fade;
    engine::Ref<engine::GameObject> _textPostInterstitial;

    // State.
    bool loading = false;
    bool _adOpened = false;
    Modes _modeCrossPromotion = Modes::None;
    std::function<void()> _callbackInit;
    int state = 0;
    bool _adsRemoved = false;
    bool _buttonEnabled = false;
    bool _loadingMain = false;

    // The live loading screen; null when none.
    static Main* Instance() { return s_instance.get(); }

    bool AdOpened() const { return _adOpened; }
    void setAdOpened(bool value) { _adOpened = value; }

    void Initialize();
    void loadTemplate(const std::string& name, bool persist);
    void loadMusic(const std::string& name);
    void LoadMenu();
    void Continue();
    engine::Routine LoadStatusCheck();
    void InitializeSplashCrosspromotion();
    void CloseSplashCrossPromotion();
    // The splash panel is there and shown.
    bool SplashShown() const;

    void OnAdClose(Placements placement, bool result) override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;

    // The progress label for a loading step: "0 %" ... "90 %", "100 %" from step 10 on.
    static std::string ProgressText(int state);

private:
    engine::Routine StartRoutine();
    void ShowProgress();
    void RunStep(int step);

    bool listening_ = false;
    bool duplicate_ = false;
    // The main menu has been loaded: the screen's work is over, and a later Load report (a banner
    // shown in the menus reports one) must not load the menu again.
    bool menuLoaded_ = false;
    static inline engine::Ref<Main> s_instance;
};
