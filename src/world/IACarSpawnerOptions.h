#pragma once

// How the traffic spawner works in one kind of race: the base number of cars per batch, and the length
// of road one batch covers (also how far the spawner jumps ahead after a batch).
struct IACarSpawnerOptions {
    int CantidadAutos = 0;
    int LargoRoad = 0;
};
