// libFuzzer target: the store's save file as a damaged, hand-edited or foreign file may hold it at the
// next start. Whatever it holds, the store starts, reads what it can, and saves.
#include "FuzzSupport.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "market/Store.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace {

engine::Engine* world = nullptr;
std::filesystem::path saveFile;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::QuietPrivateWorld("save-file");
    world = new engine::Engine(); // lives as long as the process
    auto* probe = engine::GameObject::Create("Store")->AddComponent<Market::Store>();
    saveFile = probe->SaveFileLocation().value_or("");
    engine::DestroyImmediate(&probe->gameObject());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::FreshFolder(saveFile.parent_path());
    fuzzsupport::PlantInput(saveFile, std::string_view(reinterpret_cast<const char*>(data), size));
    auto* store = engine::GameObject::Create("Store")->AddComponent<Market::Store>();
    (void)store->Coins();
    (void)store->getUpgradesQuantity();
    store->GainCoins(1);
    engine::DestroyImmediate(&store->gameObject()); // saves
    return 0;
}
