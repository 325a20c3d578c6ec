#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "market/Currency.h"
#include "market/StoreCatalogue.h"
#include "market/Ticket.h"
#include "market/TicketCar.h"
#include "market/TicketCarUpgrade.h"
#include "race/Enums.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class StateFile;
}

namespace Market {

class ITransaction;

// The one owner of everything the player possesses: the coin wallet and the tickets of cars,
// upgrades and other items. Holds the catalogue, merges the save file into it at start-up and writes
// the whole state back after every purchase and when it goes. Kept across scene loads; a second
// store destroys itself at once without touching the file.
//
// The save file is "<files folder>/<saveFile>" (files folder from platform::JavaActivity). A file that
// exists but cannot be read or parsed is moved aside first (".corrupt-..." next to it; one of another
// or no key ".other-key-..." or ".no-key-...", one with values it drops ".dropped-values-...") and the
// store runs on the catalogue; if it cannot be moved, the store refuses to save over it.
class Store : public engine::Component {
public:
    // Amounts are held exactly up to here; a change beyond it is refused.
    static constexpr double kMaxExact = 9007199254740992.0; // 2^53
    // A save file is a few kilobytes; anything near this is not one of ours.
    static constexpr std::size_t kSaveFileLimit = 1u << 20;

    // Catalogue from StoreCatalogue::DefaultPath().
    Store();
    explicit Store(std::filesystem::path cataloguePath);
    explicit Store(StoreCatalogue catalogue);
    ~Store() override;

    // The one store; null when there is none.
    static Store* Instance();

    // Lookups: linear, first match in catalogue order (tickets: items, upgrades, cars); null when none.
    Currency* FindCoin();
    Currency* FindCurrency(std::string_view id);
    Ticket* FindTicket(std::string_view id);
    template <class T> T* FindTicket(std::string_view id) { return dynamic_cast<T*>(FindTicket(id)); }
    TicketCar* FindCarTicket(ePlayerCarType carType);
    TicketCarUpgrade* FindUpgradeTicket(ePlayerCarType car, eUpgradeType upgradeType);
    // Sum of the upgrade tickets' quantities, each cut toward zero.
    int getUpgradesQuantity() const;

    // Stock of the first currency (0 without one); setting does nothing without one.
    double Coins() const;
    void SetCoins(double coins);
    void GainCoins(double amount) { SetCoins(Coins() + amount); }

    const std::string& FilePath() const { return m_filePath; }
    const std::string& Key() const { return m_key; }
    std::chrono::system_clock::time_point RewardDate() const { return m_rewardDate; }
    bool Initialized() const { return m_initialized; }

    // Primitives of the transactions; each returns whether it acted and changes nothing otherwise.
    bool Give(Currency* currency, double quantity);  // fails only without a currency (0 succeeds)
    bool Give(Ticket* ticket, double quantity);      // fails without a ticket or for 0
    bool Give(std::string_view id, double quantity); // a ticket of that id first, else a currency
    bool Take(Ticket* ticket, double quantity);      // fails without a ticket, for 0 or above quantity
    bool Take(Currency* currency, double quantity);  // fails without a currency or above the stock
    bool Enough(const Currency* currency, double quantity) const;
    bool Equip(Ticket* ticket);   // fails without a ticket or when not owned
    bool Unequip(Ticket* ticket); // fails without a ticket or when not equipped
    bool IsEquipped(const Ticket* ticket) const;

    // Runs the transaction with the store listening (saves on Success). False only without a
    // transaction: the outcome comes through its events and the state afterwards.
    bool Buy(ITransaction* transaction);
    // Buys the car with coins, then saves. True when the car was bought.
    bool buyCar(TicketCar* carTicket);
    // Buys the next level of the upgrade with coins, then saves. True when the level rose.
    // A track at the top level is refused (logged) without a transaction.
    bool buyCarUpgrade(TicketCarUpgrade* upgradeTicket);

    // Writes the whole state (atomically), off the frame when the engine has a FileWriter. False
    // (logged) before initialisation, without a files folder, when a damaged file could not be moved
    // aside, or when the write failed at once; true when it is written or on its way. A write that
    // fails later puts the save notice on screen all the same.
    // A purchase (Buy, buyCar, buyCarUpgrade) saves once, when it is complete.
    bool Save();
    // Merges the save file into the catalogue values (quantities add, stocks and levels replace).
    void Read();
    // Every quantity and upgrade level and the coins back to 0, then saves. Equip flags stay.
    void resetStore();

    // Where the save file lives; empty when the Java side gives no files folder.
    std::optional<std::filesystem::path> SaveFileLocation() const;
    // True when this store runs on the built-in fallback catalogue.
    bool OnFallbackCatalogue() const { return fallbackCatalogue_; }

    const std::vector<Currency>& Currencies() const { return m_currencies; }
    const std::vector<TicketCar>& Cars() const { return m_cars; }
    const std::vector<TicketCarUpgrade>& Upgrades() const { return m_upgrades; }
    const std::vector<Ticket*>& Tickets() const { return m_tickets; }

    void Awake() override;
    void OnDestroy() override;

protected:
    // Assembles the ticket list, stamps the reward date, marks the store ready and reads the file.
    virtual void Initialize();

private:
    void Adopt(StoreCatalogue&& catalogue);
    void TransactionCompleted(ITransaction& transaction);
    void TransactionRejected(ITransaction& transaction);
    engine::StateFile* SaveFile();
    static bool Exact(double current, double change, const std::string& id);
    std::string SerializeState() const;

    std::vector<TicketCarUpgrade> m_upgrades;
    std::vector<TicketCar> m_cars;
    static inline engine::Ref<Store> s_instance;
    std::string m_filePath;
    std::string m_key;
    std::vector<Currency> m_currencies;
    std::vector<std::unique_ptr<Ticket>> m_items;
    std::vector<Ticket*> m_tickets;
    std::chrono::system_clock::time_point m_rewardDate{};
    bool m_initialized = false;

    std::filesystem::path cataloguePath_;
    std::optional<StoreCatalogue> catalogue_;
    bool fallbackCatalogue_ = false;
    std::unique_ptr<engine::StateFile> m_saveFile;
    int m_purchasing = 0;
    bool m_leaving = false;
    bool m_saveAfterPurchase = false;
};

} // namespace Market
