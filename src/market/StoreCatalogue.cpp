/*
 * Turns the catalogue JSON into currencies, items, upgrades and cars, or into one error text that
 * names the spot at fault. Load reads the file and hands its text to Parse, which calls Build.
 * Build fetches fields through small typed readers that throw at the first fault, so a half-filled
 * catalogue never gets out. When reading or parsing fails, Load logs the reason and returns a
 * built-in catalogue, so its caller receives one either way.
 */
#include "market/StoreCatalogue.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/DataPaths.h"
#include "market/TicketPack.h"

#include <limits>
#include <set>
#include <stdexcept>

namespace Market {

namespace {

using Json = nlohmann::ordered_json;

// Thrown inside the parser only; Parse turns it into its error text.
struct CatalogueError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Being marked noreturn lets callers use a value right after their check, and lets UpgradeType end
// without a return. The first argument names the place, such as "cars[2]".
[[noreturn]] void Fault(const std::string& where, const std::string& what) {
    throw CatalogueError(where + ": " + what);
}

// The reference points into the parsed document, so it is valid only while the root held by Parse
// lives.
const Json& Required(const Json& object, const char* key, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end()) Fault(where, std::string("\"") + key + "\" is missing");
    return *it;
}

std::string Text(const Json& object, const char* key, const std::string& where, bool required) {
    auto it = object.find(key);
    // An optional text that is missing reads as empty, but one of the wrong type is a fault even
    // when it is optional.
    if (it == object.end()) {
        if (required) Fault(where, std::string("\"") + key + "\" is missing");
        return {};
    }
    if (!it->is_string()) Fault(where, std::string("\"") + key + "\" must be a text");
    return it->get<std::string>();
}

double Number(const Json& object, const char* key, const std::string& where, double fallback) {
    auto it = object.find(key);
    // The fallback stands in for a missing member only. A number written as text, such as "5", is
    // a fault and is not replaced silently.
    if (it == object.end()) return fallback;
    if (!it->is_number()) Fault(where, std::string("\"") + key + "\" must be a number");
    double v = it->get<double>();
    if (v < 0) Fault(where, std::string("\"") + key + "\" must not be negative");
    return v;
}

int WholeNumber(const Json& value, const std::string& where, const std::string& what) {
    // The type is tested before the value is fetched. A price of 3.0 is refused, because the JSON
    // library keeps it as a floating-point number; 0 and 2147483647 are the outermost values
    // accepted.
    if (!value.is_number_integer() || value.get<long long>() < 0 ||
        value.get<long long>() > std::numeric_limits<int>::max())
        Fault(where, what + " must be a whole number of 0 or more");
    return static_cast<int>(value.get<long long>());
}

bool Flag(const Json& object, const char* key, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end()) return false;
    if (!it->is_boolean()) Fault(where, std::string("\"") + key + "\" must be true or false");
    return it->get<bool>();
}

const Json& List(const Json& root, const char* key, bool required) {
    // Static because the function returns a reference: a local array would be gone by the time the
    // caller loops over it.
    static const Json empty = Json::array();
    auto it = root.find(key);
    if (it == root.end()) {
        if (required) Fault(key, "is missing");
        return empty;
    }
    if (!it->is_array()) Fault(key, "must be a list");
    return *it;
}

const Json& Entry(const Json& list, size_t i, const char* listName, std::string& where) {
    where = std::string(listName) + "[" + std::to_string(i) + "]";
    // The caller's place text is already set at this point, so this fault and the later ones for
    // the fields of the same entry all name its index.
    if (!list[i].is_object()) Fault(where, "must be an object");
    return list[i];
}

ePlayerCarType CarType(const Json& object, const std::string& where) {
    int car = WholeNumber(Required(object, "car", where), where, "\"car\"");
    // Checked before the cast, so that no value outside the enum gets through. MaxCars is the
    // number of cars and not a car itself, hence the >=; WholeNumber has already refused negative
    // values.
    if (car >= static_cast<int>(ePlayerCarType::MaxCars)) Fault(where, "\"car\" must be 0 to 7");
    return static_cast<ePlayerCarType>(car);
}

eUpgradeType UpgradeType(const Json& object, const std::string& where) {
    // The comparison is exact, so "engine" in lower case is a fault.
    std::string name = Text(object, "type", where, true);
    if (name == "Engine") return eUpgradeType::Engine;
    if (name == "Handling") return eUpgradeType::Handling;
    if (name == "Brake") return eUpgradeType::Brake;
    Fault(where, "\"type\" must be \"Engine\", \"Handling\" or \"Brake\", not \"" + name + "\"");
}

StoreCatalogue Build(const Json& root) {
    if (!root.is_object()) Fault("catalogue", "must be a JSON object");
    StoreCatalogue c;
    // When the member is absent, the value StoreCatalogue starts with stays. An empty file name is
    // refused below, because joined to the files folder it would name no file.
    if (root.contains("saveFile")) c.saveFile = Text(root, "saveFile", "catalogue", true);
    if (root.contains("key")) c.key = Text(root, "key", "catalogue", true);
    if (c.saveFile.empty()) Fault("catalogue", "\"saveFile\" must not be empty");

    // One set serves currencies, items, upgrades and cars alike. Store::Give looks for a ticket
    // before a currency, so a shared id would make the currency unreachable by id.
    std::set<std::string> ids;
    auto claim = [&ids](const std::string& id, const std::string& where) {
        if (id.empty()) Fault(where, "\"id\" must not be empty");
        if (!ids.insert(id).second) Fault(where, "the id \"" + id + "\" is used twice");
    };
    std::string where;

    const Json& currencies = List(root, "currencies", true);
    for (size_t i = 0; i < currencies.size(); ++i) {
        const Json& e = Entry(currencies, i, "currencies", where);
        std::string id = Text(e, "id", where, true);
        claim(id, where);
        c.currencies.emplace_back(id, Text(e, "name", where, false), static_cast<double>(Number(e, "stock", where, 0)));
    }
    // Store::Coins reads the first currency while purchases look up "coin" by id; this rule makes
    // both refer to the same wallet.
    if (c.currencies.empty() || c.currencies.front().Id() != "coin")
        Fault("currencies", "the first currency must be \"coin\"");

    const Json& items = List(root, "items", false);
    for (size_t i = 0; i < items.size(); ++i) {
        const Json& e = Entry(items, i, "items", where);
        std::string id = Text(e, "id", where, true);
        claim(id, where);
        std::string name = Text(e, "name", where, false);
        std::string description = Text(e, "description", where, false);
        auto quantity = static_cast<double>(Number(e, "quantity", where, 0));
        std::unique_ptr<Ticket> ticket;
        // The presence of the list decides the type, not its length: an empty "contents" still
        // makes a TicketPack.
        if (e.contains("contents")) {
            const Json& contents = e["contents"];
            if (!contents.is_array()) Fault(where, "\"contents\" must be a list");
            std::vector<PackItem> packItems;
            for (size_t k = 0; k < contents.size(); ++k) {
                std::string inner = where + ".contents[" + std::to_string(k) + "]";
                if (!contents[k].is_object()) Fault(inner, "must be an object");
                packItems.push_back({Text(contents[k], "item", inner, true),
                                     static_cast<double>(Number(contents[k], "quantity", inner, 0))});
            }
            ticket = std::make_unique<TicketPack>(id, name, description, quantity, std::move(packItems));
        } else {
            ticket = std::make_unique<Ticket>(id, name, description, quantity);
        }
        ticket->SetEquipped(Flag(e, "equipped", where));
        c.items.push_back(std::move(ticket));
    }

    constexpr int carCount = static_cast<int>(ePlayerCarType::MaxCars);
    const Json& upgrades = List(root, "upgrades", true);
    for (size_t i = 0; i < upgrades.size(); ++i) {
        const Json& e = Entry(upgrades, i, "upgrades", where);
        ePlayerCarType car = CarType(e, where);
        eUpgradeType type = UpgradeType(e, where);
        const Json& prices = Required(e, "prices", where);
        // MaxLevel is the minimum, one price for each step up from level 0. A longer list is
        // accepted and passed on whole.
        if (!prices.is_array() || prices.size() < static_cast<size_t>(TicketCarUpgrade::MaxLevel))
            Fault(where, "\"prices\" must list at least 3 prices");
        std::vector<int> list;
        for (const Json& p : prices) list.push_back(WholeNumber(p, where, "every price"));
        int level = 0;
        if (e.contains("level")) level = WholeNumber(e["level"], where, "\"level\"");
        // The top level itself is allowed, so an upgrade may start at 3 with nothing left to buy,
        // while 4 is a fault.
        if (level > TicketCarUpgrade::MaxLevel) Fault(where, "\"level\" must be 0 to 3");
        TicketCarUpgrade ticket(car, type, level, std::move(list), Text(e, "name", where, false),
                                Text(e, "description", where, false));
        // Upgrades carry no id in the file; the ticket supplies it, so it can be claimed only
        // after construction. Two entries for the same car and type collide here.
        claim(ticket.Id(), where);
        ticket.SetQuantity(static_cast<double>(Number(e, "quantity", where, 0)));
        ticket.SetEquipped(Flag(e, "equipped", where));
        c.upgrades.push_back(std::move(ticket));
    }

    const Json& cars = List(root, "cars", true);
    for (size_t i = 0; i < cars.size(); ++i) {
        const Json& e = Entry(cars, i, "cars", where);
        ePlayerCarType car = CarType(e, where);
        // Unlike the quantity, the price has no default: leaving it out is a fault, so a car
        // cannot become free by omission. A written 0 is accepted.
        int price = WholeNumber(Required(e, "price", where), where, "\"price\"");
        TicketCar ticket(car, price, Text(e, "name", where, false), Text(e, "description", where, false));
        claim(ticket.Id(), where);
        ticket.SetQuantity(static_cast<double>(Number(e, "quantity", where, 0)));
        ticket.SetEquipped(Flag(e, "equipped", where));
        c.cars.push_back(std::move(ticket));
    }

    // The checks above reject wrong entries; this one finds absent ones. Each car number needs its
    // own id and three upgrade ids, so with eight cars that makes 8 and 24. Lookups by car or
    // upgrade type can then count on finding a ticket.
    for (int n = 0; n < carCount; ++n) {
        auto car = static_cast<ePlayerCarType>(n);
        if (!ids.count(TicketCar::IdFor(car))) Fault("cars", "car " + std::to_string(n) + " is missing");
        for (eUpgradeType t : {eUpgradeType::Engine, eUpgradeType::Handling, eUpgradeType::Brake})
            if (!ids.count(TicketCarUpgrade::IdFor(car, t)))
                Fault("upgrades", "the upgrade " + TicketCarUpgrade::IdFor(car, t) + " is missing");
    }
    return c;
}

const char* CarName(int n) {
    static const char* names[] = {"Pontiac", "Shelby", "Mercedes", "McLaren", "Bugatti", "Camaro", "Trans Am", "Aston"};
    // No range check here: n must be 0 to 7. Raising MaxCars without adding a name would make
    // Fallback read past the end of the array.
    return names[n];
}

} // namespace

std::filesystem::path StoreCatalogue::DefaultPath() { return engine::DataPaths::GameFile("store.json"); }

std::optional<StoreCatalogue> StoreCatalogue::Parse(std::string_view text, std::string& error) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // and is handled before the try block.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    // Both kinds of exception end as error text: the parser's own faults and those the JSON
    // library throws while values are read. The caller's error string is left alone on success.
    try {
        return Build(root);
    } catch (const CatalogueError& e) {
        error = e.what();
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
    }
    return std::nullopt;
}

StoreCatalogue StoreCatalogue::Load(const std::filesystem::path& file) {
    std::optional<std::string> text = engine::AtomicFile::Read(file);
    // This text survives only when the file could not be read; a failing Parse replaces it with
    // its own reason.
    std::string error = "the file is missing or cannot be read";
    if (text) {
        if (auto catalogue = Parse(*text, error)) return std::move(*catalogue);
    }
    engine::Log::Error("Store: catalogue " + file.string() + " is unusable (" + error +
                       "); running on the built-in minimal catalogue, nothing can be bought");
    return Fallback();
}

StoreCatalogue StoreCatalogue::Fallback() {
    // The price 2147483647 keeps purchases out of reach of a wallet that starts at 0.
    constexpr int unreachable = std::numeric_limits<int>::max();
    StoreCatalogue c;
    c.fallback = true;
    // The coin comes first here as well, because this catalogue does not pass through Build and
    // must keep the same rules by itself. The file name and key stay as StoreCatalogue sets them.
    c.currencies.emplace_back("coin", "Coins", 0.f);
    for (int n = 0; n < static_cast<int>(ePlayerCarType::MaxCars); ++n) {
        auto car = static_cast<ePlayerCarType>(n);
        for (auto [type, name] :
             {std::pair{eUpgradeType::Engine, "Engine"}, std::pair{eUpgradeType::Handling, "Handling"},
              std::pair{eUpgradeType::Brake, "Brakes"}}) {
            // Three prices, as many as Build demands of a catalogue file, so level lookups find
            // the same shape of list.
            TicketCarUpgrade upgrade(car, type, 0, {unreachable, unreachable, unreachable}, name);
            upgrade.SetQuantity(0);
            c.upgrades.push_back(std::move(upgrade));
        }
    }
    for (int n = 0; n < static_cast<int>(ePlayerCarType::MaxCars); ++n) {
        // Car 0 costs nothing and starts with a quantity of 1, so the player owns one car even
        // without a catalogue file; the others start at 0.
        TicketCar ticket(static_cast<ePlayerCarType>(n), n == 0 ? 0 : unreachable, CarName(n));
        ticket.SetQuantity(n == 0 ? 1.f : 0.f);
        c.cars.push_back(std::move(ticket));
    }
    return c;
}

} // namespace Market
