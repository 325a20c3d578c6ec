/*
 * Makes the stored path absolute, or returns it unchanged when the system reports an error.
 */
#include "platform/JavaFile.h"

#include <system_error>

namespace platform {

std::string JavaFile::getAbsolutePath() const {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path_, ec);
    return (ec ? path_ : absolute).string();
}

} // namespace platform
