#include "engine/io/PreferenceStore.h"

#include "engine/core/BitCast.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/DataPaths.h"
#include "engine/io/StateFile.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;
using nlohmann::json;

// On disk: {"key": {"t": "int" | "float" | "string", "v": value}, ...}. The type is written out
// because JSON numbers alone cannot tell 1 the int from 1 the float. Floats are written as the
// double of the same value, which prints with enough digits to come back bit for bit; JSON has no
// NaN or infinity, so those are written as the strings "nan", "inf" and "-inf".

namespace {

bool SameValue(const std::variant<int, float, std::string>& a, const std::variant<int, float, std::string>& b) {
    if (a.index() != b.index()) return false;
    // Bits, not ==: 0 and -0 differ, and a NaN equals itself.
    if (auto* f = std::get_if<float>(&a)) return BitCast<uint32_t>(*f) == BitCast<uint32_t>(std::get<float>(b));
    return a == b;
}

json FloatToJson(float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    // Widening is exact: 0.1f is written as 0.10000000149011612 and narrows back to the same
    // float.
    return static_cast<double>(value);
}

bool FloatFromJson(const nlohmann::ordered_json& v, float& out) {
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        if (s == "nan")
            out = NAN;
        else if (s == "inf")
            out = INFINITY;
        else if (s == "-inf")
            out = -INFINITY;
        else
            return false;
        return true;
    }
    if (!v.is_number()) return false;
    double d = v.get<double>();
    if (!(std::fabs(d) <= FLT_MAX)) return false;
    out = static_cast<float>(d);
    return true;
}

bool IntFromJson(const nlohmann::ordered_json& v, int& out) {
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(INT_MAX)) return false;
        out = static_cast<int>(u);
        return true;
    }
    if (v.is_number_integer()) {
        auto i = v.get<int64_t>();
        if (i < INT_MIN || i > INT_MAX) return false;
        out = static_cast<int>(i);
        return true;
    }
    return false;
}

} // namespace

PreferenceStore::PreferenceStore(fs::path file) : file_(std::move(file), "Preferences", kFileLimit) { Load(); }

fs::path PreferenceStore::DefaultFile() { return DataPaths::SettingsDir() / "prefs.json"; }

void PreferenceStore::Load() {
    std::optional<nlohmann::ordered_json> doc = file_.Load();
    if (!doc) return; // a first run, or a file set aside or left alone (logged)

    // All or nothing: a file with one entry we do not understand was not written by us as it is,
    // so it is kept whole for recovery rather than half loaded.
    std::map<std::string, Value, std::less<>> loaded;
    auto damaged = [&](const std::string& reason) { file_.KeepAside(reason, AtomicFile::Aside::Damaged); };
    for (auto& [key, entry] : doc->items()) {
        const auto* type = entry.is_object() && entry.contains("t") ? &entry["t"] : nullptr;
        const auto* value = entry.is_object() && entry.contains("v") ? &entry["v"] : nullptr;
        if (!type || !value || !type->is_string()) return damaged("entry '" + key + "' has no type and value");
        const auto& t = type->get_ref<const std::string&>();
        if (t == "int") {
            int i = 0;
            if (!IntFromJson(*value, i)) return damaged("entry '" + key + "' is not a 32-bit int");
            loaded.emplace(key, i);
        } else if (t == "float") {
            float f = 0.f;
            if (!FloatFromJson(*value, f)) return damaged("entry '" + key + "' is not a float");
            loaded.emplace(key, f);
        } else if (t == "string") {
            if (!value->is_string()) return damaged("entry '" + key + "' is not a string");
            loaded.emplace(key, value->get<std::string>());
        } else {
            return damaged("entry '" + key + "' has unknown type '" + t + "'");
        }
    }
    values_ = std::move(loaded);
}

// The pointer leads into the map, so callers copy the value before they release the lock. get_if
// gives null for another type, which makes a wrong type look like a missing key.
template <typename T> const T* PreferenceStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

void PreferenceStore::Put(std::string_view key, Value&& value) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        // Setting int 5 over int 5 stops here and causes no write; setting 5.0f over it replaces
        // the value and marks the store dirty.
        if (SameValue(it->second, value)) return;
        it->second = std::move(value);
    }
    dirty_ = true;
}

void PreferenceStore::SetInt(std::string_view key, int value) { Put(key, Value(value)); }

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    std::lock_guard lock(mutex_);
    const int* v = Find<int>(key);
    return v ? *v : defaultValue;
}

void PreferenceStore::SetFloat(std::string_view key, float value) { Put(key, Value(value)); }

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    std::lock_guard lock(mutex_);
    const float* v = Find<float>(key);
    return v ? *v : defaultValue;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    // The string is built in place because a string_view does not convert to std::string
    // implicitly.
    Put(key, Value(std::in_place_type<std::string>, value));
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(mutex_);
    const std::string* v = Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void PreferenceStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

bool PreferenceStore::dirty() const {
    std::lock_guard lock(mutex_);
    return dirty_;
}

bool PreferenceStore::Save() {
    std::lock_guard saving(saveMutex_);
    std::unique_lock lock(mutex_);
    if (!file_.MaySave()) return false;
    if (!dirty_) return true;

    json doc = json::object();
    for (const auto& [key, value] : values_) {
        if (auto* i = std::get_if<int>(&value))
            doc[key] = {{"t", "int"}, {"v", *i}};
        else if (auto* f = std::get_if<float>(&value))
            doc[key] = {{"t", "float"}, {"v", FloatToJson(*f)}};
        else
            doc[key] = {{"t", "string"}, {"v", std::get<std::string>(value)}};
    }
    std::string text;
    try {
        text = doc.dump(2);
    } catch (const json::type_error&) {
        // JSON text must be UTF-8; the offending bytes become U+FFFD rather than lose the whole save.
        Log::Warning("Preferences for '" + file_.path().string() +
                     "' hold text that is not UTF-8; saving it with replacements");
        text = doc.dump(2, ' ', false, json::error_handler_t::replace);
    }
    text += '\n';

    // Clean from here; a write that fails (now or on the writer thread) makes it dirty again, so the
    // next Save tries again.
    dirty_ = false;
    lock.unlock();
    return file_.Save(std::move(text), [this](bool saved) {
        if (saved) return;
        std::lock_guard relock(mutex_);
        dirty_ = true;
    });
}

} // namespace engine
