#pragma once

// The launch controller, told once the ads library has finished its start-up.
class IKeloCompleteListener {
public:
    virtual ~IKeloCompleteListener() = default;
    virtual void OnInitializationComplete() = 0;
};
