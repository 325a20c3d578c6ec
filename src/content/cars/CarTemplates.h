#pragma once

class PrefabsList;

// Fills the template lists with the eight drivable cars (PlayerCars, in ePlayerCarType order) and the
// SkidMark, Spark and CarFlames effects. Tuning comes from data/cars.json, read once.
void RegisterCarTemplates(PrefabsList& prefabs);
