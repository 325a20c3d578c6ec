#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

struct SharedPreferencesStore; // the values of one file, shared by every object opened on it

// Stand-in for android.content.SharedPreferences as the app's Java side hands it out: ints and texts
// by key, changed through an Editor and made visible by apply(). On desktop the values of one
// preferences file live in a JSON file of their own; every object opened on the same file shares one
// set of values, as Android keeps one per file and process.
// A key holds one kind. Reading it as the other kind answers the default and logs a line (where
// Android would throw ClassCastException). Safe to use from any thread.
class SharedPreferences {
public:
    class Editor {
    public:
        Editor& putInt(std::string_view key, int value);
        Editor& putString(std::string_view key, std::string_view value);
        Editor& remove(std::string_view key);
        // Makes the changes visible to every reader and writes the file atomically. False (logged)
        // when the file could not be written; the changes still hold for this run.
        bool apply();

    private:
        friend class SharedPreferences;
        using Change = std::variant<std::monostate, int, std::string>; // monostate: remove
        explicit Editor(std::shared_ptr<SharedPreferencesStore> store) : store_(std::move(store)) {}
        std::shared_ptr<SharedPreferencesStore> store_;
        std::map<std::string, Change, std::less<>> changes_;
    };

    int getInt(std::string_view key, int defValue) const;
    std::string getString(std::string_view key, std::string_view defValue) const;
    bool contains(std::string_view key) const;
    Editor edit() const { return Editor(store_); }
    const std::filesystem::path& file() const;

    // The preferences kept in `file`, read from disk the first time this run. A damaged file is moved
    // aside (logged) and the preferences start empty.
    static std::shared_ptr<SharedPreferences> Open(const std::filesystem::path& file);
    // Test hook: forgets every file read so far, as a new run of the app would; the next Open reads
    // the disk again.
    static void ForgetLoaded();

private:
    explicit SharedPreferences(std::shared_ptr<SharedPreferencesStore> store) : store_(std::move(store)) {}
    std::shared_ptr<SharedPreferencesStore> store_;
};

} // namespace platform
