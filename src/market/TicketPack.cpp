/*
 * Builds a pack as an ordinary ticket that also holds a list of contents, moved in.
 */
#include "market/TicketPack.h"

namespace Market {

TicketPack::TicketPack(std::string id, std::string name, std::string description, double quantity,
                       std::vector<PackItem> items)
    : Ticket(std::move(id), std::move(name), std::move(description), quantity), m_items(std::move(items)) {}

} // namespace Market
