#pragma once
#include <filesystem>
#include <string>

namespace platform {

// The part of java.io.File the game uses: a folder handed out by the app's Java side.
class JavaFile {
public:
    explicit JavaFile(std::filesystem::path path) : path_(std::move(path)) {}

    std::string getAbsolutePath() const;

private:
    std::filesystem::path path_;
};

} // namespace platform
