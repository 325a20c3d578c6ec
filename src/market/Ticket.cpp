/*
 * Writes and restores the state shared by all tickets, with quantity and equip flag stored as
 * text. Parsing adds to the quantity already held, so it depends on what the ticket held before.
 */
#include "market/Ticket.h"

#include "market/SaveText.h"

namespace Market {

Ticket::Ticket(std::string id, std::string name, std::string description, double quantity)
    : m_id(std::move(id)), m_description(std::move(description)), m_name(std::move(name)), m_quantity(quantity) {}

JsonNode Ticket::Node() const {
    JsonNode node = JsonNode::object();
    node["Equipped"] = SaveText::Bool(m_equipped);
    node["Quantity"] = SaveText::Number(m_quantity);
    return node;
}

void Ticket::Parse(const JsonNode* node) {
    if (!node) return;
    bool equipped = SaveText::ToBool(SaveText::Member(node, "Equipped"));
    double quantity = SaveText::ToNumber(SaveText::Member(node, "Quantity"));
    if (quantity != 0) m_quantity += quantity;
    // Tested after the addition: holding 1 and reading -1 gives 0, so the stored equip flag is
    // ignored.
    if (equipped && m_quantity > 0) m_equipped = true;
}

} // namespace Market
