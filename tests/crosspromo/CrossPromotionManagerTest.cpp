/*
 * Runs the catalogue of cross-promotion games against a picture server and settings held by the
 * test. A list goes in through SetAds as a count followed by link and picture fields, pictures
 * load while frames run, and finished ads come out through the callbacks given to GetNextAd. Since
 * a picture needs frames to arrive, the tests pump frames until a callback has run instead of
 * expecting an answer from the call itself. Table tests destroy each catalogue before making the
 * next, because a second one alive at the same time removes itself.
 */
#include "crosspromo/CrossPromotionManager.h"

#include "CrossPromoTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"

namespace {

using namespace promotest;

class CatalogueTest : public PromoEngine {
protected:
    CrossPromotionManager* MakeCatalogue() {
        engine::GameObject* go = engine::GameObject::Create("CrossPromotionManager");
        return go->AddComponent<CrossPromotionManager>();
    }
    // Three games whose pictures are a.png, b.png and c.png on the server.
    std::string List(std::initializer_list<const char*> pictures) {
        // List({"a.png"}) gives "1#store/a.png#", then the server's address for a.png, then "#".
        // The trailing separator is harmless: the parser takes a list with or without it.
        std::string text = std::to_string(pictures.size()) + "#";
        for (const char* p : pictures) text += std::string("store/") + p + "#" + server.Url(p) + "#";
        return text;
    }
    PictureServer server;
};

TEST_F(CatalogueTest, ListTextTakesWholePairsAndIsInitialisedOnlyWhenComplete) {
    struct Case {
        const char* text;
        std::vector<std::string> links;
        bool initialised;
    };
    // The count decides completeness, not the number of fields. "3#L1#P1#" promises three pairs
    // and holds one, so that pair is kept but the catalogue stays uninitialised, while "0#"
    // promises nothing and is complete at once. Fields beyond the count are ignored.
    const Case cases[] = {
        {"2#L1#P1#L2#P2#", {"L1", "L2"}, true},
        {"2#L1#P1#L2#P2", {"L1", "L2"}, true},
        {"1#L1#P1#extra#fields", {"L1"}, true},
        {"x#L1#P1#", {}, false},
        {"", {}, false},
        {"-1#L1#P1#", {}, false},
        {"3#L1#P1#", {"L1"}, false},
        {"0#", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CrossPromotionManager* catalogue = MakeCatalogue();
        catalogue->SetAds(c.text);
        std::vector<std::string> links;
        for (const auto& ad : catalogue->ads()) links.push_back(ad->url());
        EXPECT_EQ(links, c.links);
        EXPECT_EQ(catalogue->IsInitialized(), c.initialised);
        if (!catalogue->ads().empty()) {
            EXPECT_EQ(catalogue->ads()[0]->imageUrl(), "P1");
        }
        // Must be gone before the next row, or the next catalogue would count as a second one and
        // destroy itself.
        engine::DestroyImmediate(&catalogue->gameObject());
    }
}

TEST_F(CatalogueTest, SecondCatalogueDestroysItselfAndSetAdsAppends) {
    CrossPromotionManager* first = MakeCatalogue();
    Frame();
    engine::GameObject* second = engine::GameObject::Create("Copy");
    second->AddComponent<CrossPromotionManager>();
    Frame();
    EXPECT_EQ(CrossPromotionManager::GetInstance(), first);
    EXPECT_EQ(engine::GameObject::Find("Copy"), nullptr);
    first->SetAds("1#A#a#");
    first->SetAds("1#B#b#");
    ASSERT_EQ(first->ads().size(), 2u);
    EXPECT_EQ(first->ads()[1]->url(), "B");
}

TEST_F(CatalogueTest, FailedPictureDropsItsAdAndTheOthersAreServedInOrder) {
    server.Add("a.png", MakePng(8, 10));
    server.Add("c.png", MakePng(16, 30));
    // The server does answer for b.png, but with a body that is no image, so this is a picture
    // that fails after a successful download.
    server.Add("b.png", "not a picture");
    CrossPromotionManager* catalogue = MakeCatalogue();
    catalogue->SetAds(List({"a.png", "b.png", "c.png"}));
    std::vector<std::string> served;
    auto ask = [&] {
        catalogue->GetNextAd([&](std::shared_ptr<CrossPromotionAd> ad) { served.push_back(ad->url()); });
    };
    ask();
    // The first request has to be answered before the second is made, because a newer request
    // replaces one that is still waiting.
    ASSERT_TRUE(FramesUntil([&] { return served.size() == 1; }));
    ask();
    ASSERT_TRUE(FramesUntil([&] { return served.size() == 2; }));
    EXPECT_EQ(served, (std::vector<std::string>{"store/a.png", "store/c.png"}));
    EXPECT_EQ(catalogue->ads().size(), 2u);
    // Equals the number of ads left: with b.png dropped, c.png moves down to index 1, and 2 is one
    // past it.
    EXPECT_EQ(catalogue->_downloadIndex, 2);
    // One plain GET at a time, in list order.
    EXPECT_EQ(server.Paths(), (std::vector<std::string>{"/pictures/a.png", "/pictures/b.png", "/pictures/c.png"}));
    // The sprite covers the whole picture at 56 pixels per unit.
    const auto& sprite = catalogue->ads()[1]->sprite();
    ASSERT_TRUE(sprite);
    // The second ad left is c.png, 16 pixels wide: 16 / 56 is about 0.286 units.
    EXPECT_FLOAT_EQ(sprite->size().x, 16.f / 56);
    EXPECT_EQ(CrossPromoRunLog::Get().picturesReady, 2);
    EXPECT_EQ(CrossPromoRunLog::Get().picturesFailed, 1);

    // Every ad served: a further request waits until the rotation restarts.
    ask();
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(served.size(), 2u);
    catalogue->RestartAdSequence();
    ask();
    // Exactly one more callback has run, although two requests were made since the second ad. No
    // frame passes after the restart, so an ad whose picture is already loaded is served without
    // waiting for one.
    ASSERT_EQ(served.size(), 3u);
    EXPECT_EQ(served[2], "store/a.png");
}

TEST_F(CatalogueTest, OnlyTheLatestOfTwoWaitingRequestsIsServed) {
    server.Add("a.png", MakePng(4, 1));
    // The delay keeps the picture away long enough for both requests to be waiting together.
    server.Delay("a.png", 50);
    CrossPromotionManager* catalogue = MakeCatalogue();
    catalogue->SetAds(List({"a.png"}));
    int first = 0, second = 0;
    catalogue->GetNextAd([&](std::shared_ptr<CrossPromotionAd>) { ++first; });
    catalogue->GetNextAd([&](std::shared_ptr<CrossPromotionAd>) { ++second; });
    EXPECT_EQ(first + second, 0); // nothing is ready yet
    ASSERT_TRUE(FramesUntil([&] { return second == 1; }));
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(CatalogueTest, OrderListKeepsEmptyParts) {
    CrossPromotionManager* catalogue = MakeCatalogue();
    EXPECT_EQ(catalogue->GetStringList(), (std::vector<std::string>{"TK7", "VN4"}));
    settings.texts["splash_crosspromotion_ad_order"] = "A;;B";
    EXPECT_EQ(catalogue->GetStringList(), (std::vector<std::string>{"A", "", "B"}));
    settings.texts["splash_crosspromotion_ad_order"] = "";
    EXPECT_EQ(catalogue->GetStringList(), (std::vector<std::string>{""}));
}

TEST_F(CatalogueTest, SplashModeTable) {
    struct Case {
        bool adsOff;
        int s, e, i;
        Modes mode;
        bool deactivate; // DeactivateBubbleCP afterwards (it starts true)
    };
    // With ads off, cross-promotion shows only if it is enabled and spenders are included, and an
    // interstitial is never chosen. With ads on, the two enable settings alone pick the mode. The
    // bubble flag is cleared in the rows with ads off and spenders on, even where the mode is
    // None.
    const Case cases[] = {
        {true, 1, 1, 0, Modes::CrossPromotion, false}, {true, 1, 1, 1, Modes::CrossPromotion, false},
        {true, 1, 0, 1, Modes::None, false},           {true, 0, 1, 1, Modes::None, true},
        {false, 0, 1, 1, Modes::BothAds, true},        {false, 1, 1, 0, Modes::CrossPromotion, true},
        {false, 0, 0, 1, Modes::Interstitial, true},   {false, 1, 0, 0, Modes::None, true},
        {false, 0, 2, -1, Modes::BothAds, true}, // any value but 0 counts as on
    };
    for (const Case& c : cases) {
        // gtest prints a bool as a word, so the first row is traced as "true110".
        SCOPED_TRACE(testing::Message() << c.adsOff << c.s << c.e << c.i);
        settings.ints = {{"crosspromotion_spenders", c.s},
                         {"splash_crosspromotion_enabled", c.e},
                         {"splash_enable_interstitial", c.i}};
        // The mode call itself changes the bubble flag, so each row needs a fresh catalogue whose
        // flag is still true, and the flag is read after the call.
        CrossPromotionManager* catalogue = MakeCatalogue();
        EXPECT_EQ(catalogue->CrossPromotionSplashMode(c.adsOff), c.mode);
        EXPECT_EQ(catalogue->DeactivateBubbleCP(), c.deactivate);
        engine::DestroyImmediate(&catalogue->gameObject());
    }
}

} // namespace
