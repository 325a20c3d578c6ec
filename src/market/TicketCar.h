#pragma once
#include "market/Ticket.h"
#include "race/Enums.h"

namespace Market {

// The licence to drive one car. Id "C<car type>".
class TicketCar : public Ticket {
public:
    // Quantity 1; the catalogue sets the starting quantity afterwards.
    TicketCar(ePlayerCarType carType, int price, std::string name = {}, std::string description = {});

    ePlayerCarType carType() const { return m_carType; }
    int getPrice() const { return m_price; }

    static std::string IdFor(ePlayerCarType carType);

    // Adds "Car".
    JsonNode Node() const override;
    // Also sets the car type from "Car" (missing reads 0).
    void Parse(const JsonNode* node) override;

private:
    ePlayerCarType m_carType;
    int m_price;
};

} // namespace Market
