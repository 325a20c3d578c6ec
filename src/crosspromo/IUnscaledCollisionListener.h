#pragma once
#include <memory>

namespace KeloLib::KeloAds::CrossPromotion {

class UnscaledCollision;

// A component that reacts to the contacts of the body on its object. The record is shared with the
// world's contact list; keep it only as long as needed.
class IUnscaledCollisionListener {
public:
    virtual ~IUnscaledCollisionListener() = default;
    virtual void OnUnscaledCollisionEnter(const std::shared_ptr<UnscaledCollision>& collision) = 0;
    virtual void OnUnscaledCollisionStay(const std::shared_ptr<UnscaledCollision>& collision) = 0;
    virtual void OnUnscaledCollisionExit(const std::shared_ptr<UnscaledCollision>& collision) = 0;
};

} // namespace KeloLib::KeloAds::CrossPromotion
