/*
 * Buys packs unit by unit, with funds tested anew for each one because earlier units have already
 * been paid for. One failed unit makes the whole result a refusal, yet the loop carries on.
 */
#include "market/TransactionVirtualPack.h"

#include "market/Store.h"
#include "market/TicketPack.h"

#include <cmath>
#include <limits>

namespace Market {

TransactionVirtualPack::TransactionVirtualPack(double price, int quantity, TicketPack* pack, Currency* currency,
                                               bool buyOnce)
    : m_price(price), m_quantity(quantity), m_ticket(pack), m_currency(currency), m_buyOnce(buyOnce) {}

void TransactionVirtualPack::SetQuantity(double quantity) {
    // NaN would pass both range tests below and reach the int cast, which is undefined for it.
    if (std::isnan(quantity)) quantity = 0;
    double whole = std::trunc(quantity);
    constexpr double top = static_cast<double>(std::numeric_limits<int>::max());
    // Limits are tested before the cast, as an out-of-range double cannot be converted: 2.9
    // becomes 2, 3e9 becomes 2147483647.
    m_quantity = whole >= top    ? std::numeric_limits<int>::max()
                 : whole <= -top ? std::numeric_limits<int>::min()
                                 : static_cast<int>(whole);
}

// Defined here because converting to the base pointer needs the full TicketPack type, which the
// header only forward-declares.
Market::Ticket* TransactionVirtualPack::Ticket() const { return m_ticket; }

void TransactionVirtualPack::SetTicket(Market::Ticket* ticket) { m_ticket = dynamic_cast<TicketPack*>(ticket); }

bool TransactionVirtualPack::Excecute() {
    if (m_buyOnce && m_ticket && m_ticket->IsBought()) return Refuse();
    if (m_quantity <= 0) return Succeed();
    Store* store = Store::Instance();
    if (!store) return Refuse();
    bool allBought = true;
    for (int unit = 0; unit < m_quantity; ++unit) {
        if (store->Enough(m_currency, m_price) && store->Give(m_ticket, 1)) {
            for (const PackItem& item : m_ticket->Items()) store->Give(item.item, item.quantity);
            if (!store->Take(m_currency, m_price)) allBought = false;
        } else {
            allBought = false;
        }
    }
    return allBought ? Succeed() : Refuse();
}

} // namespace Market
