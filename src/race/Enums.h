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

enum class eGameState : int {
    play = 0,
    end = 1,
    pause = 2,
    begin = 3,
    revive = 4,
};

enum class eGameMode : int {
    OneWay = 0,
    TwoWay = 1,
    Race = 2,
};

// Steering modes are 0..2, accelerator modes 3..5.
enum class eInputMode : int {
    turnTouchButton = 0,
    turnAccelerometer = 1,
    turnTouchArea = 2,
    accelerateTouchButton = 3,
    accelerateAutomatic = 4,
    accelerateTouchArea = 5,
};

// The control scheme: accelerator first, steering second.
struct sInputMode {
    eInputMode accelerateMode = eInputMode::accelerateTouchButton;
    eInputMode turnMode = eInputMode::turnTouchButton;
    bool operator==(const sInputMode&) const = default;
};

enum class eCamara : int {
    Camara1 = 0,
    Camara2 = 1,
    Camara3 = 2,
    Camara4 = 3,
    MaxCamaras = 4, // count, not a view
};

// Road segment kinds: five themes (Tokyo, Forest, Acker = farm fields, Canyon, City), transitions
// ("To") and the checkpoint segments.
enum class eRoadType : int {
    TokyoCity = 0,
    TokyoSuburbs = 1,
    TokyoBridgeStart = 2,
    TokyoBridgeEnd = 3,
    Forest = 4,
    ForestToCity = 5,
    ForestToAcker = 6,
    AckerToFores = 7,
    AckerToCity = 8,
    Acker = 9,
    CanyonBridge = 10,
    CanyonA = 11,
    CanyonB = 12,
    CanyonC = 13,
    Tunnel = 14,
    Tunnel2 = 15,
    Tunnel3 = 16,
    CanyonTunnelIn = 17,
    CanyonTunnelIn2 = 18,
    CanyonTunnelIn3 = 19,
    CityToForest = 20,
    CityToAcker = 21,
    City = 22,
    TokyoChekPoint = 23,
    CanyonCheckPoint = 24,
    ForestCheckPoint = 25,
    AckerCheckPoint = 26,
    CityCheckPoint = 27,
};
inline constexpr int kRoadTypeCount = 28;

// Names as written in reports and logs ("begin", "OneWay", "TokyoCity"); "?" for a value out of range.
const char* ToString(eGameState state);
const char* ToString(eGameMode mode);
const char* ToString(eRoadType kind);
