/*
 * Derives a car ticket's id from its car type and adds that type to what the base class saves and
 * reads.
 */
#include "market/TicketCar.h"

#include "market/SaveText.h"

namespace Market {

TicketCar::TicketCar(ePlayerCarType carType, int price, std::string name, std::string description)
    : Ticket(IdFor(carType), std::move(name), std::move(description), 1), m_carType(carType), m_price(price) {}

std::string TicketCar::IdFor(ePlayerCarType carType) { return "C" + std::to_string(static_cast<int>(carType)); }

JsonNode TicketCar::Node() const {
    JsonNode node = Ticket::Node();
    node["Car"] = std::to_string(static_cast<int>(m_carType));
    return node;
}

// The base merges quantity and equip flag; the car type is then replaced, while id and price stay
// as constructed.
void TicketCar::Parse(const JsonNode* node) {
    if (!node) return;
    Ticket::Parse(node);
    m_carType = static_cast<ePlayerCarType>(SaveText::ToInt(SaveText::Member(node, "Car")));
}

} // namespace Market
