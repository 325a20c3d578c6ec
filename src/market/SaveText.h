#pragma once
#include "market/IItemStorageable.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace Market {

// Text forms of the save file's leaves. Every leaf is written as a string; reading also takes a
// JSON number or boolean, so a file edited by hand still loads.
class SaveText {
public:
    // Shortest plain decimal that reads back as the same number ("1", "2.5", "400000"), no exponent.
    static std::string Number(double value);
    static std::string Bool(bool value) { return value ? "True" : "False"; }
    // Local date and time as "MM/dd/yyyy HH:mm:ss".
    static std::string Date(std::chrono::system_clock::time_point when);

    // A number read from a leaf: a decimal text (surrounding blanks allowed) or a JSON number.
    // Missing, non-numeric or non-finite reads 0.
    static double ToNumber(const JsonNode* leaf);
    // Whether ToNumber / ToBool read the leaf's own value (rather than 0 / false for a bad one).
    static bool IsNumber(const JsonNode* leaf);
    static bool IsBool(const JsonNode* leaf);
    // As ToFloat, cut toward zero; 0 when outside the int range.
    static int ToInt(const JsonNode* leaf);
    // "True"/"False" in any letter case or a JSON boolean; anything else reads false.
    static bool ToBool(const JsonNode* leaf);
    // Empty when the text is not a date of the form Date writes, or one the clock cannot hold.
    [[nodiscard]] static std::optional<std::chrono::system_clock::time_point> ParseDate(std::string_view text);

    // `object[key]` when `object` is a JSON object holding it; null otherwise.
    static const JsonNode* Member(const JsonNode* object, const std::string& key);
};

} // namespace Market
