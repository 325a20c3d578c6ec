/*
 * Holds the player's currencies and tickets in one store that survives scene changes, and mirrors
 * them in a JSON save file. Awake takes over the catalogue and builds the ticket list, then Read
 * lays the saved values over the catalogue's. Purchases run through Buy, which attaches a listener
 * that saves on success. Read and Save do nothing until Initialize has set m_initialized.
 */
#include "market/Store.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "market/ITransaction.h"
#include "market/SaveText.h"
#include "market/TransactionCar.h"
#include "market/TransactionUpgrade.h"
#include "platform/JavaActivity.h"

#include <cmath>
#include <system_error>

namespace Market {

namespace fs = std::filesystem;

Store::Store() : Store(StoreCatalogue::DefaultPath()) {}

// The path is only kept here; the catalogue is loaded in Awake.
Store::Store(fs::path cataloguePath) : cataloguePath_(std::move(cataloguePath)) {}

Store::Store(StoreCatalogue catalogue) : catalogue_(std::move(catalogue)) {}

Store::~Store() = default;

Store* Store::Instance() { return s_instance.get(); }

void Store::Awake() {
    // A second store leaves before Adopt and Initialize, so it neither reads the save file nor
    // replaces the first store as the instance.
    if (Store* existing = s_instance.get(); existing && existing != this) {
        engine::Log::Warning("Store: a second store was created; it is destroyed and the first one kept");
        engine::Destroy(&gameObject());
        return;
    }
    s_instance = this;
    engine::DontDestroyOnLoad(&gameObject());
    // A catalogue given to the constructor wins over the path. Adopt has to come before
    // Initialize, which takes the addresses of the adopted elements.
    Adopt(catalogue_ ? std::move(*catalogue_) : StoreCatalogue::Load(cataloguePath_));
    catalogue_.reset();
    Initialize();
}

void Store::OnDestroy() {
    if (m_initialized) Save();
}

void Store::Adopt(StoreCatalogue&& catalogue) {
    m_filePath = std::move(catalogue.saveFile);
    m_key = std::move(catalogue.key);
    m_currencies = std::move(catalogue.currencies);
    m_items = std::move(catalogue.items);
    m_upgrades = std::move(catalogue.upgrades);
    m_cars = std::move(catalogue.cars);
    fallbackCatalogue_ = catalogue.fallback;
}

void Store::Initialize() {
    // The arrays are never resized after this, so the pointers stay valid for the store's life.
    m_tickets.clear();
    // Items are held by pointer, while upgrades and cars lie directly in their arrays, so their
    // tickets point into those arrays. The order matters for equal ids: FindTicket returns the
    // first match, items before upgrades before cars.
    for (auto& item : m_items) m_tickets.push_back(item.get());
    for (auto& upgrade : m_upgrades) m_tickets.push_back(&upgrade);
    for (auto& car : m_cars) m_tickets.push_back(&car);
    // This is the reward date unless Read finds a readable one in the save file.
    m_rewardDate = std::chrono::system_clock::now();
    // Must be set before Read, which otherwise returns at once.
    m_initialized = true;
    Read();
}

// ---- lookups ----

Currency* Store::FindCoin() { return FindCurrency("coin"); }

Currency* Store::FindCurrency(std::string_view id) {
    for (auto& c : m_currencies)
        if (c.Id() == id) return &c;
    return nullptr;
}

Ticket* Store::FindTicket(std::string_view id) {
    for (Ticket* t : m_tickets)
        if (t->Id() == id) return t;
    return nullptr;
}

TicketCar* Store::FindCarTicket(ePlayerCarType carType) {
    // The list mixes ticket kinds, so the cast picks out the cars; the first one of the type wins.
    for (Ticket* t : m_tickets)
        if (auto* car = dynamic_cast<TicketCar*>(t); car && car->carType() == carType) return car;
    return nullptr;
}

TicketCarUpgrade* Store::FindUpgradeTicket(ePlayerCarType car, eUpgradeType upgradeType) {
    for (Ticket* t : m_tickets)
        if (auto* u = dynamic_cast<TicketCarUpgrade*>(t); u && u->upgradeType() == upgradeType && u->carType() == car)
            return u;
    return nullptr;
}

int Store::getUpgradesQuantity() const {
    int sum = 0;
    // Each quantity is cut before adding: 1.5 and 1.5 give 2, not 3.
    for (const auto& u : m_upgrades) sum += static_cast<int>(std::trunc(u.Quantity()));
    return sum;
}

// Takes the first currency, whatever its id, while FindCoin searches for "coin". The two agree
// when the coin is listed first. SetCoins follows the same rule.
float Store::Coins() const { return m_currencies.empty() ? 0.f : m_currencies.front().Stock(); }

void Store::SetCoins(float coins) {
    if (!m_currencies.empty()) m_currencies.front().SetStock(coins);
}

// ---- primitives ----

bool Store::Give(Currency* currency, float quantity) {
    // A quantity of 0 succeeds for a currency but is refused for a ticket.
    if (!currency) return false;
    currency->SetStock(currency->Stock() + quantity);
    return true;
}

bool Store::Give(Ticket* ticket, float quantity) {
    if (!ticket || quantity == 0) return false;
    ticket->SetQuantity(ticket->Quantity() + quantity);
    return true;
}

bool Store::Give(std::string_view id, float quantity) {
    // Tickets are searched first, so a ticket hides a currency with the same id.
    if (Ticket* t = FindTicket(id)) return Give(t, quantity);
    if (Currency* c = FindCurrency(id)) return Give(c, quantity);
    return false;
}

bool Store::Take(Ticket* ticket, float quantity) {
    // Taking the exact quantity held is allowed: 3 from 3 leaves 0. Too large a request changes
    // nothing; there is no partial take.
    if (!ticket || quantity == 0 || quantity > ticket->Quantity()) return false;
    ticket->SetQuantity(ticket->Quantity() - quantity);
    return true;
}

bool Store::Take(Currency* currency, float quantity) {
    // Unlike with tickets, taking 0 succeeds, so a price of 0 can be paid from an empty stock.
    if (!currency || quantity > currency->Stock()) return false;
    currency->SetStock(currency->Stock() - quantity);
    return true;
}

bool Store::Enough(const Currency* currency, float quantity) const { return currency && quantity <= currency->Stock(); }

bool Store::Equip(Ticket* ticket) {
    // The ticket has to be owned. Other tickets are not touched, so a caller that wants one
    // equipped at a time must unequip the old one.
    if (!ticket || ticket->Quantity() <= 0) return false;
    ticket->SetEquipped(true);
    return true;
}

bool Store::Unequip(Ticket* ticket) {
    if (!ticket || !ticket->Equipped()) return false;
    ticket->SetEquipped(false);
    return true;
}

// The flag alone is not enough: a flagged ticket with quantity 0 counts as not equipped.
bool Store::IsEquipped(const Ticket* ticket) const { return ticket && ticket->Quantity() > 0 && ticket->Equipped(); }

// ---- purchases ----

bool Store::Buy(ITransaction* transaction) {
    if (!transaction) return false;
    // The listeners stay on the transaction after Buy returns, and it may outlive the store. They
    // therefore test a Ref, where a captured raw pointer would dangle.
    engine::Ref<Store> self(this);
    transaction->Success += [self](ITransaction& t) {
        if (self) self->TransactionCompleted(t);
    };
    transaction->Fail += [self](ITransaction& t) {
        if (self) self->TransactionRejected(t);
    };
    // The outcome is dropped on purpose of the return value: true means the transaction was run,
    // not that it went through. Callers learn the outcome from Success and Fail.
    transaction->Excecute();
    return true;
}

void Store::TransactionCompleted(ITransaction&) { Save(); }

void Store::TransactionRejected(ITransaction&) {}

bool Store::buyCar(TicketCar* carTicket) {
    TransactionCar transaction(carTicket, FindCoin());
    bool bought = false;
    // Added before Buy, because Excecute fires the event inside that call. Capturing the local by
    // reference works since the transaction ends with this function.
    transaction.Success += [&bought](ITransaction&) { bought = true; };
    Buy(&transaction);
    Save();
    return bought;
}

bool Store::buyCarUpgrade(TicketCarUpgrade* upgradeTicket) {
    // At the top level no transaction is made, so no event fires and nothing is saved. A null
    // ticket passes this test and is left to the transaction.
    if (upgradeTicket && !upgradeTicket->HasNextLevel()) {
        engine::Log::Error("Store: the upgrade " + upgradeTicket->Id() + " is at level " +
                           std::to_string(upgradeTicket->upgradeLevel()) + " and has no next level to buy");
        return false;
    }
    TransactionUpgrade transaction(upgradeTicket, FindCoin());
    bool bought = false;
    transaction.Success += [&bought](ITransaction&) { bought = true; };
    Buy(&transaction);
    // The level rises after the events, so the save made on Success still holds the old level.
    Save();
    return bought;
}

// ---- persistence ----

std::optional<fs::path> Store::SaveFileLocation() const {
    platform::JavaActivity* activity = platform::JavaActivity::currentActivity();
    if (!activity) return std::nullopt;
    std::optional<platform::JavaFile> dir = activity->getFilesDir();
    if (!dir) return std::nullopt;
    return fs::path(dir->getAbsolutePath()) / m_filePath;
}

std::string Store::SerializeState() const {
    JsonNode root = JsonNode::object();
    // Read ignores a file whose key differs from the catalogue's, so changing the key in the
    // catalogue drops the progress saved under the old one.
    root["Key"] = m_key;
    root["Reward Date"] = SaveText::Date(m_rewardDate);
    JsonNode currencies = JsonNode::object();
    for (const auto& c : m_currencies) currencies[c.Id()] = c.Node();
    root["Currencies"] = std::move(currencies);
    JsonNode tickets = JsonNode::object();
    // Ids are the member names, so they must be unique among tickets: with a repeated id the later
    // ticket overwrites the earlier one's node, and both load from it.
    for (const Ticket* t : m_tickets) tickets[t->Id()] = t->Node();
    root["Tickets"] = std::move(tickets);
    // Catalogue texts are ours, but a stray byte must not stop a save.
    return root.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool Store::Save() {
    if (!m_initialized) return false;
    std::optional<fs::path> file = SaveFileLocation();
    if (!file) {
        engine::Log::Error("Store: no files folder from the Java side; the save is abandoned");
        return false;
    }
    // The damaged file is still in place and may be the last copy of the player's progress, so it
    // is not overwritten.
    if (keepOffFile_) {
        engine::Log::Error("Store: not saving over " + file->string() +
                           ", which is damaged and could not be moved aside; move it away to save again");
        return false;
    }
    return engine::AtomicFile::Write(*file, SerializeState());
}

void Store::SetAside(const fs::path& file, const std::string& reason) {
    fs::path aside = engine::AtomicFile::MoveAside(file, reason);
    if (aside.empty()) {
        keepOffFile_ = true;
        engine::Log::Error("Store: the save file " + file.string() + " " + reason +
                           " and could not be moved aside; the store runs on the catalogue and will not save over it");
        return;
    }
    // The path is free now, so the next Save writes a new file there.
    engine::Log::Error("Store: the save file " + file.string() + " " + reason + "; kept as " + aside.string() +
                       ", the store runs on the catalogue");
}

void Store::Read() {
    if (!m_initialized) return;
    std::optional<fs::path> file = SaveFileLocation();
    if (!file) {
        engine::Log::Error("Store: no files folder from the Java side; the save file is not read");
        return;
    }
    std::error_code ec;
    bool exists = fs::exists(*file, ec);
    // Absence without an error is the normal first start. If the check itself failed, the file may
    // well exist, so that case goes on and is handled as unreadable.
    if (!exists && !ec) return; // first start: the catalogue values stay

    std::optional<std::string> text = ec ? std::nullopt : engine::AtomicFile::Read(*file);
    if (!text) {
        SetAside(*file, "cannot be read");
        return;
    }
    // With exceptions switched off, a syntax error comes back as a discarded value, tested next.
    JsonNode root = JsonNode::parse(*text, nullptr, false);
    if (root.is_discarded()) {
        SetAside(*file, "is not valid JSON");
        return;
    }
    if (!root.is_object()) {
        SetAside(*file, "is not a JSON object");
        return;
    }

    const JsonNode* key = SaveText::Member(&root, "Key");
    if (!key || !key->is_string() || key->get_ref<const std::string&>() != m_key) {
        engine::Log::Warning("Store: the save file " + file->string() +
                             " has another key and is ignored; the next save replaces it");
        return;
    }

    // An unreadable date costs only the date; the currencies and tickets below are still loaded.
    if (const JsonNode* date = SaveText::Member(&root, "Reward Date")) {
        std::optional<std::chrono::system_clock::time_point> when;
        if (date->is_string()) when = SaveText::ParseDate(date->get_ref<const std::string&>());
        if (when)
            m_rewardDate = *when;
        else
            engine::Log::Warning("Store: the reward date in " + file->string() + " cannot be read; using now");
    }

    // The loops walk the catalogue, not the file. An entry new to the catalogue finds no node and
    // keeps its catalogue values; a saved id the catalogue no longer has is skipped and is gone
    // after the next save.
    if (const JsonNode* currencies = SaveText::Member(&root, "Currencies"))
        for (auto& c : m_currencies) c.Parse(SaveText::Member(currencies, c.Id()));

    if (const JsonNode* tickets = SaveText::Member(&root, "Tickets"))
        for (Ticket* t : m_tickets) t->Parse(SaveText::Member(tickets, t->Id()));
}

void Store::resetStore() {
    // Upgrades need this loop for their level. The loop over all tickets further down sets the
    // quantities again and is the one that reaches the items.
    for (auto& u : m_upgrades) {
        u.setUpgradeLevel(0);
        u.SetQuantity(0);
    }
    for (auto& c : m_cars) c.SetQuantity(0);
    for (Ticket* t : m_tickets) t->SetQuantity(0);
    // Only the coin is emptied; other currencies and the reward date keep their values.
    if (Currency* coin = FindCoin()) coin->SetStock(0);
    // Without this save, the old quantities would come back if the store ended before another one.
    Save();
}

} // namespace Market
