#pragma once

// How the rival's speed is tied to the player's (the race controller copies it from data/race.json
// onto the rival it makes). Behind the player the rival's torque and rev limit grow by
// `boostPerMetre` of the gap, further than `catchUpGap` behind it runs at `catchUpFactor` of the
// player's speed, and further than `leadGap` ahead at `leadFactor` of it. Its engine runs
// `engineLevelsBelow` upgrade levels under the player's (never below 0), so upgrades pay off.
struct RivalCoupling {
    int engineLevelsBelow = 0;
    float boostPerMetre = 0.005f;
    float catchUpGap = 50.f;
    float catchUpFactor = 1.025f;
    float leadGap = 150.f;
    float leadFactor = 0.8f;
};
