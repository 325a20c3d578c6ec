#pragma once

// Shared enumerations of the game. The numbers are the values stored in files and compared in code,
// so they never change.

enum class ePlayerCarType : int {
    CarPontiac = 0,
    CarShelby = 1,
    CarMercedes = 2,
    CarMcLaren = 3,
    CarBugatti = 4,
    CarCamaro = 5,
    CarTransAm = 6,
    CarAston = 7,
    MaxCars = 8, // count, not a car
};

enum class eUpgradeType : int {
    Engine = 0,
    Handling = 1,
    Brake = 2,
};
