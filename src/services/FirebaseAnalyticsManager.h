#pragma once
#include "startup/Singleton.h"

// The analytics service's manager: it only announces itself. A singleton kept for the whole run.
class FirebaseAnalyticsManager : public Singleton<FirebaseAnalyticsManager> {
public:
    void Awake() override;
};
