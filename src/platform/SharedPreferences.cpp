#include "platform/SharedPreferences.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/StateFile.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <mutex>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// On disk: one JSON object, ints as JSON integers and texts as JSON strings, so the kind of every
// key survives a restart without a type tag.
struct SharedPreferencesStore {
    explicit SharedPreferencesStore(const fs::path& path) : file(path), state(path, "SharedPreferences", kFileLimit) {}
    // The ads server's settings are short texts; a bigger file is not one of ours.
    static constexpr std::size_t kFileLimit = 4u << 20;
    fs::path file;
    engine::StateFile state;
    mutable std::mutex mutex;
    std::map<std::string, std::variant<int, std::string>, std::less<>> values;
};

namespace {

std::mutex& RegistryMutex() {
    static std::mutex m;
    return m;
}

// Keeps stores alive between opens: the Java side holds its preferences for the whole process.
std::map<fs::path, std::shared_ptr<SharedPreferencesStore>>& Loaded() {
    static std::map<fs::path, std::shared_ptr<SharedPreferencesStore>> l;
    return l;
}

void Load(SharedPreferencesStore& store) {
    std::optional<nlohmann::ordered_json> root = store.state.Load();
    if (!root) return; // none yet, or set aside or left alone (logged): the preferences start empty
    for (auto& [key, value] : root->items()) {
        if (value.is_string()) {
            store.values[key] = value.get<std::string>();
        } else if (value.is_number_integer() && value.get<std::int64_t>() >= INT_MIN &&
                   value.get<std::int64_t>() <= INT_MAX) {
            store.values[key] = static_cast<int>(value.get<std::int64_t>());
        } else {
            store.state.Problem("\"" + key + "\" is neither an int nor a text; left out");
        }
    }
    store.state.EndRead();
}

// Called with the store's lock held.
bool Write(SharedPreferencesStore& store) {
    Json root = Json::object();
    for (const auto& [key, value] : store.values) {
        if (const int* i = std::get_if<int>(&value))
            root[key] = *i;
        else
            root[key] = std::get<std::string>(value);
    }
    // Texts from outside (the ads server) need not be UTF-8, which JSON requires: bad bytes are
    // written as U+FFFD. The value read this run stays as it came.
    return store.state.Save(root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n");
}

} // namespace

std::shared_ptr<SharedPreferences> SharedPreferences::Open(const fs::path& file) {
    std::lock_guard lock(RegistryMutex());
    std::shared_ptr<SharedPreferencesStore>& store = Loaded()[file];
    if (!store) {
        store = std::make_shared<SharedPreferencesStore>(file);
        Load(*store);
    }
    return std::shared_ptr<SharedPreferences>(new SharedPreferences(store));
}

void SharedPreferences::ForgetLoaded() {
    std::lock_guard lock(RegistryMutex());
    Loaded().clear();
}

const fs::path& SharedPreferences::file() const { return store_->file; }

int SharedPreferences::getInt(std::string_view key, int defValue) const {
    std::lock_guard lock(store_->mutex);
    auto it = store_->values.find(key);
    if (it == store_->values.end()) return defValue;
    if (const int* i = std::get_if<int>(&it->second)) return *i;
    engine::Log::Warning("SharedPreferences: \"" + std::string(key) + "\" holds a text, not an int; read as " +
                         std::to_string(defValue));
    return defValue;
}

std::string SharedPreferences::getString(std::string_view key, std::string_view defValue) const {
    std::lock_guard lock(store_->mutex);
    auto it = store_->values.find(key);
    if (it == store_->values.end()) return std::string(defValue);
    if (const std::string* s = std::get_if<std::string>(&it->second)) return *s;
    engine::Log::Warning("SharedPreferences: \"" + std::string(key) + "\" holds an int, not a text; read as \"" +
                         std::string(defValue) + "\"");
    return std::string(defValue);
}

bool SharedPreferences::contains(std::string_view key) const {
    std::lock_guard lock(store_->mutex);
    return store_->values.find(key) != store_->values.end();
}

SharedPreferences::Editor& SharedPreferences::Editor::putInt(std::string_view key, int value) {
    changes_.insert_or_assign(std::string(key), Change(value));
    return *this;
}

SharedPreferences::Editor& SharedPreferences::Editor::putString(std::string_view key, std::string_view value) {
    changes_.insert_or_assign(std::string(key), Change(std::string(value)));
    return *this;
}

SharedPreferences::Editor& SharedPreferences::Editor::remove(std::string_view key) {
    changes_.insert_or_assign(std::string(key), Change());
    return *this;
}

bool SharedPreferences::Editor::apply() {
    std::lock_guard lock(store_->mutex);
    bool changed = false;
    for (auto& [key, change] : changes_) {
        if (std::holds_alternative<std::monostate>(change)) {
            changed |= store_->values.erase(key) > 0;
            continue;
        }
        std::variant<int, std::string> value;
        if (const int* i = std::get_if<int>(&change))
            value = *i;
        else
            value = std::get<std::string>(change);
        auto it = store_->values.find(key);
        if (it != store_->values.end() && it->second == value) continue;
        store_->values.insert_or_assign(key, std::move(value));
        changed = true;
    }
    changes_.clear();
    // Nothing new: the file already says this, and a launch that only reads stays off the disk.
    if (!changed) return true;
    return Write(*store_);
}

} // namespace platform
