/*
 * Turns the JSON config into what the game is served: one long "#"-separated text of keywords and
 * values, and a set of PNG tiles built in memory. For the text, each config block is looked up
 * with the package's own values laid over the shared ones, then its entries are checked, converted
 * to text and appended in a fixed order. Entries that can't be converted are dropped or written as
 * empty tokens, so one bad value doesn't cost the rest of the answer. The tiles are drawn pixel by
 * pixel and encoded straight into strings.
 */
#include "AnswerBuilder.h"

#include <stb_image_write.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>
#include <ctime>
#include <vector>

namespace adsserver {

using Json = nlohmann::json;

namespace {

// Readers split on "#", so one left inside a token would shift every token after it; "a#b" becomes
// "ab".
std::string Clean(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '#'), text.end());
    return text;
}

// gmtime_r fills a local tm rather than the shared one of gmtime, so requests answered at the same
// time don't disturb each other.
std::string UtcNow() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

// "$now" counts only as the whole text, while "$base" is replaced wherever it stands.
std::string Expand(std::string text, const AnswerRequest& request) {
    if (text == "$now") return UtcNow();
    // The search goes on behind the inserted text, so a base that itself contained "$base" could
    // not keep the loop running for ever.
    for (size_t at = text.find("$base"); at != std::string::npos; at = text.find("$base", at + request.base.size()))
        text.replace(at, 5, request.base);
    return text;
}

// The shared value of `key`, with the package's own entry merged over it.
Json Section(const Json& config, const std::string& package, const char* key) {
    // A key missing from the shared part leaves a null value, which the callers' kind checks pass
    // over.
    Json merged = config.contains(key) ? config[key] : Json();
    auto pkgs = config.find("packages");
    if (pkgs == config.end() || !pkgs->is_object()) return merged;
    auto own = pkgs->find(package);
    if (own == pkgs->end() || !own->contains(key)) return merged;
    const Json& mine = (*own)[key];
    // Two objects are merged one level deep: shared {"a":1,"b":2} with own {"b":3} gives
    // {"a":1,"b":3}. With any other pairing, such as two arrays, the package's value replaces the
    // shared one whole.
    if (merged.is_object() && mine.is_object())
        merged.update(mine);
    else
        merged = mine;
    return merged;
}

} // namespace

std::string ConfigText(const Json& object, const char* key, const std::string& fallback) {
    if (!object.is_object()) return fallback;
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : fallback;
}

long long ConfigInt(const Json& object, const char* key, long long fallback, long long lo, long long hi) {
    if (!object.is_object()) return fallback;
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    // Unsigned values are tested first because is_number_integer is true for them as well, and one
    // beyond the long long range would turn negative if converted before the comparison with hi.
    if (it->is_number_unsigned())
        return it->get<std::uint64_t>() > static_cast<std::uint64_t>(hi) ? hi : it->get<long long>();
    if (it->is_number_integer()) return std::clamp(it->get<long long>(), lo, hi);
    if (it->is_number_float()) {
        const double v = it->get<double>();
        // Clamping comes before rounding so that llround gets a value it can represent; 2.5
        // becomes 3, and a value that isn't finite gives the fallback.
        return std::isfinite(v) ? std::llround(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi)))
                                : fallback;
    }
    return fallback;
}

namespace {

// An empty token still adds its "#", which keeps the tokens after it in their places.
void Append(std::string& out, const std::string& token) { out += "#" + Clean(token); }

// A whole number in the int range the game reads, or nothing: a value out of range would only be
// turned away by the game's parser and end its pass.
std::string Number(const Json& v) {
    if (v.is_boolean()) return v.get<bool>() ? "1" : "0";
    // The value is wrapped in a one-key object to reuse ConfigInt. LLONG_MIN lies outside the int
    // range, so no clamped number can equal it and it can only mean "not a number"; 1e12 comes out
    // as 2147483647.
    const long long n = ConfigInt(Json{{"v", v}}, "v", LLONG_MIN, INT_MIN, INT_MAX);
    return n == LLONG_MIN ? std::string() : std::to_string(n);
}

// Takes six digits with or without a leading "#": "#3070d0" and "3070d0" give the same colour.
unsigned Hex(const Json& v, unsigned fallback) {
    if (!v.is_string()) return fallback;
    std::string s = v.get<std::string>();
    if (!s.empty() && s[0] == '#') s.erase(0, 1);
    // stoul throws when the text doesn't begin with a number; catching it here costs the entry its
    // colour, not the whole picture.
    try {
        return s.size() == 6 ? static_cast<unsigned>(std::stoul(s, nullptr, 16)) : fallback;
    } catch (...) {
        return fallback;
    }
}

} // namespace

std::string BuildAnswer(const Json& config, const AnswerRequest& request) {
    std::string out = "257";
    // The country first, where the game's first pass finds it at once.
    if (request.askCountry) {
        Append(out, "IPCOUNTRY");
        Append(out, ConfigText(config, "country", "US"));
    }

    // Items come in sorted key order, not the order of the config file. {"a":true,"b":"x"} adds
    // "#SETPROP#a#1" and nothing for b.
    const Json props = Section(config, request.package, "props");
    if (props.is_object())
        for (auto& [key, value] : props.items()) {
            const std::string n = Number(value);
            // Skipped before the keyword is written, so no SETPROP is left without its name and
            // value.
            if (n.empty()) continue;
            Append(out, "SETPROP");
            Append(out, key);
            Append(out, n);
        }
    const Json texts = Section(config, request.package, "string_props");
    if (texts.is_object())
        for (auto& [key, value] : texts.items()) {
            if (!value.is_string()) continue;
            Append(out, "SETSTRINGPROP");
            Append(out, key);
            Append(out, Expand(value.get<std::string>(), request));
        }
    const Json lists = Section(config, request.package, "lists");
    if (lists.is_object())
        for (auto& [keyword, names] : lists.items()) {
            if (!names.is_array()) continue;
            Append(out, keyword);
            // The count promises how many tokens follow, so an entry that isn't text is written as
            // an empty token instead of being skipped: ["x",5] gives "#2#x#".
            Append(out, std::to_string(names.size()));
            for (const Json& n : names) Append(out, n.is_string() ? n.get<std::string>() : std::string());
        }
    const Json draws = Section(config, request.package, "draws");
    if (draws.is_object())
        for (auto& [keyword, value] : draws.items()) {
            // Here the config key is itself the keyword, with no SETPROP in front.
            const std::string n = Number(value);
            if (n.empty()) continue;
            Append(out, keyword);
            Append(out, n);
        }
    const Json hours = Section(config, request.package, "reward_hours");
    // An absent entry is null, for which Number returns an empty text, and the keyword is left
    // out.
    if (!Number(hours).empty()) {
        Append(out, "rewardhours");
        Append(out, Number(hours));
    }
    const Json games = Section(config, request.package, "cross_promotion");
    if (games.is_array()) {
        Append(out, "crosspromotion");
        // Two tokens follow for each game counted, link then picture, empty where the config has
        // none.
        Append(out, std::to_string(games.size()));
        for (const Json& g : games) {
            Append(out, Expand(ConfigText(g, "link", ""), request));
            Append(out, Expand(ConfigText(g, "picture", ""), request));
        }
    }
    return out;
}

std::map<std::string, std::string> MakePictures(const Json& config) {
    std::map<std::string, std::string> pictures;
    auto list = config.find("pictures");
    if (list == config.end() || !list->is_array()) return pictures;
    for (const Json& p : *list) {
        const std::string name = ConfigText(p, "name", "");
        // A nameless entry could not be requested; of two entries with the same name, the later
        // one wins.
        if (name.empty()) continue;
        const int size = static_cast<int>(ConfigInt(p, "size", 256, 16, 1024));
        // value() throws on anything but an object, but a non-empty name has already shown that p
        // is one.
        const unsigned color = Hex(p.value("color", Json()), 0x3070d0),
                       accent = Hex(p.value("accent", Json()), 0xffffff);
        std::vector<unsigned char> rgba(static_cast<size_t>(size * size) * 4);
        // The centre lies between pixels when size is even. At 256 it is 127.5, the disc's radius
        // is 76.8 and the edge 15.36, so the border takes columns 0 to 15 and 241 to 255.
        const float c = (size - 1) / 2.f, radius = size * 0.3f, edge = size * 0.06f;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float d = std::hypot(x - c, y - c);
                const bool border = x < edge || y < edge || x >= size - edge || y >= size - edge;
                const unsigned rgb = (d < radius || border) ? accent : color;
                unsigned char* px = &rgba[static_cast<size_t>(y * size + x) * 4];
                // Each cast keeps the low eight bits: 0x3070d0 is stored as 0x30, 0x70, 0xd0, then
                // full opacity.
                px[0] = static_cast<unsigned char>(rgb >> 16);
                px[1] = static_cast<unsigned char>(rgb >> 8);
                px[2] = static_cast<unsigned char>(rgb);
                px[3] = 255;
            }
        std::string png;
        // The encoder takes a plain function pointer, so the lambda can't capture and the target
        // string travels as its context. Bytes are appended because they may come in several
        // pieces.
        stbi_write_png_to_func(
            [](void* context, void* data, int n) {
                static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(n));
            },
            &png, size, size, 4, rgba.data(), size * 4);
        pictures[name] = std::move(png);
    }
    return pictures;
}

} // namespace adsserver
