/*
 * Passes static preference calls on to one store held in an atomic pointer. Each call loads the
 * pointer once, so the null test and the use see the same store even if SetStore runs in between.
 * Changes and saves go through ForChange, which reports a missing store, while reads fall back to
 * their default silently. Detaching does not wait for calls already under way, so these must have
 * finished before the store is destroyed.
 */
#include "engine/io/PlayerPrefs.h"

#include "engine/core/Log.h"
#include "engine/io/PreferenceStore.h"

#include <atomic>

namespace engine {
namespace {

std::atomic<PreferenceStore*> current{nullptr};
std::atomic<bool> warned{false};

// The store, or null after logging (once) that a change was dropped.
PreferenceStore* ForChange(const char* call) {
    PreferenceStore* store = current.load();
    // exchange returns the previous flag, so when several threads find no store at once, only one
    // of them logs.
    if (!store && !warned.exchange(true))
        Log::Error(std::string("PlayerPrefs used before the engine started (") + call + " ignored)");
    return store;
}

} // namespace

void PlayerPrefs::SetStore(PreferenceStore* store) {
    current.store(store);
    // A later period without a store deserves its own line.
    warned.store(false);
}

PreferenceStore* PlayerPrefs::Store() { return current.load(); }

void PlayerPrefs::SetInt(std::string_view key, int value) {
    if (auto* s = ForChange("SetInt")) s->SetInt(key, value);
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    auto* s = current.load();
    return s ? s->GetInt(key, defaultValue) : defaultValue;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    if (auto* s = ForChange("SetFloat")) s->SetFloat(key, value);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    auto* s = current.load();
    return s ? s->GetFloat(key, defaultValue) : defaultValue;
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    if (auto* s = ForChange("SetString")) s->SetString(key, value);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    auto* s = current.load();
    return s ? s->GetString(key, defaultValue) : std::string(defaultValue);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    auto* s = current.load();
    return s && s->HasKey(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    if (auto* s = ForChange("DeleteKey")) s->DeleteKey(key);
}

void PlayerPrefs::DeleteAll() {
    if (auto* s = ForChange("DeleteAll")) s->DeleteAll();
}

bool PlayerPrefs::Save() {
    // Uses ForChange, so a save without a store shares the one error line with dropped changes.
    auto* s = ForChange("Save");
    return s && s->Save();
}

} // namespace engine
