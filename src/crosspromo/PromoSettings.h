#pragma once
#include <functional>
#include <string>

namespace KeloLib::KeloAds::CrossPromotion {

// The ads library's remote settings as the cross-promotion reads them: through the ads facade when
// it exists, else the given default. Tests put their own values in with SetSource.
class PromoSettings {
public:
    static int GetInt(const std::string& key, int byDefault);
    static std::string GetString(const std::string& key, const std::string& byDefault);

    struct Source {
        std::function<int(const std::string&, int)> getInt;
        std::function<std::string(const std::string&, const std::string&)> getString;
    };
    // Replaces the facade as the source; an empty Source restores it.
    static void SetSource(Source source);
};

} // namespace KeloLib::KeloAds::CrossPromotion
