#pragma once
#include <functional>
#include <string>

namespace platform {

// The device's share sheet: hands a subject, a text and a link to an app the user picks, and reports
// how it went and which app took it. The callback may come inside the call.
class IShareSheet {
public:
    enum class ShareResult { Unknown, Shared, NotShared };
    using Done = std::function<void(ShareResult result, const std::string& selectedApp)>;

    virtual ~IShareSheet() = default;
    virtual void Share(const std::string& subject, const std::string& text, const std::string& url, Done done) = 0;

    static const char* ResultName(ShareResult result) {
        switch (result) {
        case ShareResult::Unknown: return "Unknown";
        case ShareResult::Shared: return "Shared";
        case ShareResult::NotShared: return "NotShared";
        }
        return "Unknown";
    }
};

} // namespace platform
