/*
 * Keeps the player's currencies and tickets in memory, changes them through small checked
 * operations and mirrors them to a JSON save file. Awake settles which store lives, takes over a
 * catalogue and calls Initialize, which builds the pointer list the lookups walk and then reads
 * the save over the catalogue values. Purchases run a transaction that reports back through its
 * events, and saving waits until the outermost one has ended. Save and Read share one StateFile,
 * and both return at once until Initialize has marked the store ready.
 */
#include "market/Store.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/StateFile.h"
#include "market/ITransaction.h"
#include "market/SaveNotice.h"
#include "market/SaveText.h"
#include "market/TransactionCar.h"
#include "market/TransactionUpgrade.h"
#include "platform/JavaActivity.h"

#include <cmath>
#include <system_error>

namespace Market {

namespace fs = std::filesystem;

Store::Store() : Store(StoreCatalogue::DefaultPath()) {}

// Only remembers the path; the catalogue file itself is read in Awake, so a store that turns out
// to be a duplicate never loads it.
Store::Store(fs::path cataloguePath) : cataloguePath_(std::move(cataloguePath)) {}

// A ready-made catalogue takes precedence in Awake, and cataloguePath_ stays empty and unused.
Store::Store(StoreCatalogue catalogue) : catalogue_(std::move(catalogue)) {}

Store::~Store() = default;

Store* Store::Instance() { return s_instance.get(); }

void Store::Awake() {
    // The duplicate returns before Initialize, so its m_initialized stays false and its OnDestroy
    // skips Save. Otherwise its empty state could be written over the real progress.
    if (Store* existing = s_instance.get(); existing && existing != this) {
        engine::Log::Warning("Store: a second store was created; it is destroyed and the first one kept");
        engine::Destroy(&gameObject());
        return;
    }
    s_instance = this;
    engine::DontDestroyOnLoad(&gameObject());
    Adopt(catalogue_ ? std::move(*catalogue_) : StoreCatalogue::Load(cataloguePath_));
    // A moved-from optional still counts as holding a value, so it is cleared; otherwise it would
    // pass for a usable catalogue later.
    catalogue_.reset();
    Initialize();
}

void Store::OnDestroy() {
    // Set before the save below, because the callback given to that save reads the flag when the
    // outcome arrives.
    m_leaving = true; // no notice while the game closes
    if (m_initialized) Save();
}

// Must run before Initialize, which takes the addresses of the elements moved in here. Replacing
// these vectors later would leave m_tickets pointing at freed tickets.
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
    for (auto& item : m_items) m_tickets.push_back(item.get());
    for (auto& upgrade : m_upgrades) m_tickets.push_back(&upgrade);
    for (auto& car : m_cars) m_tickets.push_back(&car);
    // The default for a first start: Read replaces it only when the save holds a date that parses.
    m_rewardDate = std::chrono::system_clock::now();
    // Has to come before Read, which returns immediately while the flag is false.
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
    // The list mixes plain tickets, packs, upgrades and cars, so the cast picks out the cars and
    // yields null for the rest. The result points into m_cars and stays owned by the store.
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
    // Each quantity is cut before it is added, so two tickets at 1.9 count as 2, where cutting the
    // sum of 3.8 would give 3.
    for (const auto& u : m_upgrades) sum += static_cast<int>(std::trunc(u.Quantity()));
    return sum;
}

// Goes by position while FindCoin goes by id. The two agree for a parsed catalogue because Build
// insists that the first currency is "coin".
double Store::Coins() const { return m_currencies.empty() ? 0.f : m_currencies.front().Stock(); }

void Store::SetCoins(double coins) {
    // Passing the new amount with a change of 0 tests the amount by itself: NaN, infinity or
    // anything above 2^53 is refused and the old stock stays.
    if (!m_currencies.empty() && Exact(coins, 0, m_currencies.front().Id())) m_currencies.front().SetStock(coins);
}

// ---- primitives ----

// Above 2^53 a double no longer holds every whole number: a gift of 1 would be lost without a word.
bool Store::Exact(double current, double change, const std::string& id) {
    // Compared without adding first: the sum itself would already be rounded.
    const bool fits = std::isfinite(current) && std::isfinite(change) &&
                      (change >= 0 ? current <= kMaxExact - change : current >= -kMaxExact - change);
    // Only the limit on the side of the change is tested. At a stock of 2^53 a gift of 1 compares
    // the stock with 2^53 - 1 and is refused, while a change of 0 still fits.
    if (fits) return true;
    engine::Log::Error("Store: " + id + " at " + SaveText::Number(current) + " changed by " + SaveText::Number(change) +
                       " goes beyond what is held exactly; refused and nothing changed");
    return false;
}

bool Store::Give(Currency* currency, double quantity) {
    if (!currency || !Exact(currency->Stock(), quantity, currency->Id())) return false;
    currency->SetStock(currency->Stock() + quantity);
    return true;
}

bool Store::Give(Ticket* ticket, double quantity) {
    if (!ticket || quantity == 0 || !Exact(ticket->Quantity(), quantity, ticket->Id())) return false;
    ticket->SetQuantity(ticket->Quantity() + quantity);
    return true;
}

bool Store::Give(std::string_view id, double quantity) {
    // A matching ticket ends the search. If its Give refuses, for instance because the quantity is
    // 0, a currency is not tried instead.
    if (Ticket* t = FindTicket(id)) return Give(t, quantity);
    if (Currency* c = FindCurrency(id)) return Give(c, quantity);
    return false;
}

bool Store::Take(Ticket* ticket, double quantity) {
    // The comparison comes before the subtraction, so a positive quantity can empty the ticket but
    // not push it below 0: 3 of 3 leaves 0, 4 of 3 changes nothing.
    if (!ticket || quantity == 0 || quantity > ticket->Quantity()) return false;
    ticket->SetQuantity(ticket->Quantity() - quantity);
    return true;
}

bool Store::Take(Currency* currency, double quantity) {
    // Unlike the ticket form, a quantity of 0 succeeds here and leaves the stock as it was.
    if (!currency || quantity > currency->Stock()) return false;
    currency->SetStock(currency->Stock() - quantity);
    return true;
}

bool Store::Enough(const Currency* currency, double quantity) const {
    // The same comparison as Take on a currency, so a yes here means Take will succeed as long as
    // the stock has not changed in between.
    return currency && quantity <= currency->Stock();
}

bool Store::Equip(Ticket* ticket) {
    // Owning the ticket is a precondition. Flags of other tickets are not cleared here, so a
    // caller that wants a single equipped ticket has to call Unequip on the previous one.
    if (!ticket || ticket->Quantity() <= 0) return false;
    ticket->SetEquipped(true);
    return true;
}

bool Store::Unequip(Ticket* ticket) {
    if (!ticket || !ticket->Equipped()) return false;
    ticket->SetEquipped(false);
    return true;
}

// The quantity is tested again because the flag can outlast ownership: resetStore brings
// quantities to 0 and leaves the flags set.
bool Store::IsEquipped(const Ticket* ticket) const { return ticket && ticket->Quantity() > 0 && ticket->Equipped(); }

// ---- purchases ----

bool Store::Buy(ITransaction* transaction) {
    if (!transaction) return false;
    // The handlers capture this Ref and test it before use, so an event that fires after the store
    // has gone does nothing.
    engine::Ref<Store> self(this);
    transaction->Success += [self](ITransaction& t) {
        if (self) self->TransactionCompleted(t);
    };
    transaction->Fail += [self](ITransaction& t) {
        if (self) self->TransactionRejected(t);
    };
    // One save when the whole purchase is done: a save from inside it (an upgrade's Success fires
    // before its level rises, a composite's parts one by one) would put a half purchase on disk.
    ++m_purchasing;
    transaction->Excecute();
    // Counting instead of a plain flag handles a Buy started from within another. The inner one
    // raises the count to 2 and leaves it at 1, so it does not save; the outer one reaches 0 and
    // writes once for both.
    if (--m_purchasing == 0 && m_saveAfterPurchase) {
        m_saveAfterPurchase = false;
        Save();
    }
    return true;
}

void Store::TransactionCompleted(ITransaction&) {
    // A Success that arrives after Excecute has returned finds the count at 0 and saves straight
    // away, since no Buy is left to do it.
    if (m_purchasing > 0)
        m_saveAfterPurchase = true;
    else
        Save();
}

// A failure leaves m_saveAfterPurchase untouched, so a purchase that only fails leads to no save.
void Store::TransactionRejected(ITransaction&) {}

bool Store::buyCar(TicketCar* carTicket) {
    TransactionCar transaction(carTicket, FindCoin());
    bool bought = false;
    // Added before Buy so that the event is not missed. Capturing the local by reference works
    // because the transaction is a local too and cannot outlive this call. Buy's own result is
    // ignored, as it does not tell whether the car was bought.
    transaction.Success += [&bought](ITransaction&) { bought = true; };
    Buy(&transaction);
    return bought;
}

bool Store::buyCarUpgrade(TicketCarUpgrade* upgradeTicket) {
    // The null test guards the level check only; without a ticket the call goes on to the
    // transaction.
    if (upgradeTicket && !upgradeTicket->HasNextLevel()) {
        engine::Log::Error("Store: the upgrade " + upgradeTicket->Id() + " is at level " +
                           std::to_string(upgradeTicket->upgradeLevel()) + " and has no next level to buy");
        return false;
    }
    TransactionUpgrade transaction(upgradeTicket, FindCoin());
    bool bought = false;
    transaction.Success += [&bought](ITransaction&) { bought = true; };
    // The level rises inside the purchase, so its one save holds the coins taken and the new level.
    Buy(&transaction);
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
    // Read compares this before anything else and merges nothing when it differs, so changing the
    // catalogue's key cuts players off from their earlier saves.
    root["Key"] = m_key;
    root["Reward Date"] = SaveText::Date(m_rewardDate);
    JsonNode currencies = JsonNode::object();
    for (const auto& c : m_currencies) currencies[c.Id()] = c.Node();
    root["Currencies"] = std::move(currencies);
    JsonNode tickets = JsonNode::object();
    // All kinds of tickets share one object keyed by id, and assignment overwrites. Two tickets
    // with the same id would leave only the later one on disk, which is why Build refuses repeated
    // ids.
    for (const Ticket* t : m_tickets) tickets[t->Id()] = t->Node();
    root["Tickets"] = std::move(tickets);
    // Catalogue texts are ours, but a stray byte must not stop a save.
    return root.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

engine::StateFile* Store::SaveFile() {
    std::optional<fs::path> file = SaveFileLocation();
    if (!file) return nullptr;
    // The folder is asked for on each call, but the StateFile is kept while the path stays the
    // same, so Read and later saves work on one object. The store owns it; callers must not keep
    // the pointer past a change of path.
    if (!m_saveFile || m_saveFile->path() != *file)
        m_saveFile = std::make_unique<engine::StateFile>(*file, "Store", kSaveFileLimit);
    return m_saveFile.get();
}

bool Store::Save() {
    // The file name, key and tickets arrive with Adopt and Initialize, so before that there is no
    // state worth writing.
    if (!m_initialized) return false;
    engine::StateFile* file = SaveFile();
    if (!file) {
        engine::Log::Error("Store: no files folder from the Java side; the save is abandoned");
        return false;
    }
    // The log has the reason; the player is told without stopping the game, and the next save
    // (every purchase and race end writes the whole state) tries again. The outcome may come frames
    // later, from the writer thread: by then the store may be closing.
    return file->Save(SerializeState(), [self = engine::Ref<Store>(this)](bool saved) {
        // Resolved when the outcome arrives rather than when the save starts, so a store destroyed
        // in the meantime shows up as null.
        Store* store = self.get();
        if (!saved && store && !store->m_leaving)
            SaveNotice::Show("Your progress could not be saved. The game will try again.");
    });
}

namespace {

bool WholeNumber(const JsonNode* leaf) {
    // ToNumber reads a bad leaf as 0, which would pass for a whole number, so this test must come
    // first. After it, 2 passes, while 2.5 and 2147483648 are reported.
    if (!SaveText::IsNumber(leaf)) return false;
    double v = SaveText::ToNumber(leaf);
    return v == std::trunc(v) && v >= -2147483648.0 && v <= 2147483647.0;
}

// Everything of the file that Read will not carry into the next save, one line each.
void CheckSaveFile(const JsonNode& root, const std::vector<Currency>& currencies, const std::vector<Ticket*>& tickets,
                   engine::StateFile& file) {
    auto checkMembers = [&](const char* section, auto known, auto checkOne) {
        const JsonNode* node = SaveText::Member(&root, section);
        if (!node) return;
        if (!node->is_object()) return file.Problem(std::string("\"") + section + "\" is not an object; read as empty");
        for (auto it = node->begin(); it != node->end(); ++it) {
            const std::string where = std::string(section) + " \"" + it.key() + "\"";
            // Unknown ids are sorted out first, so checkOne only receives ids that the catalogue
            // has and values that are objects.
            if (!known(it.key()))
                file.Problem(where + " is not in the catalogue and is dropped");
            else if (!it->is_object())
                file.Problem(where + " is not an object; read as empty");
            else
                checkOne(where, *it, it.key());
        }
    };
    auto number = [&](const std::string& where, const JsonNode& item, const char* member, bool whole) {
        const JsonNode* leaf = SaveText::Member(&item, member);
        if (!leaf)
            file.Problem(where + " has no \"" + member + "\"; read as 0");
        else if (!(whole ? WholeNumber(leaf) : SaveText::IsNumber(leaf)))
            file.Problem(where + " \"" + member + "\" is not a " + (whole ? "whole number" : "number") + "; read as 0");
    };
    checkMembers(
        "Currencies",
        [&](const std::string& id) {
            for (const auto& c : currencies)
                if (c.Id() == id) return true;
            return false;
        },
        [&](const std::string& where, const JsonNode& item, const std::string&) {
            number(where, item, "Stock", false);
        });
    checkMembers(
        "Tickets",
        [&](const std::string& id) {
            for (const Ticket* t : tickets)
                if (t->Id() == id) return true;
            return false;
        },
        [&](const std::string& where, const JsonNode& item, const std::string& id) {
            if (const JsonNode* e = SaveText::Member(&item, "Equipped"); e && !SaveText::IsBool(e))
                file.Problem(where + " \"Equipped\" is not True or False; read as False");
            number(where, item, "Quantity", false);
            // The ticket's type decides which members are expected: a plain ticket or pack needs
            // only "Quantity", a car also "Car", and an upgrade three more.
            const Ticket* ticket = nullptr;
            for (const Ticket* t : tickets)
                if (t->Id() == id) ticket = t;
            if (dynamic_cast<const TicketCar*>(ticket)) number(where, item, "Car", true);
            if (dynamic_cast<const TicketCarUpgrade*>(ticket))
                for (const char* m : {"Car", "Upgrade Type", "Upgrade Level"}) number(where, item, m, true);
        });
    // A missing date is not reported, only one that is present but unreadable. The string test
    // comes first because get_ref throws on another JSON type.
    if (const JsonNode* date = SaveText::Member(&root, "Reward Date");
        date && !(date->is_string() && SaveText::ParseDate(date->get_ref<const std::string&>())))
        file.Problem("\"Reward Date\" cannot be read; using now");
}

} // namespace

void Store::Read() {
    if (!m_initialized) return;
    engine::StateFile* file = SaveFile();
    if (!file) {
        engine::Log::Error("Store: no files folder from the Java side; the save file is not read");
        return;
    }
    std::optional<JsonNode> loaded = file->Load();
    if (!loaded) return; // first start, or a file that could not be used (logged): the catalogue values stay
    const JsonNode& root = *loaded;

    const JsonNode* key = SaveText::Member(&root, "Key");
    // The string test protects get_ref, which throws on other types. Returning from this branch
    // before any merging leaves the catalogue values in force.
    if (!key || !key->is_string() || key->get_ref<const std::string&>() != m_key) {
        // Another game's or version's progress: not ours to merge, and not ours to destroy.
        if (key)
            file->KeepAside("has another key", engine::AtomicFile::Aside::OtherKey);
        else
            file->KeepAside("has no key", engine::AtomicFile::Aside::NoKey);
        return;
    }
    // Reports before the merge and changes no amounts itself, since it sees the currencies and
    // tickets as const.
    CheckSaveFile(root, m_currencies, m_tickets, *file);

    if (const JsonNode* date = SaveText::Member(&root, "Reward Date"))
        if (date->is_string())
            if (auto when = SaveText::ParseDate(date->get_ref<const std::string&>())) m_rewardDate = *when;

    if (const JsonNode* currencies = SaveText::Member(&root, "Currencies"))
        for (auto& c : m_currencies) c.Parse(SaveText::Member(currencies, c.Id()));

    // The loop walks the catalogue's tickets, not the file's entries. Entries with unknown ids are
    // thus never applied, and a ticket absent from the file has Parse called with null.
    if (const JsonNode* tickets = SaveText::Member(&root, "Tickets"))
        for (Ticket* t : m_tickets) t->Parse(SaveText::Member(tickets, t->Id()));
    file->EndRead();
}

void Store::resetStore() {
    for (auto& u : m_upgrades) {
        u.setUpgradeLevel(0);
        u.SetQuantity(0);
    }
    for (auto& c : m_cars) c.SetQuantity(0);
    // Upgrades and cars are in this list too; what it adds is the other items. Levels need the
    // typed loop above, because Ticket has no access to them. Everything goes to 0 rather than to
    // catalogue values, so even a car owned from the start is lost, while currencies other than
    // the coin keep their stock.
    for (Ticket* t : m_tickets) t->SetQuantity(0);
    if (Currency* coin = FindCoin()) coin->SetStock(0);
    Save();
}

} // namespace Market
