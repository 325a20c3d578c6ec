/*
 * Runs a paid purchase against the store in a fixed order: buy-once test, funds test, giving the
 * ticket, taking the money. Each exit goes through Refuse or Succeed.
 */
#include "market/TransactionVirtual.h"

#include "engine/core/Log.h"
#include "market/Store.h"

namespace Market {

TransactionVirtual::TransactionVirtual(double price, double quantity, Market::Ticket* ticket, Currency* currency,
                                       bool buyOnce)
    : m_price(price), m_quantity(quantity), m_ticket(ticket), m_currency(currency), m_buyOnce(buyOnce) {}

bool TransactionVirtual::Excecute() {
    Store* store = Store::Instance();
    if (!store) {
        engine::Log::Error("Store: a transaction ran with no store in the game; refused");
        return Refuse();
    }
    if (m_buyOnce && m_ticket && m_ticket->IsBought()) return Refuse();
    const double amount = m_quantity * m_price;
    // Tested before giving, so a buyer short of funds gets no ticket: 2 units at 150 need 300.
    if (!store->Enough(m_currency, amount)) return Refuse();
    if (!store->Give(m_ticket, m_quantity)) return Refuse();
    if (!store->Take(m_currency, amount)) return Refuse();
    return Succeed();
}

} // namespace Market
