// The traffic pool: built once from the traffic templates, handing out idle cars in pool order and
// parking them all again.
#include "engine/physics/Rigidbody.h"
#include "support/LogCapture.h"
#include "world/IACarTestSupport.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::Vector3;

namespace {

TEST(IACarsPool, CyclesThroughTheTrafficTemplatesUnderOneParkingObject) {
    iacartest::TrafficFixture f;
    const auto& templates = f.prefabs->getIACarsList();
    ASSERT_GE(templates.size(), 8u);
    // Three more than there are templates, so the cycle has to wrap: with 8 templates the pool
    // holds 11 cars, and cars 8, 9 and 10 repeat templates 0, 1 and 2.
    const int n = static_cast<int>(templates.size()) + 3;
    IACarsPool pool(n);
    ASSERT_EQ(pool.size(), n);
    GameObject* parking = GameObject::Find("IACarPool");
    ASSERT_NE(parking, nullptr);
    for (int i = 0; i < n; ++i) {
        GameObject* car = pool.pool[static_cast<size_t>(i)].get();
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->name(), templates[static_cast<size_t>(i) % templates.size()].name) << i;
        EXPECT_EQ(car->transform().parent(), &parking->transform());
        EXPECT_EQ(car->transform().position(), Vector3(0));
        EXPECT_TRUE(car->CompareTag("IACar"));
        EXPECT_FALSE(pool.controller(i)->_isActive);
    }
    // An index outside 0 to n - 1 gives null instead of reading past the array.
    EXPECT_EQ(pool.controller(n), nullptr);
    EXPECT_EQ(pool.controller(-1), nullptr);
}

TEST(IACarsPool, HandsOutTheFirstIdleCarAndNoneWhenAllAreOnTheRoad) {
    iacartest::TrafficFixture f;
    IACarsPool pool(5);
    // Asking for a car does not reserve it. The active count stays 0 until _isActive is set, and
    // until then the same car would be offered again.
    EXPECT_EQ(pool.getIACar(), pool.pool[0].get());
    EXPECT_EQ(pool.cantIACarActive(), 0);
    pool.controller(0)->_isActive = true;
    pool.controller(2)->_isActive = true;
    // The search stops at the first gap: with 0 and 2 taken it returns 1, not 3.
    EXPECT_EQ(pool.getIACar(), pool.pool[1].get());
    EXPECT_EQ(pool.cantIACarActive(), 2);
    for (int i = 0; i < pool.size(); ++i) pool.controller(i)->_isActive = true;
    EXPECT_EQ(pool.getIACar(), nullptr);
    EXPECT_EQ(pool.cantIACarActive(), 5);
}

TEST(IACarsPool, InitParksEveryCarAtTheOriginWithoutItsCrashBody) {
    iacartest::TrafficFixture f;
    IACarsPool pool(4);
    f.Frame();
    for (int i = 0; i < pool.size(); ++i) {
        IACarController* car = pool.controller(i);
        car->_isActive = true;
        car->transform().setPosition({iacartest::Centre(i + 1), 0.1f, 300.f + 20 * i});
        car->transform().setRotation(engine::math::Euler(0, 180, 0));
    }
    // A crashed car carries a Rigidbody, which init() has to take away together with the crash
    // flag. The checks come a frame after init(), so the removal need not be immediate.
    pool.controller(1)->setCollision();
    ASSERT_NE(pool.pool[1]->GetComponent<engine::Rigidbody>(), nullptr);
    pool.init();
    f.Frame();
    EXPECT_EQ(pool.cantIACarActive(), 0);
    for (int i = 0; i < pool.size(); ++i) {
        GameObject* car = pool.pool[static_cast<size_t>(i)].get();
        EXPECT_EQ(car->transform().position(), Vector3(0));
        EXPECT_NEAR(engine::math::Angle(car->transform().rotation(), engine::math::Identity()), 0.f, 1e-3f);
        EXPECT_EQ(car->GetComponent<engine::Rigidbody>(), nullptr);
        EXPECT_FALSE(pool.controller(i)->getCollision());
    }
}

TEST(IACarsPool, WithoutTrafficTemplatesThePoolIsEmptyAndSaysSo) {
    // The plain world fixture registers no traffic templates, unlike TrafficFixture. The log
    // capture is opened before the pool is built, so a message from the constructor is caught too.
    worldtest::WorldFixture f(false);
    LogCapture log;
    IACarsPool pool(6);
    EXPECT_EQ(pool.size(), 0);
    EXPECT_EQ(pool.getIACar(), nullptr);
    pool.init();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no traffic templates"));
}

TEST(IACarsPool, DestroyingThePoolRemovesItsCars) {
    iacartest::TrafficFixture f;
    engine::Ref<GameObject> first;
    {
        IACarsPool pool(3);
        // A Ref turns false once its object is destroyed, so it can still be tested after the pool
        // is gone, which a raw pointer could not.
        first = pool.pool[0];
    }
    f.Frame();
    EXPECT_FALSE(first);
    EXPECT_EQ(GameObject::Find("IACarPool"), nullptr);
}

} // namespace
