#pragma once

class PrefabsList;

// Fills the 28 road-kind arrays of the template lists with the road segment templates (several
// variants for the kinds a circuit repeats). Each segment is about 425 m of four-lane road along +z
// from its origin, x from 0 to the road width, tagged "Road", with its successor trigger
// (RoadSpawner), its removal point (RoadDestroyer, "FrontLimit" at the far end), a ground box, guard
// rails and the scenery of its theme merged into a few meshes. Tuning comes from data/world.json.
void RegisterRoadTemplates(PrefabsList& prefabs);

// A road segment template makes its plan (meshes and materials, for day or night scenes) on first use,
// in about a millisecond, and later segments of that template only copy it. The plans are kept for the
// process until let go of here, one time of day at once: segments still standing keep their meshes.
// The 40 templates' plans take 24 MB by day, 35 MB by night, and a race uses a few of them.
void ReleaseRoadPlans(bool night);
