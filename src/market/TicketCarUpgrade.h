#pragma once
#include "market/Ticket.h"
#include "race/Enums.h"

#include <vector>

namespace Market {

// One upgrade track (engine, handling or brake) of one car. Id "C<car type><E|H|B>".
class TicketCarUpgrade : public Ticket {
public:
    static constexpr int MaxLevel = 3;

    // Quantity 1 at `level`; the catalogue sets the starting quantity afterwards.
    // prices[L] is the price of going from level L to L + 1.
    TicketCarUpgrade(ePlayerCarType carType, eUpgradeType upgradeType, int level, std::vector<int> prices,
                     std::string name = {}, std::string description = {});

    ePlayerCarType carType() const { return m_carType; }
    eUpgradeType upgradeType() const { return m_upgradeType; }
    int upgradeLevel() const { return m_upgradeLevel; }
    void setUpgradeLevel(int level) { m_upgradeLevel = level; }
    // True when the price array has an entry for the current level (never at the top level).
    bool HasNextLevel() const;
    // Price of the next level. Ask only when HasNextLevel; otherwise the largest int, which nobody affords.
    int actualPrice() const;
    const std::vector<int>& Prices() const { return m_price; }

    static std::string IdFor(ePlayerCarType carType, eUpgradeType upgradeType);

    // Adds "Car", "Upgrade Type", "Upgrade Level".
    JsonNode Node() const override;
    // Also sets car type, upgrade type and level from them (missing reads 0).
    void Parse(const JsonNode* node) override;

private:
    ePlayerCarType m_carType;
    eUpgradeType m_upgradeType;
    int m_upgradeLevel;
    std::vector<int> m_price;
};

} // namespace Market
