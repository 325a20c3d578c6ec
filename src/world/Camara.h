#pragma once
#include <string>

// One chase-camera view (scene values from data/world.json).
struct Camara {
    float Altura = 0;          // camera height above the road
    float Inclinacion = 0;     // downward pitch, degrees
    float DesplazamientoZ = 0; // distance behind the car along z
    bool PlayerPos = false;    // follow the car's x; false stays over the middle of the road
    std::string label;         // what the player reads when switching to this view ("CHASE VIEW")
};
