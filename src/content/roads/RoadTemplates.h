#pragma once

class PrefabsList;

// Fills the 28 road-kind arrays of the template lists with the road segment templates (several
// variants for the kinds a circuit repeats). Each segment is about 425 m of four-lane road along +z
// from its origin, x from 0 to the road width, tagged "Road", with its successor trigger
// (RoadSpawner), its removal point (RoadDestroyer, "FrontLimit" at the far end), a ground box, guard
// rails and the scenery of its theme merged into a few meshes. Tuning comes from data/world.json.
void RegisterRoadTemplates(PrefabsList& prefabs);

// Makes the plans (meshes and materials) of every road segment template registered so far, for day
// or night scenes; segments built later only copy them. Returns how many were made now.
int MakeRoadPlans(bool night);
