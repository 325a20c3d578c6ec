#pragma once
#include "market/IItemStorageable.h"

#include <functional>
#include <string>

namespace Market {

// One possession of the player: a car, an upgrade track, a pack or any other item.
// Owned when the quantity is above 0. Tickets are equal when their ids are.
class Ticket : public IItemStorageable {
public:
    // Starts unequipped.
    Ticket(std::string id, std::string name, std::string description, double quantity);
    ~Ticket() override = default;

    const std::string& Id() const { return m_id; }
    void SetId(std::string id) { m_id = std::move(id); }
    const std::string& Description() const { return m_description; }
    void SetDescription(std::string text) { m_description = std::move(text); }
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    bool Equipped() const { return m_equipped; }
    void SetEquipped(bool equipped) { m_equipped = equipped; }
    double Quantity() const { return m_quantity; }
    void SetQuantity(double quantity) { m_quantity = quantity; }

    virtual bool IsBought() const { return m_quantity > 0; }
    // {"Equipped": "True"|"False", "Quantity": "<decimal>"}; kinds append their members.
    JsonNode Node() const override;
    // Adds the stored "Quantity" to the current one (a save holds what was gained on top of the
    // catalogue) and equips when "Equipped" is true and the ticket is then owned; a false value
    // never clears an equip.
    void Parse(const JsonNode* node) override;

    bool operator==(const Ticket& other) const { return m_id == other.m_id; }

protected:
    std::string m_id;
    std::string m_description;
    std::string m_name;
    bool m_equipped = false;
    double m_quantity = 0;
};

} // namespace Market

template <> struct std::hash<Market::Ticket> {
    size_t operator()(const Market::Ticket& t) const noexcept { return std::hash<std::string>{}(t.Id()); }
};
