#pragma once
// Shared by the store tests: a fresh data folder per test, the save file's path, and stores built
// from the real catalogue or from a catalogue text.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/io/DataPaths.h"
#include "engine/io/IoTestSupport.h"
#include "market/Store.h"
#include "market/StoreCatalogue.h"
#include "platform/JavaActivity.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace markettest {
namespace fs = std::filesystem;

// Points the game's data folders at a new temp folder while it lives.
class DataDir {
public:
    DataDir() : saved_(engine::DataPaths::DataDirOverride()) { engine::DataPaths::SetDataDirOverride(dir_.path()); }
    ~DataDir() {
        engine::DataPaths::SetDataDirOverride(saved_);
        platform::JavaActivity::SetBridgeAvailable(true);
        platform::JavaActivity::SetFilesDirAvailable(true);
    }
    DataDir(const DataDir&) = delete;
    DataDir& operator=(const DataDir&) = delete;

    fs::path Progress() const { return engine::DataPaths::ProgressDir(); }
    fs::path SaveFile() const { return Progress() / Market::StoreCatalogue::DefaultSaveFile; }
    const fs::path& Root() const { return dir_.path(); }

private:
    iotest::TempDir dir_;
    fs::path saved_;
};

// A store on its own object, from the real catalogue.
inline Market::Store* MakeStore() { return engine::GameObject::Create("Store")->AddComponent<Market::Store>(); }

inline Market::Store* MakeStore(Market::StoreCatalogue catalogue) {
    return engine::GameObject::Create("Store")->AddComponent<Market::Store>(std::move(catalogue));
}

// The real catalogue with `edit` applied (tests change prices and stock without a new file).
template <class Fn> Market::StoreCatalogue EditedCatalogue(Fn&& edit) {
    Market::StoreCatalogue c = Market::StoreCatalogue::Load(Market::StoreCatalogue::DefaultPath());
    edit(c);
    return c;
}

// A store built in a test fixture's engine goes with it; this drops the one of a previous test.
inline void ForgetStore() {
    if (Market::Store* s = Market::Store::Instance()) engine::DestroyImmediate(&s->gameObject());
}

} // namespace markettest
