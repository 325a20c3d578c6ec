/*
 * Gives a ticket through the store without any payment. The buy-once test comes first, so an owned
 * ticket is refused before the store is looked up.
 */
#include "market/TransactionGift.h"

#include "market/Store.h"

namespace Market {

TransactionGift::TransactionGift(double quantity, Market::Ticket* ticket, bool buyOnce)
    : m_quantity(quantity), m_ticket(ticket), m_buyOnce(buyOnce) {}

bool TransactionGift::Excecute() {
    if (m_buyOnce && m_ticket && m_ticket->IsBought()) return Refuse();
    Store* store = Store::Instance();
    if (!store || !store->Give(m_ticket, m_quantity)) return Refuse();
    return Succeed();
}

} // namespace Market
