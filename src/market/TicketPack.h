#pragma once
#include "market/Ticket.h"

#include <string>
#include <vector>

namespace Market {

// What one pack gives: `quantity` of the ticket or currency whose id is `item`.
struct PackItem {
    std::string item;
    double quantity = 0;
};

// A bundle of tickets and currencies bought as one.
class TicketPack : public Ticket {
public:
    TicketPack(std::string id, std::string name, std::string description, double quantity,
               std::vector<PackItem> items = {});

    const std::vector<PackItem>& Items() const { return m_items; }
    void SetItems(const std::vector<PackItem>& items) { m_items = std::vector<PackItem>(items.begin(), items.end()); }

private:
    std::vector<PackItem> m_items;
};

} // namespace Market
