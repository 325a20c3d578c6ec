#pragma once

// Creates the objects the game keeps across scenes, each on its own object kept across scene loads:
// "Logger", "Store" (Market::Store), "KeloAds" (the ads facade, on the editor platform),
// "GameServicesManager" (on the local games service), "LeaderBoard" and the cross-promotion catalogue
// "CrossPromotionManager", and the notifications bridge "NotificationsAdapter". Call once, after the engine
// and the preference store are up and before the first scene. Objects that already exist are kept.
void CreateLongLivedObjects();
