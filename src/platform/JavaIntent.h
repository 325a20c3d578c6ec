#pragma once
#include <map>
#include <string>
#include <string_view>

namespace platform {

// The intent an activity was started with, as far as the game reads it: named string extras. On
// desktop the launch intent is filled from the command line (a notification's action starts the game
// with --notification NAME).
class JavaIntent {
public:
    bool hasExtra(std::string_view name) const { return extras_.find(name) != extras_.end(); }
    // Empty when absent.
    std::string getStringExtra(std::string_view name) const {
        auto it = extras_.find(name);
        return it == extras_.end() ? std::string() : it->second;
    }
    void putExtra(std::string name, std::string value) { extras_[std::move(name)] = std::move(value); }
    void Clear() { extras_.clear(); }

private:
    std::map<std::string, std::string, std::less<>> extras_;
};

} // namespace platform
