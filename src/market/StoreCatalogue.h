#pragma once
#include "market/Currency.h"
#include "market/Ticket.h"
#include "market/TicketCar.h"
#include "market/TicketCarUpgrade.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Market {

// What exists in the store, what it costs and what the player starts with, plus the save file's
// name and acceptance key. Loaded from data/store.json:
//   { "saveFile": text, "key": text,
//     "currencies": [ {"id", "name", "stock"} ]              first entry must be "coin"
//     "items":      [ {"id", "name", "description", "quantity", "equipped",
//                      "contents": [ {"item", "quantity"} ]} ] "contents" makes it a pack
//     "cars":       [ {"car", "name", "description", "price", "quantity", "equipped"} ]
//     "upgrades":   [ {"car", "type": "Engine"|"Handling"|"Brake", "name", "description",
//                      "prices": [3 or more], "quantity", "level", "equipped"} ] }
// Every car type needs its car and its three upgrade tracks; ids are unique.
class StoreCatalogue {
public:
    static constexpr const char* DefaultSaveFile = "store.sav";
    static constexpr const char* DefaultKey = "TRNW-STORE-1";

    // data/store.json of the source tree.
    static std::filesystem::path DefaultPath();
    // The catalogue in `file`; the fallback (with an error line naming the file and the fault) when
    // the file is missing, unreadable or not a complete catalogue.
    static StoreCatalogue Load(const std::filesystem::path& file);
    // Empty (and `error` set) when `text` is not a complete catalogue.
    [[nodiscard]] static std::optional<StoreCatalogue> Parse(std::string_view text, std::string& error);
    // The minimal store the game can run on: coins at 0, car 0 owned, every other car and every
    // upgrade present but priced out of reach, so nothing can be bought on broken data.
    static StoreCatalogue Fallback();

    std::string saveFile = DefaultSaveFile;
    std::string key = DefaultKey;
    std::vector<Currency> currencies;
    std::vector<std::unique_ptr<Ticket>> items;
    std::vector<TicketCarUpgrade> upgrades;
    std::vector<TicketCar> cars;
    bool fallback = false;
};

} // namespace Market
