/*
 * Builds the two screens shown before the first menu, both on the same splash of title and
 * tagline. BuildFirstScene makes the run's lasting objects, then adds a spinner and the
 * GameLauncher that takes over. BuildLoadingScene adds a progress bar, a percentage and the
 * optional promotion panel and fade, then creates Main and hands it pointers to these parts.
 * Nothing here advances the loading: the functions only create and connect objects, and the
 * components do the rest.
 */
#include "content/scenes/LaunchScenes.h"

#include "ads/AdsStartup.h"
#include "content/LongLivedObjects.h"
#include "content/crosspromo/SplashPanelTemplate.h"
#include "engine/gui/GuiKit.h"
#include "engine/gui/GuiShapes.h"
#include "content/hud/HudStyle.h"
#include "content/menus/MenuKit.h"
#include "content/scenes/LoadingTemplates.h"
#include "crosspromo/FadeEffect.h"
#include "crosspromo/GUI_SplashCrossPromotion.h"
#include "crosspromo/SpriteButtonClicked.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"

#include <algorithm>
#include <cmath>
#include "startup/ConsentStartup.h"
#include "startup/GameLauncher.h"
#include "startup/LoadingBar.h"
#include "startup/Main.h"
#include "startup/SplashSpinner.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::MeshBuilder;
using namespace hudstyle;
namespace hs = engine::gui;
namespace mk = menukit;
namespace cp = KeloLib::KeloAds::CrossPromotion;

// The game's splash: its name and tagline high on the menus' night road.
GameObject* BuildSplash(const char* name, engine::gui::Layout& l) {
    // The layout goes through ScreenRoot before the first Place call, and the callers keep using
    // the same `l` to position what they add under the title.
    mk::BuildMenuCamera();
    mk::BuildBackdrop();
    GameObject* root = mk::ScreenRoot(name, l);
    GameObject* title = GameObject::Create("title", &root->transform());
    l.Place(title, 0, 2.4f);
    engine::gui::ShadowedText(&title->transform(), "name", "TARNWAY", 1.6f, kAccent, engine::TextAnchor::MiddleCenter,
                              {0, 0}, 20);
    engine::gui::Text(&title->transform(), "tagline", "ENDLESS  TRAFFIC  RACING", 0.32f, kCaption,
                      engine::TextAnchor::MiddleCenter, {0, -1.05f}, 20);
    return root;
}

// A dark plate with a faint frame, `size` across: what the splash's moving parts sit on, so the road's
// lines and the vanishing point under them never run through them.
void AddPlate(MeshBuilder& b, engine::Vector2 size) {
    hs::AddRoundedRect(b, {0, 0}, size, 0.12f, Color(0.03f, 0.05f, 0.09f, 0.92f), 0.01f);
    hs::AddRoundedFrame(b, {0, 0}, size, 0.12f, 0.035f, Color(1, 1, 1, 0.25f), 0.005f);
}

// Eight dots round a circle, fading along it, turned by SplashSpinner, beside the caption on one plate.
void BuildSpinner(GameObject* root, const engine::gui::Layout& l, float y, const char* caption) {
    GameObject* plate = GameObject::Create("spinner_plate", &root->transform());
    l.Place(plate, 0, y);
    MeshBuilder p;
    AddPlate(p, {4.6f, 1.0f});
    mk::Art(&plate->transform(), "plate", p, 20);
    GameObject* spinner = GameObject::Create("spinner", &plate->transform());
    // The plate is 4.6 wide, so it runs from -2.3 to 2.3. The ring reaches at most 0.3 + 0.092
    // from its centre at -1.52, which is -1.91 to -1.13, and so stays clear of the caption
    // starting at -0.92.
    spinner->transform().setLocalPosition({-1.52f, 0, -0.01f});
    MeshBuilder b;
    // Dots sit 45 degrees apart. Opacity rises from 0.15 at i = 0 to 1 at i = 7 and the radius
    // from 0.05 to 0.092, which gives the ring a faint tail and a bright head.
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 3.14159265f / 4.f;
        const Color c(kAccent.r, kAccent.g, kAccent.b, 0.15f + 0.85f * static_cast<float>(i) / 7.f);
        hs::AddDisc(b, {0.3f * std::cos(a), 0.3f * std::sin(a)}, 0.05f + 0.006f * static_cast<float>(i), c, 0, 16);
    }
    mk::Art(&spinner->transform(), "dots", b, 22);
    // The component goes on the dots' own object, not on the plate, so that turning it leaves the
    // plate and the caption still.
    spinner->AddComponent<SplashSpinner>();
    engine::gui::Text(&plate->transform(), "caption", caption, 0.32f, kCaption, engine::TextAnchor::MiddleLeft,
                      {-0.92f, 0.02f}, 22, false);
}

} // namespace

void BuildFirstScene() {
    // The first scene holds the objects the whole run keeps (made once; a second launch keeps them).
    CreateLongLivedObjects();
    // These objects are made before the build scope opens and before GameLauncher is created, so
    // they already exist when the launcher is added.
    CreateConsentAndRemoteConfigObjects();
    CreateAdsObjects();
    engine::BuildScope scope;
    engine::gui::Layout l;
    GameObject* root = BuildSplash("GuiLaunch", l);
    BuildSpinner(root, l, -2.2f, "Starting the engine...");
    // Has to follow BuildSpinner: the layer is given to the children the root has at this moment,
    // not to ones added later.
    root->SetLayerRecursively(kGuiLayer);
    GameObject::Create("GameLauncher")->AddComponent<GameLauncher>();
}

void BuildLoadingScene() {
    engine::Engine& engine = engine::Engine::Current();
    engine::BuildScope scope;
    engine::gui::Layout l;
    GameObject* root = BuildSplash("GuiLoading", l);
    engine::Transform* t = &root->transform();

    // The bar: a dark plate and an amber fill growing from its left edge.
    const float barW = std::min(9.f, l.halfW * 2 - 2.f), barH = 0.34f;
    // Centred on x = 0, so the width limit leaves one unit free on each side: halfW 4.5 gives a
    // bar 7 wide, and from halfW 5.5 upwards it stays at 9.
    GameObject* progress = GameObject::Create("progress", t);
    l.Place(progress, 0, -1.7f);
    MeshBuilder plate;
    AddPlate(plate, {barW + 0.16f, barH + 0.16f});
    mk::Art(&progress->transform(), "plate", plate, 20);
    // The percentage on a plate of its own under the bar, off the road's centre line.
    GameObject* labelPlate = GameObject::Create("progress_label_plate", t);
    l.Place(labelPlate, 0, -2.45f, 0.01f);
    MeshBuilder lp;
    AddPlate(lp, {1.7f, 0.62f});
    mk::Art(&labelPlate->transform(), "plate", lp, 20);
    MeshBuilder fillShape;
    // The rectangle is centred on half its width, so its left edge lies on the object's origin and
    // scaling in x would grow it to the right only. Moving the object by -barW / 2 lines it up
    // with the plate: for a width of 9, 0..9 becomes -4.5..4.5.
    hs::AddRect(fillShape, {barW * 0.5f, 0}, {barW, barH}, Color::White(), 0);
    // One material is shared by the fill mesh, LoadingBar and Main, so a "_Width" set through one
    // of them is seen by the others. It is set to 0 below to start from an empty bar.
    auto barMaterial = engine::gui::Flat(kAccent);
    GameObject* fill = engine::gui::MeshChild(&progress->transform(), "fill", fillShape, 21, barMaterial);
    fill->transform().setLocalPosition({-barW * 0.5f, 0, -0.01f});
    auto* bar = progress->AddComponent<LoadingBar>();
    bar->bar = barMaterial;
    bar->fill = &fill->transform();
    barMaterial->SetFloat("_Width", 0);

    // The text hangs from the root, not from its plate, so the -2.45 here and the one in the
    // plate's Place call must change together.
    engine::TextMesh* label = engine::gui::Text(t, "progress_label", "0 %", 0.36f, Color::White(),
                                                engine::TextAnchor::MiddleCenter, {0, -2.45f}, 22);
    // At y = -1.9 this label overlaps the bar's plate, which spans -1.95 to -1.45, so the two are
    // not meant to be seen together. It starts inactive, and Main receives both objects.
    GameObject* after = GameObject::Create("text_post_interstitial", t);
    engine::gui::Text(&after->transform(), "label", "Here we go!", 0.42f, kAccent, engine::TextAnchor::MiddleCenter,
                      {0, -1.9f}, 22);
    after->SetActive(false);
    root->SetLayerRecursively(kGuiLayer);

    // The panel starts hidden; the splash mode shows it.
    GameObject* panelGo = engine::Instantiate(engine.templates().Get("GUI_SplashCrossPromotion"));
    // The panel is optional. When the template gives no object or no such component, `panel` is
    // null and Main's promotion fields and the button callback are left unset, while the rest of
    // the screen still works.
    cp::GUI_SplashCrossPromotion* panel = panelGo ? panelGo->GetComponent<cp::GUI_SplashCrossPromotion>() : nullptr;
    if (panelGo) panelGo->SetActive(false);
    GameObject* fadeGo = engine::Instantiate(engine.templates().Get("FadeEffect"));

    // Created after the parts it refers to, so its fields can be filled straight away, with the
    // build scope still open.
    GameObject* mainGo = GameObject::Create("Main");
    auto* main = mainGo->AddComponent<Main>();
    main->text = engine::Ref<engine::TextMesh>(label);
    main->_progressBar = barMaterial;
    main->_progress = progress;
    main->_textPostInterstitial = after;
    if (panel) {
        main->_guiCrosspromotion = panel;
        if (engine::Transform* cont = panelGo->transform().Find("btn_continue")) {
            main->_buttonContinue = &cont->gameObject();
            if (auto* button = cont->gameObject().GetComponent<cp::SpriteButtonClicked>()) {
                // The button stores the callback, so it holds a Ref instead of a bare pointer and
                // asks for Main at each press; when get() returns null, the press does nothing.
                engine::Ref<Main> live(main);
                button->_callback = [live] {
                    if (Main* m = live.get()) m->Continue();
                };
            }
        }
    }
    if (fadeGo) main->_fade = fadeGo->GetComponent<cp::FadeEffect>();
}
