/*
 * Moves a bubble by keeping its own _velocity and writing it, with a drift term added and each
 * axis clamped, into the physics body every frame while it is neither docked nor paused. Contact
 * callbacks change _velocity and switch _rotate: a new contact or pressure from another bubble
 * clears it, the end of a contact sets it. Update starts the Drift coroutine when _rotate is set,
 * and Drift ends itself once it is cleared. Zoom and Fade run as separate coroutines on the scale
 * and the sprites.
 */
#include "crosspromo/BubbleController.h"

#include "crosspromo/BubbleAnimator.h"
#include "crosspromo/Collider2D.h"
#include "crosspromo/UnscaledCollision.h"
#include "crosspromo/UnscaledPhysicsObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace KeloLib::KeloAds::CrossPromotion {

using engine::Vector3;

namespace {

// A copy of the picture with everything outside its inscribed circle transparent (edge one pixel soft),
// so a square picture sits inside the round ring.
std::shared_ptr<engine::Sprite> RoundCopy(const engine::Sprite& sprite) {
    const engine::Texture* tex = sprite.texture.get();
    // The loop below relies on four bytes per pixel with alpha last. For any other format the null
    // result makes setAdSprite show the picture uncut.
    if (!tex || tex->format() != engine::TextureFormat::RGBA8) return nullptr;
    const int w = tex->width(), h = tex->height();
    std::vector<std::uint8_t> px = tex->pixels();
    // The loop writes into w * h * 4 bytes, so a buffer of another size is refused first.
    if (px.size() != static_cast<std::size_t>(w * h) * 4) return nullptr;
    const float cx = w * 0.5f, cy = h * 0.5f, r = std::min(w, h) * 0.5f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Distances run from pixel centres: r - 0.5 or nearer keeps the full alpha, r keeps
            // half, r + 0.5 or farther keeps none.
            const float k = std::clamp(r - std::hypot(x + 0.5f - cx, y + 0.5f - cy) + 0.5f, 0.f, 1.f);
            std::uint8_t& a = px[static_cast<std::size_t>(y * w + x) * 4 + 3];
            a = static_cast<std::uint8_t>(std::lround(a * k));
        }
    auto copy = engine::Texture::FromPixels(w, h, px.data());
    auto round = engine::Sprite::Create(copy, sprite.rect, sprite.pivot, sprite.pixelsPerUnit);
    if (round) round->name = sprite.name;
    return round;
}

} // namespace

float BubbleController::ScaleX() const { return transform().lossyScale().x; }

UnscaledPhysicsObject* BubbleController::physicsObject() {
    // Looked up on first need and then kept; while nothing is found, each call looks again, so a
    // body added later is still picked up.
    if (!_physicsObject) _physicsObject = engine::Ref<UnscaledPhysicsObject>(GetComponent<UnscaledPhysicsObject>());
    return _physicsObject.get();
}

BubbleAnimator* BubbleController::animator() {
    if (!_animator) _animator = engine::Ref<BubbleAnimator>(GetComponent<BubbleAnimator>());
    return _animator.get();
}

void BubbleController::setDocked(bool value) {
    _docked = value;
    if (UnscaledPhysicsObject* body = physicsObject()) body->SetCollisionDisabled(value);
}

void BubbleController::setAdSprite(const std::shared_ptr<engine::Sprite>& sprite) {
    if (!_adSpriteRenderer || !sprite) return;
    std::shared_ptr<engine::Sprite> round = RoundCopy(*sprite);
    _adSpriteRenderer->sprite = round ? round : sprite;
    const float width = _adSpriteRenderer->sprite->size().x;
    // A sprite 1.84 units wide with the default diameter of 0.92 gets scale 0.5, so pictures of
    // any resolution end up equally wide.
    if (width > 0) _adSpriteRenderer->transform().setLocalScale(Vector3(pictureDiameter / width));
}

void BubbleController::SetOutsideBubbleSize(float scale) {
    // Multiplies the present sizes, so calls add up: 1.5 twice gives 2.25 times the first size.
    // Colliders and images take the same factor, which keeps the touchable area matched to the
    // ring.
    if (auto* sphere = GetComponent<engine::SphereCollider>()) sphere->setRadius(sphere->radius() * scale);
    if (auto* circle = GetComponent<CircleCollider2D>()) circle->radius *= scale;
    for (auto* r : {m_popBubbleImage.get(), m_outsideBubbleImage.get(), m_outsideShineImage.get()})
        if (r) r->transform().setLocalScale(r->transform().localScale() * scale);
}

void BubbleController::SetOutsideBubbleActive(bool active) {
    if (m_outsideShineImage) m_outsideShineImage->setEnabled(active);
    if (m_outsideBubbleImage) m_outsideBubbleImage->setEnabled(active);
}

void BubbleController::FadeDestroy(float fadeTime) {
    if (!popped) StartCoroutine(Fade(fadeTime));
}

void BubbleController::ZoomBubble() { StartCoroutine(Zoom(0.8f)); }

void BubbleController::Update() {
    if (_docked || _paused) return;
    if (_rotate && !_isRotating) {
        // Set before the coroutine starts so that a second Drift is not begun while one runs;
        // Drift clears it on its way out.
        _isRotating = true;
        StartCoroutine(Drift());
    }
    const float dt = engine::Time::unscaledDeltaTime(), s = ScaleX();
    // With a drag of 0.5, a frame of 0.02 s takes off 1 % of the speed. The clamp below grows with
    // the bubble: at world scale 0.2 each axis is held to 5.
    _velocity -= _velocity * drag * dt;
    if (UnscaledPhysicsObject* body = physicsObject())
        body->velocity = Vector3(std::clamp(_velocity.x + _rotationVelocity.x, -25 * s, 25 * s),
                                 std::clamp(_velocity.y + _rotationVelocity.y, -25 * s, 25 * s), 0);
}

engine::Routine BubbleController::Drift() {
    // Read once per drift, so a bubble still zooming keeps the drift strength of this moment until
    // Drift starts again.
    const float s = ScaleX(), m = rotationMagnitude * s;
    // A bubble at rest gets a push so it always drifts.
    if (glm::length(_velocity) <= s * 0.1f) _velocity = Vector3(-m);
    while (_rotate) {
        UnscaledPhysicsObject* body = physicsObject();
        if (!_docked && !_paused && body) {
            const float len = glm::length(body->velocity);
            // A body that hardly moves gives a zero direction instead of a division by almost
            // zero.
            const Vector3 d = len > 0.00001f ? body->velocity / len : Vector3(0);
            const float a = glm::radians(15 * engine::Time::unscaledDeltaTime());
            // Turns the body's heading by 15 degrees per second, 0.25 degrees in a 1/60 s frame,
            // and makes it a velocity of length m. Update adds that to _velocity, so the path
            // bends counter-clockwise.
            _rotationVelocity =
                Vector3(d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a), d.z) * m;
        }
        co_await engine::NextFrame();
    }
    _isRotating = false;
    _rotationVelocity = Vector3(0);
}

engine::Routine BubbleController::Zoom(float zoomTime) {
    float elapsed = 0;
    // Holds the scale at finalScale once there, for as long as the bubble lives.
    while (true) {
        const float p = std::clamp(elapsed / zoomTime, 0.f, 1.f);
        // The step is a share of what is left from the present scale, so growth outruns a straight
        // line: from 0 to 1, frames with p of 0.25 and 0.5 give 0.25 and then 0.625. At p of 1 a
        // changed finalScale takes effect on the next frame.
        const float current = transform().localScale().x;
        transform().setLocalScale(Vector3(current + (finalScale - current) * p));
        elapsed += engine::Time::unscaledDeltaTime();
        co_await engine::NextFrame();
    }
}

engine::Routine BubbleController::Fade(float fadeTime) {
    // Collected once at the start, so sprites added during the fade keep their alpha.
    std::vector<engine::Ref<engine::SpriteRenderer>> renderers;
    for (engine::SpriteRenderer* r : gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
        renderers.emplace_back(r);
    float elapsed = 0;
    while (true) {
        const float p = std::clamp(fadeTime > 0 ? elapsed / fadeTime : 1.f, 0.f, 1.f);
        // The factor applies to the alpha already reduced: p of 0.1, 0.2 and 0.3 on successive
        // frames leaves 0.9 * 0.8 * 0.7, about 0.5. A bubble popped meanwhile keeps its alpha for
        // the animator to handle, yet is still destroyed when the time is up.
        if (!popped)
            for (auto& r : renderers)
                if (r) r->color.a *= 1 - p;
        if (p >= 1) {
            engine::Destroy(&gameObject());
            co_return;
        }
        elapsed += engine::Time::unscaledDeltaTime();
        co_await engine::NextFrame();
    }
}

void BubbleController::OnUnscaledCollisionEnter(const std::shared_ptr<UnscaledCollision>& record) {
    if (_docked || _paused || !record) return;
    const Vector3 n = record->normal;
    if (record->otherObject && record->otherObject->CompareTag("Bubble")) {
        // Replaces the old velocity: a relative speed of 4 sends the bubble off along the normal
        // at 2.
        _velocity = n * (glm::length(record->relativeVelocity) * 0.5f);
    } else if (UnscaledPhysicsObject* body = physicsObject()) {
        // A reflection that keeps 60 % of the speed.
        const Vector3 v = body->velocity * 0.6f;
        // Starts from the body's velocity, drift included, and needs a unit normal. Moving at (-5,
        // 0) into a wall with normal (1, 0), v is (-3, 0) and the result (3, 0).
        _velocity = v - 2 * glm::dot(v, n) * n;
    }
    _rotate = false;
}

void BubbleController::OnUnscaledCollisionStay(const std::shared_ptr<UnscaledCollision>& record) {
    if (_docked || _paused || !record) return;
    const Vector3 n = record->normal, s = transform().lossyScale();
    const float t = record->collisionTime();
    const engine::Component* other = record->otherObject.get();
    if (other && other->CompareTag("Bubble")) {
        // Pressed together: pushed apart the harder the longer they overlap.
        _velocity += n * s * t * 0.2f;
        // Stays at 15 until OnUnscaledCollisionExit puts it back to 1.
        if (BubbleAnimator* a = animator(); a && a->speed != 15) a->speed = 15;
        _rotate = false;
    } else if (other && other->CompareTag("ExtraBubbleCollider")) {
        // Ten times the push between bubbles, and _rotate is left as it is.
        _velocity += n * s * t * 2.f;
    } else {
        // The first contact cleared _rotate; resting against anything else, or a record without an
        // object, brings the drift back.
        _rotate = true;
    }
}

void BubbleController::OnUnscaledCollisionExit(const std::shared_ptr<UnscaledCollision>&) {
    if (_docked || _paused) return;
    _rotate = true;
    if (BubbleAnimator* a = animator(); a && a->speed != 1) a->speed = 1;
}

} // namespace KeloLib::KeloAds::CrossPromotion
