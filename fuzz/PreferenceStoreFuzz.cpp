// libFuzzer target: the game's preference file (the player's settings) as the next start may find it.
#include "FuzzSupport.h"

#include "engine/io/PreferenceStore.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::QuietPrivateWorld("preference-store");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = engine::PreferenceStore::DefaultFile();
    // Has to come before PlantInput: emptying the folder afterwards would delete the planted file.
    fuzzsupport::FreshFolder(file.parent_path());
    fuzzsupport::PlantInput(file, std::string_view(reinterpret_cast<const char*>(data), size));
    engine::PreferenceStore store(file);
    // Each key is read as three kinds, so whatever kind a value has, some reads ask for another.
    for (const char* key : {"coins", "PlayerCar", "InputSelection", "Volume", "name"}) {
        (void)store.GetInt(key, 1);
        (void)store.GetFloat(key, 1.f);
        (void)store.GetString(key, "x");
    }
    // Changes the store before saving, so Save runs with a new entry beside whatever the input
    // left.
    store.SetInt("fuzz", 1);
    store.Save();
    return 0;
}
