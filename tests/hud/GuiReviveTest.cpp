// The revive offer's own rules on the race's panel stage: which ways it opens with, how a switched-off
// button looks and answers, the touch rules (what a release acts on), the ads listener, and its layout
// on other screen shapes. Paying and the video's revive run in the real race (ReviveScenarioTest).
#include "HudTestSupport.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "hud/GuiRevive.h"
#include "market/Store.h"
#include "menus/EffectButton.h"
#include "race/Common.h"

#include <string>

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using hudtest::HudStage;

namespace {

// The balances below sit around this price: kPrice is just enough and kPrice - 1 is one coin
// short. The expected labels ("10,000", "9,999") are written out by hand, so a change of
// Common::revive_coins means changing them too.
constexpr float kPrice = static_cast<float>(Common::revive_coins);

class GuiReviveTest : public HudStage {
protected:
    // The base HudStage is constructed first, so the stage exists when the store is added to it.
    // Googletest builds a new fixture per test, which gives each test its own store.
    GuiReviveTest() { store = GameObject::Create("Store")->AddComponent<Market::Store>(); }

    // The race runs out with `coins` and a video or not; the offer appears 3 s later and starts.
    GuiRevive* Open(float coins, bool video) {
        // Balance and video availability are set before the race enters revive, so they are in
        // place whenever the offer reads them.
        store->SetCoins(coins);
        EditorPlatform::Test().rewardedAvailable = video;
        StartRace();
        Enter(eGameState::revive);
        // Stops on the first frame the panel exists. The limit of 400 turns an offer that never
        // comes into a null result instead of an endless loop.
        for (int i = 0; i < 400 && !gui->_guiRevive; ++i) Frame();
        // One more frame lets the new panel start. An offer that declines itself while starting is
        // queued for destruction by now, so Offer() returns null for it.
        Frame();
        return Offer();
    }
    // Looks the panel up afresh on each call. One that is queued for destruction counts as gone,
    // so a test can check for a closed offer straight after the call that closed it, without
    // running a frame.
    GuiRevive* Offer() const {
        GameObject* p = gui->_guiRevive.get();
        return p && !p->destroyQueued() ? p->GetComponent<GuiRevive>() : nullptr;
    }
    // Searches by collider, so only objects that can be touched are found. Null means that there
    // is no panel or no such button.
    GameObject* Button(const std::string& name) const {
        GameObject* p = gui->_guiRevive.get();
        if (!p) return nullptr;
        for (auto* box : p->GetComponentsInChildren<engine::BoxCollider>())
            if (box->gameObject().name() == name) return &box->gameObject();
        return nullptr;
    }
    // Converts the collider's centre through the GUI camera into the screen coordinates that
    // InjectTouch takes. A missing button records a failure and gives a point off the screen, so
    // the null pointer is not used.
    Vector2 PointOf(const std::string& name) const {
        GameObject* b = Button(name);
        EXPECT_NE(b, nullptr) << name;
        if (!b) return {-1, -1};
        const Vector3 p = guiCamera->WorldToScreenPoint(b->GetComponent<engine::BoxCollider>()->worldCenter());
        return {p.x, p.y};
    }
    // Returns the shared pointer itself, so the comparisons with _Img check for the same sprite
    // object and not for a similar picture. The button must exist, as there is no null check here.
    std::shared_ptr<engine::Sprite> FaceShown(const std::string& name) const {
        return Button(name)->GetComponentInChildren<engine::SpriteRenderer>()->sprite;
    }
    EffectButton* Effect(const std::string& name) const { return Button(name)->GetComponent<EffectButton>(); }
    // Asks for both the state and the end panel, so a change of state that brought up no panel
    // does not pass.
    bool Ended() const { return game->getGameState() == eGameState::end && gui->_guiEndGame; }

    Market::Store* store = nullptr;
};

TEST_F(GuiReviveTest, OpensWithTheWaysThePlayerCanPay) {
    // The first two cases test the edge of the price: 10,000 coins switch the coin button on and
    // 9,999 leave it off. The third has both ways open and a balance that needs two separators;
    // 1,234,567 is below 2^24, so a float holds it exactly.
    struct Case {
        float coins;
        bool video;
        bool coinsOn, videoOn;
        const char* balance;
        const char* videoNote;
    } cases[] = {
        {kPrice, false, true, false, "You have 10,000", "No video right now"},
        {kPrice - 1, true, false, true, "You have 9,999", "A short ad, then drive on"},
        {1234567, true, true, true, "You have 1,234,567", "A short ad, then drive on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coins << " coins, video " << c.video);
        GuiRevive* offer = Open(c.coins, c.video);
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->_btn_Yes_Coins->GetComponent<EffectButton>()->getBtnEnable(), c.coinsOn);
        EXPECT_EQ(offer->_btn_Yes_Video->GetComponent<EffectButton>()->getBtnEnable(), c.videoOn);
        EXPECT_EQ(offer->_labelBalance->text(), c.balance);
        EXPECT_EQ(offer->_labelVideo->text(), c.videoNote);
        // The price on the coin button, in the game's number format.
        bool priced = false;
        for (auto* t : Button("btn_reviveCoins_yes")->GetComponentsInChildren<engine::TextMesh>())
            priced = priced || t->text() == "10,000";
        EXPECT_TRUE(priced);
        // The keyboard order holds only what may be pressed, "no thanks" last.
        ASSERT_EQ(offer->navButtons.size(), 1u + c.coinsOn + c.videoOn);
        EXPECT_EQ(offer->navButtons.back()->name(), "btn_revive_no");
        EXPECT_EQ(offer->transform().localScale().x, Configuration::Instance()->getScaleXFactor());
        const auto& listeners = ads->listeners();
        // Counts entries instead of looking for one, so a double registration fails as well as a
        // missing one.
        EXPECT_EQ(std::count(listeners.begin(), listeners.end(), offer), 1);
        offer->goReviveNo();
        Frame();
        // The offer may be destroyed by now. Its pointer serves only as a value to look for in the
        // list and must not be dereferenced.
        EXPECT_EQ(std::count(ads->listeners().begin(), ads->listeners().end(), offer), 0) << "unregistered when gone";
        // Open waits for a panel to exist, so the old one has to be gone before the next case or
        // the loop would stop on it at once.
        Enter(eGameState::begin);
        Frame();
    }
}

TEST_F(GuiReviveTest, NothingToPayWithDeclinesAsItOpens) {
    // Drops what was recorded earlier, so the single ExitGame counted below belongs to this
    // opening.
    platform->calls.clear();
    EXPECT_EQ(Open(kPrice - 1, false), nullptr);
    EXPECT_TRUE(Ended());
    EXPECT_FALSE(gui->IsInvoking("llamarEnd")) << "no delayed end sequence";
    EXPECT_EQ(std::count(platform->calls.begin(), platform->calls.end(), "ExitGame"), 1);
    EXPECT_FLOAT_EQ(store->Coins(), kPrice - 1);
}

TEST_F(GuiReviveTest, ASwitchedOffButtonIsGreyAndIgnoresTouches) {
    // One coin short but with a video, so the offer stays open with one button off and one on,
    // side by side.
    GuiRevive* offer = Open(kPrice - 1, true);
    ASSERT_NE(offer, nullptr);
    EffectButton* coins = Effect("btn_reviveCoins_yes");
    // The faces as these checks use them: _Img[0] at rest, _Img[1] pressed, _Img[2] switched off.
    EXPECT_EQ(FaceShown("btn_reviveCoins_yes"), coins->_Img[2]);
    EXPECT_EQ(FaceShown("btn_reviveVideo_yes"), Effect("btn_reviveVideo_yes")->_Img[0]);
    // Its labels and icons fade with its face; the usable button keeps its colours.
    for (auto* t : Button("btn_reviveCoins_yes")->GetComponentsInChildren<engine::TextMesh>())
        EXPECT_LT(t->color.a, 0.9f) << t->text();
    // The usable button must keep an alpha of exactly 1, while the bound of 0.9 for the other
    // leaves the strength of its fade free.
    for (auto* t : Button("btn_reviveVideo_yes")->GetComponentsInChildren<engine::TextMesh>())
        EXPECT_EQ(t->color.a, 1.f) << t->text();
    for (auto* r : Button("btn_reviveCoins_yes")->GetComponentsInChildren<engine::MeshRenderer>())
        EXPECT_LT(r->material()->color().a, 0.9f) << r->gameObject().name();

    input->InjectTouch(1, engine::TouchPhase::Began, PointOf("btn_reviveCoins_yes"));
    Frame();
    EXPECT_EQ(FaceShown("btn_reviveCoins_yes"), coins->_Img[2]) << "no press look";
    EXPECT_FALSE(coins->isActiveThis());
    input->InjectTouchUp(1);
    Frame();
    // The same pointer, the same state and an untouched balance together show that the release
    // neither closed the offer nor bought anything.
    ASSERT_EQ(Offer(), offer);
    EXPECT_EQ(game->getGameState(), eGameState::revive);
    EXPECT_FLOAT_EQ(store->Coins(), kPrice - 1);

    // The usable button shows its press.
    input->InjectTouch(1, engine::TouchPhase::Began, PointOf("btn_reviveVideo_yes"));
    Frame();
    EXPECT_EQ(FaceShown("btn_reviveVideo_yes"), Effect("btn_reviveVideo_yes")->_Img[1]);
    input->InjectTouch(1, engine::TouchPhase::Moved, {4, 4}); // off the card
    Frame();
    EXPECT_EQ(FaceShown("btn_reviveVideo_yes"), Effect("btn_reviveVideo_yes")->_Img[0]);
    input->InjectTouchUp(1);
    Frame();
    EXPECT_EQ(Offer(), offer) << "released over nothing";
}

TEST_F(GuiReviveTest, TheFingerLeavingAButtonForgetsItAndTheReleaseActsOnWhatIsUnderIt) {
    GuiRevive* offer = Open(kPrice, true);
    ASSERT_NE(offer, nullptr);
    input->InjectTouch(1, engine::TouchPhase::Began, PointOf("btn_reviveCoins_yes"));
    Frame();
    // An ASSERT, because the next line reads the name through this reference.
    ASSERT_TRUE(offer->_ObjectPressed);
    EXPECT_EQ(offer->_ObjectPressed->name(), "btn_reviveCoins_yes");
    input->InjectTouch(1, engine::TouchPhase::Moved, PointOf("btn_reviveCoins_yes") + Vector2(3, 0));
    Frame();
    EXPECT_TRUE(offer->_ObjectPressed) << "still on the same button";
    // The press began on the coin button and ends on "no". The balance checked at the end is still
    // the full price, so the button first touched had no say in the release.
    input->InjectTouch(1, engine::TouchPhase::Moved, PointOf("btn_revive_no"));
    Frame();
    EXPECT_FALSE(offer->_ObjectPressed);
    input->InjectTouchUp(1);
    Frame();
    EXPECT_TRUE(Ended()) << "the release declines on \"no\", wherever the touch began";
    EXPECT_FLOAT_EQ(store->Coins(), kPrice);
}

TEST_F(GuiReviveTest, OnlyTheRewardedPlacementMatters) {
    // With no coins the video alone keeps the offer open.
    GuiRevive* offer = Open(0, true);
    ASSERT_NE(offer, nullptr);
    // Five placements with both results make ten calls, none of which may close the offer. The
    // frame after them gives a wrongly queued destruction time to show.
    for (Placements p :
         {Placements::Load, Placements::Win, Placements::Lose, Placements::Exit, Placements::AdInterstitial})
        for (bool result : {true, false}) offer->OnAdClose(p, result);
    Frame();
    EXPECT_EQ(Offer(), offer);
    EXPECT_EQ(game->getGameState(), eGameState::revive);

    // A video that did not pay out: the end screen at once.
    EditorPlatform::Test().rewardEarned = false;
    offer->goReviveYesVideo();
    EXPECT_TRUE(Ended()) << "the editor platform reports the outcome inside the call";
    EXPECT_EQ(Offer(), nullptr);
}

TEST_F(GuiReviveTest, FitsOtherScreenShapes) {
    struct Case {
        const char* name;
        int w, h;
    } cases[] = {{"16x9", 1280, 720}, {"4x3", 1024, 768}, {"21x9", 1680, 720}, {"5x4", 1280, 1024}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The size is set before the offer opens, so the panel is laid out for this shape.
        engine::Screen::SetSize(c.w, c.h);
        ASSERT_NE(Open(kPrice, true), nullptr);
        // Starts left of the screen so that the first button passes. After that each button must
        // begin to the right of the one before, which makes the order of the names below matter.
        float lastRight = -1;
        for (const char* name : {"btn_reviveCoins_yes", "btn_reviveVideo_yes"}) {
            auto* box = Button(name)->GetComponent<engine::BoxCollider>();
            ASSERT_NE(box, nullptr);
            // Opposite corners of the box go from local space through the world to the screen, so
            // every scale on the way is included. The expected ratio is 5 / 2.7, about 1.85: a
            // button 200 pixels wide should be 108 high.
            const Vector3 half = box->size() * 0.5f;
            const Vector3 lo = guiCamera->WorldToScreenPoint(box->transform().TransformPoint(-half));
            const Vector3 hi = guiCamera->WorldToScreenPoint(box->transform().TransformPoint(half));
            EXPECT_GT(lo.x, 0) << name;
            EXPECT_LT(hi.x, c.w) << name;
            EXPECT_GT(lo.y, 0) << name;
            EXPECT_LT(hi.y, c.h) << name;
            // Buttons keep their shape (5 x 2.7 world units) whatever the stretch of the root.
            EXPECT_NEAR((hi.x - lo.x) / (hi.y - lo.y), 5.f / 2.7f, 0.01f) << name;
            EXPECT_GT(lo.x, lastRight) << "side by side, not overlapping";
            lastRight = hi.x;
        }
        Frame();
        Offer()->goReviveNo();
        Enter(eGameState::begin);
        Frame();
    }
}

} // namespace
