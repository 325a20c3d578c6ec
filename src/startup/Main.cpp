/*
 * Runs the loading screen from its first frame to the main menu. Two strands run side by side:
 * Update does one loading step per frame, while StartRoutine picks the splash mode and stores in
 * _callbackInit how the launch goes on. LoadStatusCheck joins them, waiting for loading to end
 * before it offers the Continue button or goes on by itself. The stored callback either loads the
 * menu or asks for the launch interstitial, whose closing leads to the menu through OnAdClose.
 */
#include "startup/Main.h"

#include "ads/KeloAds.h"
#include "ads/KeloAdsManager.h"
#include "crosspromo/CrossPromotionManager.h"
#include "crosspromo/FadeEffect.h"
#include "crosspromo/GUI_SplashCrossPromotion.h"
#include "crosspromo/SplashPlan.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "race/Configuration.h"
#include "startup/LaunchRunLog.h"
#include "startup/Logger.h"

namespace cp = KeloLib::KeloAds::CrossPromotion;
using Marlo::KeloAds::KeloAdsManager;

namespace {

constexpr const char* kClass = "Main";

void Trace(const std::string& message) { Logger::Write(kClass, message); }

// Does nothing for a reference that is unset or whose object is gone.
void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* g = go.get()) g->SetActive(shown);
}

} // namespace

std::string Main::ProgressText(int step) { return step < 10 ? std::to_string(step * 10) + " %" : "100 %"; }

void Main::Awake() {
    // Registered before the duplicate check; a duplicate is taken off again by OnDestroy through
    // listening_.
    if (KeloAds* ads = KeloAds::GetInstance()) {
        ads->AddListener(this);
        listening_ = true;
    }
    if (_reset) Configuration::Instance()->resetGame();
    if (s_instance) {
        // The object lives on until the end of the frame, so this flag keeps Start, Update and
        // OnAdClose from acting in the meantime.
        duplicate_ = true;
        engine::Destroy(&gameObject());
        return;
    }
    s_instance = this;
    engine::DontDestroyOnLoad(&gameObject());
    Initialize();
}

void Main::OnDestroy() {
    if (listening_)
        if (KeloAds* ads = KeloAds::GetInstance()) ads->RemoveListener(this);
    listening_ = false;
    // A duplicate being destroyed must leave the live screen's entry in place.
    if (s_instance.get() == this) s_instance.reset();
}

void Main::Initialize() {
    state = 0;
    loading = true;
}

void Main::Start() {
    if (duplicate_) return;
    // The draw combinations earlier runs needed are readied while the bar fills, not in the first race.
    if (engine::Engine* e = engine::Engine::CurrentOrNull())
        if (engine::Renderer* renderer = e->Get<engine::Renderer>()) renderer->PrepareKnownDraws();
    StartCoroutine(StartRoutine());
}

engine::Routine Main::StartRoutine() {
    co_await engine::NextFrame();
    KeloAdsManager* manager = KeloAdsManager::GetInstance();
    // Without a manager, ads count as removed. This must be settled before
    // InitializeSplashCrosspromotion, which passes it on to choose the mode.
    _adsRemoved = !(manager && manager->IsAdsEnabled());
    if (cp::CrossPromotionManager* catalogue = cp::CrossPromotionManager::GetInstance())
        catalogue->setDeactivateBubbleCP(!_adsRemoved);
    InitializeSplashCrosspromotion();
    // While loading, each frame's step has already put up its label; showing the state now would
    // skip one ("10 %" would never be seen).
    if (!loading) ShowProgress();
}

void Main::ShowProgress() {
    // State 4 gives 0.4 and "40 %"; the final state 11 gives 1.1, which LoadingBar clamps to a
    // full bar.
    if (_progressBar) _progressBar->SetFloat("_Width", static_cast<float>(state) * 0.1f);
    if (engine::TextMesh* t = text.get()) {
        const std::string label = ProgressText(state);
        if (t->text() != label) t->setText(label);
        LaunchRunLog::ProgressLabel(label);
    }
}

void Main::Update() {
    if (duplicate_) return;
    if (loading) {
        // The label is set before its step runs: state 3 puts up "30 %" and then loads
        // "PrefabsIAcars". State 0 loads nothing, so the empty bar gets a frame of its own, and
        // state 10 ends the loading in the eleventh frame.
        ShowProgress();
        RunStep(state);
        if (state <= 10) ++state;
    }
    cp::GUI_SplashCrossPromotion* panel = _guiCrosspromotion.get();
    if (panel && engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        // Each press of Escape undoes one layer: first the info panel, then the splash panel, and
        // only with neither shown and loading over does it go on.
        engine::GameObject* info = panel->_panelInfo.get();
        if (info && info->activeSelf())
            panel->CloseInfoPanel();
        else if (SplashShown())
            CloseSplashCrossPromotion();
        else if (!loading)
            Continue();
    }
}

void Main::RunStep(int step) {
    switch (step) {
    case 1: loadTemplate("PrefabsObjects", false); break;
    case 2: loadTemplate("PrefabsPlayerCars", false); break;
    case 3: loadTemplate("PrefabsIAcars", false); break;
    case 4: loadTemplate("PrefabsRoads", false); break;
    case 5: loadTemplate("PrefabsList", true); break;
    case 6: loadMusic("Music/tr1"); break;
    case 7: loadMusic("Music/tr2"); break;
    case 8: loadMusic("Music/tr3"); break;
    case 9: loadMusic("Music/tr4"); break;
    case 10:
        loadTemplate("MusicSource", true);
        loading = false;
        break;
    default: break;
    }
}

void Main::loadTemplate(const std::string& name, bool persist) {
    engine::Engine* engine = engine::Engine::CurrentOrNull();
    if (!engine || !engine->templates().Has(name)) {
        engine::Log::Warning("Main: no template '" + name + "' to load; skipped");
        return;
    }
    // A persistent copy hangs under this object and so survives scene loads with it; the others
    // are made at the scene's root.
    engine::GameObject* made = engine::Instantiate(engine->templates().Get(name), engine::Vector3(0),
                                                   engine::Quaternion(1, 0, 0, 0), persist ? &transform() : nullptr);
    if (!made) return;
    if (persist) made->setName(name);
    // Gone at the end of the frame: its meshes, sounds and materials were made and the renderer has
    // readied their draws in this frame's picture.
    else
        engine::Destroy(made);
}

void Main::loadMusic(const std::string& name) {
    if (!engine::Resources::Has(name)) {
        engine::Log::Warning("Main: no resource '" + name + "' to load; skipped");
        return;
    }
    // The returned clip is not kept here; the call is made for the load itself.
    engine::Resources::Load<engine::AudioClip>(name);
}

// The stored callback, the delayed call and the end of the fade can each get here; menuLoaded_
// lets only the first one load the scene.
void Main::LoadMenu() {
    if (menuLoaded_) return;
    menuLoaded_ = true;
    if (engine::Engine* engine = engine::Engine::CurrentOrNull()) engine->scenes().LoadScene("SceneMainMenu");
}

engine::Routine Main::LoadStatusCheck() {
    while (loading) co_await engine::NextFrame();
    // The launch may already have gone on by Escape or a closed splash panel; going on twice would
    // run _callbackInit twice.
    if (_loadingMain) co_return;
    // The button is offered only while the panel is still up. If the panel was closed during
    // loading, the launch goes on without a further press.
    if (SplashShown() && _buttonEnabled) {
        if (engine::TextMesh* t = text.get()) t->gameObject().SetActive(false);
        SetShown(_progress, false);
        SetShown(_buttonContinue, true);
    } else {
        Continue();
    }
}

void Main::Continue() {
    if (_buttonEnabled) SetShown(_buttonContinue, false);
    _loadingMain = true;
    if (_callbackInit) _callbackInit();
}

bool Main::SplashShown() const {
    const cp::GUI_SplashCrossPromotion* panel = _guiCrosspromotion.get();
    return panel && panel->gameObject().activeSelf();
}

void Main::InitializeSplashCrosspromotion() {
    cp::CrossPromotionManager* catalogue = cp::CrossPromotionManager::GetInstance();
    _modeCrossPromotion = catalogue ? catalogue->CrossPromotionSplashMode(_adsRemoved) : Modes::None;
    Trace("Cross Promotion Mode " + std::string(cp::ModeName(_modeCrossPromotion)));
    LaunchRunLog::SetSplashMode(std::string(cp::ModeName(_modeCrossPromotion)));
    KeloAds* ads = KeloAds::GetInstance();
    const int continueSetting = ads ? ads->GetIntProperty("splash_crosspromotion_btn_continue", 0) : 0;
    const cp::SplashPlan plan = cp::SplashPlan::For(_modeCrossPromotion, continueSetting);
    // The callbacks below may run after this object is destroyed, so they hold a reference they
    // check rather than a bare pointer.
    engine::Ref<Main> self(this);
    cp::GUI_SplashCrossPromotion* panel = _guiCrosspromotion.get();
    if (plan.showPanel) {
        _buttonEnabled = plan.buttonEnabled;
        if (panel) {
            panel->gameObject().SetActive(true);
            panel->Initialize([self] {
                if (Main* live = self.get()) live->_adOpened = true;
            });
        }
    } else if (panel) {
        panel->gameObject().SetActive(false);
    }
    if (plan.goOn == cp::SplashPlan::GoOn::LaunchInterstitial) {
        _callbackInit = [] {
            if (KeloAds* facade = KeloAds::GetInstance()) facade->OnLoaded();
        };
    } else {
        _callbackInit = [self] {
            if (Main* live = self.get()) live->LoadMenu();
        };
    }
    // Comes last because LoadStatusCheck relies on the panel's visibility, _buttonEnabled and
    // _callbackInit, all settled above.
    StartCoroutine(LoadStatusCheck());
}

void Main::CloseSplashCrossPromotion() {
    if (SplashShown()) _guiCrosspromotion->gameObject().SetActive(false);
    // During loading only the panel is hidden; LoadStatusCheck then finds it closed and goes on
    // once the steps are done.
    if (loading || _loadingMain) return;
    if (_buttonEnabled) SetShown(_buttonContinue, false);
    _loadingMain = true;
    if (_callbackInit) _callbackInit();
}

void Main::OnAdClose(Placements placement, bool result) {
    if (placement != Placements::Load || menuLoaded_ || duplicate_) return;
    if (cp::GUI_SplashCrossPromotion* panel = _guiCrosspromotion.get()) {
        engine::GameObject* info = panel->_panelInfo.get();
        if (info && info->activeSelf()) panel->CloseInfoPanel();
    }
    if (engine::TextMesh* t = text.get()) t->gameObject().SetActive(false);
    SetShown(_progress, false);
    SetShown(_textPostInterstitial, true);
    engine::Ref<Main> self(this);
    // With no splash panel to cover, or no fade to cover it with, the menu follows after one
    // second.
    if (!SplashShown() || !_fade) {
        Invoke("LoadMenu", 1.f, [self] {
            if (Main* live = self.get()) live->LoadMenu();
        });
        return;
    }
    // The panel is closed once the fade-in has finished, and the menu loads only after the
    // fade-out.
    _fade->FadeIn([self] {
        Main* live = self.get();
        if (!live) return;
        live->CloseSplashCrossPromotion();
        if (cp::FadeEffect* fade = live->_fade.get())
            fade->FadeOut([self] {
                if (Main* again = self.get()) again->LoadMenu();
            });
        else
            live->LoadMenu();
    });
}

// Acts only when focus returns after the panel's callback has set _adOpened; other focus changes
// leave the splash alone.
void Main::OnApplicationFocus(bool focused) {
    if (!focused || !_adOpened) return;
    CloseSplashCrossPromotion();
    _adOpened = false;
}
