/*
 * Keeps one car's upgrade track: a level that indexes a price list, on top of the common ticket
 * state. The id is built from car and type at construction, while parsing replaces car, type and
 * level and leaves id and prices alone.
 */
#include "market/TicketCarUpgrade.h"

#include "market/SaveText.h"

#include <limits>

namespace Market {

TicketCarUpgrade::TicketCarUpgrade(ePlayerCarType carType, eUpgradeType upgradeType, int level, std::vector<int> prices,
                                   std::string name, std::string description)
    : Ticket(IdFor(carType, upgradeType), std::move(name), std::move(description), 1), m_carType(carType),
      m_upgradeType(upgradeType), m_upgradeLevel(level), m_price(std::move(prices)) {}

std::string TicketCarUpgrade::IdFor(ePlayerCarType carType, eUpgradeType upgradeType) {
    // Stays "0" for a type value outside the three cases, which a cast from a saved number can
    // produce.
    const char* letter = "0";
    switch (upgradeType) {
    case eUpgradeType::Engine: letter = "E"; break;
    case eUpgradeType::Handling: letter = "H"; break;
    case eUpgradeType::Brake: letter = "B"; break;
    }
    return "C" + std::to_string(static_cast<int>(carType)) + letter;
}

bool TicketCarUpgrade::HasNextLevel() const {
    // Both limits apply: with two prices, level 2 has no next level although MaxLevel is 3; with
    // five prices, level 3 still ends the track.
    return m_upgradeLevel >= 0 && m_upgradeLevel < MaxLevel && static_cast<size_t>(m_upgradeLevel) < m_price.size();
}

int TicketCarUpgrade::actualPrice() const {
    // With prices 100, 200, 300, level 1 reads 200.
    return HasNextLevel() ? m_price[static_cast<size_t>(m_upgradeLevel)] : std::numeric_limits<int>::max();
}

JsonNode TicketCarUpgrade::Node() const {
    JsonNode node = Ticket::Node();
    node["Car"] = std::to_string(static_cast<int>(m_carType));
    node["Upgrade Type"] = std::to_string(static_cast<int>(m_upgradeType));
    node["Upgrade Level"] = std::to_string(m_upgradeLevel);
    return node;
}

void TicketCarUpgrade::Parse(const JsonNode* node) {
    if (!node) return;
    Ticket::Parse(node);
    // Unlike the quantity, these three overwrite the current values.
    m_carType = static_cast<ePlayerCarType>(SaveText::ToInt(SaveText::Member(node, "Car")));
    m_upgradeType = static_cast<eUpgradeType>(SaveText::ToInt(SaveText::Member(node, "Upgrade Type")));
    m_upgradeLevel = SaveText::ToInt(SaveText::Member(node, "Upgrade Level"));
}

} // namespace Market
