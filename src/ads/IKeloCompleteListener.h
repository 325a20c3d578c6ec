#pragma once

// The launch controller, told once the ads library has finished its start-up. Held by the facade as a
// plain pointer: remove it (KeloAds::RemoveCompleteListener) before it is destroyed; debug builds
// assert it, as for IKeloListener.
class IKeloCompleteListener {
public:
    virtual ~IKeloCompleteListener();
    virtual void OnInitializationComplete() = 0;
};
