#pragma once
#include "engine/core/Log.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

// Resources by path ("Music/tr1"): content registers a loader per path, Load builds it on first use and
// caches it. Generated assets (sounds, meshes, textures) are made once however often they are asked for.
class Resources {
public:
    template <class T> static void Register(std::string path, std::function<std::shared_ptr<T>()> loader) {
        Entry& e = Table()[std::move(path)];
        e.type = std::type_index(typeid(T));
        e.loader = [loader] { return std::static_pointer_cast<void>(loader()); };
        e.cached.reset();
    }
    // Null (and a log line) when nothing of that type is registered under the path.
    template <class T> static std::shared_ptr<T> Load(std::string_view path) {
        auto it = Table().find(path);
        if (it == Table().end() || it->second.type != std::type_index(typeid(T))) {
            Log::Error("resource '" + std::string(path) + "' not found");
            return nullptr;
        }
        Entry& e = it->second;
        if (!e.cached) e.cached = e.loader();
        return std::static_pointer_cast<T>(e.cached);
    }
    static bool Has(std::string_view path) { return Table().find(path) != Table().end(); }
    // Drops cached objects (they are rebuilt on the next Load); registrations stay.
    static void UnloadUnused() {
        for (auto& [p, e] : Table())
            if (e.cached.use_count() == 1) e.cached.reset();
    }

private:
    struct Entry {
        std::type_index type = std::type_index(typeid(void));
        std::function<std::shared_ptr<void>()> loader;
        std::shared_ptr<void> cached;
    };
    static std::map<std::string, Entry, std::less<>>& Table() {
        static std::map<std::string, Entry, std::less<>> table;
        return table;
    }
};

} // namespace engine
