// Camera maths without any GL context: rays, projections and the camera lists.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

#include <gtest/gtest.h>

#include <glm/gtx/norm.hpp>

using namespace engine;

namespace {

// Checks a camera's conversions between world, viewport and screen space, its matrices and the
// static camera lists, with nothing drawn. Each CameraMath test runs once in perspective and once
// orthographic, and Place moves the one camera through every entry of kPoses, whose Euler angles
// are in degrees. The CameraView tests pin field of view, aspect and size to worked figures. The
// screen size is static state that outlives a test, so 1280 by 720 is put back after a change.
struct Pose {
    Vector3 position;
    Vector3 euler;
};

// Takes away the part of v along the ray and measures what is left, the perpendicular distance.
// The ray counts as an endless line, so a point behind its origin can also give zero.
float DistanceToRay(const Ray& ray, const Vector3& p) {
    const Vector3 d = glm::normalize(ray.direction);
    const Vector3 v = p - ray.origin;
    return glm::length(v - d * glm::dot(v, d));
}

class CameraMath : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        Screen::SetSize(1280, 720);
        go_ = GameObject::Create("cam");
        cam_ = go_->AddComponent<Camera>();
        cam_->orthographic = GetParam();
        cam_->orthographicSize = 4;
    }
    void TearDown() override { Screen::SetSize(1280, 720); }
    void Place(const Pose& pose) {
        go_->transform().setPosition(pose.position);
        go_->transform().setEulerAngles(pose.euler);
    }

    Engine engine_;
    GameObject* go_ = nullptr;
    Camera* cam_ = nullptr;
};

// Identity, then a plain yaw, then pitch with yaw to either side; the last pose alone has roll,
// which catches maths that leaves it out.
const Pose kPoses[] = {
    {{0, 0, 0}, {0, 0, 0}},    {{3, 2, -7}, {0, 90, 0}},   {{-5, 10, 4}, {35, -120, 0}},
    {{1, 1, 1}, {-20, 45, 0}}, {{0, 5, 0}, {10, 200, 15}},
};

} // namespace

TEST_P(CameraMath, CentreRayGoesAlongForward) {
    for (const Pose& pose : kPoses) {
        Place(pose);
        const Ray ray = cam_->ScreenPointToRay({640, 360, 0});
        const Vector3 forward = go_->transform().forward();
        EXPECT_NEAR(glm::dot(glm::normalize(ray.direction), forward), 1.f, 1e-5f);
        EXPECT_NEAR(glm::length(ray.direction), 1.f, 1e-5f);
        // It starts on the near plane, straight ahead.
        EXPECT_NEAR(glm::dot(ray.origin - pose.position, forward), cam_->nearClipPlane, 1e-4f);
        EXPECT_LT(DistanceToRay(ray, pose.position + forward * 50.f), 1e-3f);
    }
}

TEST_P(CameraMath, RightAndUpOfTheCameraAreRightAndUpOnScreen) {
    for (const Pose& pose : kPoses) {
        Place(pose);
        const Transform& t = go_->transform();
        const Vector3 ahead = pose.position + t.forward() * 10.f;
        const Vector3 right = cam_->WorldToScreenPoint(ahead + t.right() * 2.f);
        const Vector3 up = cam_->WorldToScreenPoint(ahead + t.up() * 2.f);
        EXPECT_GT(right.x, 640.f);
        EXPECT_NEAR(right.y, 360.f, 1e-2f);
        EXPECT_GT(up.y, 360.f) << "screen y grows upwards";
        EXPECT_NEAR(up.x, 640.f, 1e-2f);
        EXPECT_NEAR(right.z, 10.f, 1e-4f) << "z is the distance in front of the camera";
    }
}

TEST_P(CameraMath, WorldToScreenAndBackRoundTrips) {
    // A viewport of 640 by 576 pixels starting at (320, 72): conversions that left out the rect's
    // offset or size would miss.
    cam_->rect = {0.25f, 0.1f, 0.5f, 0.8f};
    const Vector3 points[] = {{0, 0, 5}, {3, -2, 9}, {-4, 4, 30}, {0.5f, 0.25f, 1}};
    for (const Pose& pose : kPoses) {
        Place(pose);
        for (const Vector3& local : points) {
            // The points are given in the camera's own space, so local.z is the depth that
            // screen.z must return.
            const Vector3 world = go_->transform().TransformPoint(local);
            const Vector3 screen = cam_->WorldToScreenPoint(world);
            EXPECT_NEAR(screen.z, local.z, 1e-3f);
            EXPECT_LT(glm::distance(cam_->ScreenToWorldPoint(screen), world), 1e-3f);
            EXPECT_LT(DistanceToRay(cam_->ScreenPointToRay(screen), world), 1e-3f);
            const Vector3 viewport = cam_->WorldToViewportPoint(world);
            EXPECT_LT(glm::distance(cam_->ViewportToScreenPoint(viewport), screen), 1e-2f);
            EXPECT_LT(glm::distance(cam_->ScreenToViewportPoint(screen), viewport), 1e-5f);
        }
    }
}

TEST_P(CameraMath, MatricesAgreeWithTheScreenMaths) {
    // The GPU path (projection * view) and the CPU path (WorldToViewportPoint) must see the same picture.
    for (const Pose& pose : kPoses) {
        Place(pose);
        // With column vectors the right-hand matrix acts first: world to camera, then projection.
        const Matrix4 vp = cam_->projectionMatrix() * cam_->worldToCameraMatrix();
        for (const Vector3& local : {Vector3(1, 2, 8), Vector3(-3, 0.5f, 20), Vector3(0, 0, 2)}) {
            const Vector3 world = go_->transform().TransformPoint(local);
            const Vector4 clip = vp * Vector4(world, 1);
            // The divide by w gives normalised device coordinates from -1 to 1, so viewport 0.75
            // has to match 0.5.
            const Vector3 ndc = Vector3(clip) / clip.w;
            const Vector3 viewport = cam_->WorldToViewportPoint(world);
            EXPECT_NEAR(ndc.x, viewport.x * 2 - 1, 1e-4f);
            EXPECT_NEAR(ndc.y, viewport.y * 2 - 1, 1e-4f);
            EXPECT_GT(ndc.z, -1.f);
            EXPECT_LT(ndc.z, 1.f);
        }
        const Matrix4 id = cam_->cameraToWorldMatrix() * cam_->worldToCameraMatrix();
        // glm indexes the column first; the product must be the identity, which shows that the two
        // matrices undo each other.
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) EXPECT_NEAR(id[c][r], c == r ? 1.f : 0.f, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Camera, CameraMath, ::testing::Values(false, true),
                         [](const auto& shown) { return shown.param ? "Orthographic" : "Perspective"; });

TEST(CameraView, FieldOfViewIsVerticalAndAspectComesFromTheScreen) {
    Engine engine;
    Screen::SetSize(1280, 720);
    auto* cam = GameObject::Create("cam")->AddComponent<Camera>();
    cam->fieldOfView = 60;
    EXPECT_FLOAT_EQ(cam->aspect(), 1280.f / 720.f);
    const Ray top = cam->ViewportPointToRay({0.5f, 1, 0});
    // The camera stands unrotated and looks along +z; half of the 60° vertical angle is 30°.
    EXPECT_NEAR(math::AngleBetween(top.direction, {0, 0, 1}), 30.f, 1e-3f);
    const Ray side = cam->ViewportPointToRay({1, 0.5f, 0});
    // The sideways half angle follows from the aspect through its tangent: tan 30° × 16 / 9 =
    // 1.026, about 45.7°.
    EXPECT_NEAR(std::atan(side.direction.x / side.direction.z), std::atan(std::tan(30 * math::Deg2Rad) * 1280 / 720.f),
                1e-5f);

    cam->rect = {0, 0, 0.5f, 1};
    EXPECT_FLOAT_EQ(cam->aspect(), 640.f / 720.f);
    // A set aspect wins over the derived one until ResetAspect. Half of an 800 by 800 screen is
    // then 400 / 800 = 0.5.
    cam->setAspect(2);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.f);
    cam->ResetAspect();
    Screen::SetSize(800, 800);
    EXPECT_FLOAT_EQ(cam->aspect(), 0.5f);
    EXPECT_EQ(cam->pixelRect(), (Rect{0, 0, 400, 800}));
    Screen::SetSize(1280, 720);
}

TEST(CameraView, OrthographicSizeIsHalfTheHeight) {
    Engine engine;
    Screen::SetSize(1280, 720);
    auto* cam = GameObject::Create("gui")->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 5;
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 5, 10}).y, 720.f, 1e-3f);
    // Half the width is the size times the aspect: 5 × 1280 / 720 = 8.89 units reach the right
    // edge.
    EXPECT_NEAR(cam->WorldToScreenPoint({5 * 1280.f / 720.f, 0, 10}).x, 1280.f, 1e-2f);
    const Ray a = cam->ScreenPointToRay({0, 0, 0}), b = cam->ScreenPointToRay({1280, 720, 0});
    EXPECT_LT(glm::distance(a.direction, b.direction), 1e-6f) << "parallel rays";
}

TEST(CameraLists, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    Engine engine;
    EXPECT_EQ(Camera::main(), nullptr);
    auto* other = GameObject::Create("other")->AddComponent<Camera>();
    auto* firstGo = GameObject::Create("first");
    firstGo->setTag("MainCamera");
    auto* first = firstGo->AddComponent<Camera>();
    auto* secondGo = GameObject::Create("second");
    secondGo->setTag("MainCamera");
    auto* second = secondGo->AddComponent<Camera>();
    // The camera on "other" was made first but has no tag, so main passes over it while the count
    // includes it.
    EXPECT_EQ(Camera::main(), first);
    EXPECT_EQ(Camera::allCamerasCount(), 3);

    first->setEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    EXPECT_EQ(Camera::allCamerasCount(), 2);
    // Switching off the object drops its camera from the lists just as disabling the component
    // does.
    secondGo->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    first->setEnabled(true);
    EXPECT_EQ(Camera::main(), first);

    DestroyImmediate(firstGo);
    EXPECT_EQ(Camera::main(), nullptr);
    ASSERT_EQ(Camera::allCameras().size(), 1u);
    EXPECT_EQ(Camera::allCameras()[0], other);
}

TEST(CameraLists, EmptyWhenTheEngineIsGone) {
    {
        // The inner scope ends the Engine before the count is read again; the camera is never
        // destroyed by hand.
        Engine engine;
        GameObject::Create("cam")->AddComponent<Camera>();
        EXPECT_EQ(Camera::allCamerasCount(), 1);
    }
    EXPECT_EQ(Camera::allCamerasCount(), 0);
}
