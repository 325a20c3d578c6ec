#pragma once
#include "engine/io/StateFile.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The game's key-value settings: ints, floats and strings, kept in one JSON file.
// Each key holds one type; a getter of another type returns its default, as if the key were absent,
// and setting a key with another type replaces it. Changes stay in memory until Save().
// A damaged file never stops the game: it is moved aside for recovery and the store starts empty.
// Safe to call from any thread.
class PreferenceStore {
public:
    // Loads `file` when it exists.
    explicit PreferenceStore(std::filesystem::path file);
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // "prefs.json" in the settings folder.
    static std::filesystem::path DefaultFile();

    void SetInt(std::string_view key, int value);
    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetFloat(std::string_view key, float value);
    float GetFloat(std::string_view key, float defaultValue = 0.f) const;
    void SetString(std::string_view key, std::string_view value);
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    [[nodiscard]] bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the store atomically when it changed since it was loaded or last saved (off the frame
    // when the engine has a FileWriter). True when the file holds the store or a write of it is on its
    // way; false (logged) when the write failed at once. A failed write, now or later, leaves the
    // store dirty so a later Save tries again.
    bool Save();
    // True when there are changes Save has not written yet.
    bool dirty() const;
    const std::filesystem::path& File() const { return file_.path(); }
    // Settings are a few kilobytes; a bigger file is not read.
    static constexpr std::size_t kFileLimit = 4u << 20;

private:
    using Value = std::variant<int, float, std::string>;

    void Load();
    void Put(std::string_view key, Value&& value);
    // The value of `key` when it holds a T; null otherwise. Called with the lock held.
    template <typename T> const T* Find(std::string_view key) const;

    StateFile file_;
    std::mutex saveMutex_; // one Save at a time; held apart from mutex_ so its outcome may take mutex_
    mutable std::mutex mutex_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
};

} // namespace engine
