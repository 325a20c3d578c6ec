#pragma once
#include "market/ITransaction.h"

namespace Market {

class TicketPack;

// Buys whole packs one at a time: each affordable unit gives the pack ticket and its contents and
// takes the price. A unit that cannot be paid is skipped; bought units are never rolled back.
class TransactionVirtualPack : public ITransaction {
public:
    TransactionVirtualPack(double price, int quantity, TicketPack* pack, Currency* currency, bool buyOnce);

    double Price() const override { return m_price; }
    void SetPrice(double price) override { m_price = price; }
    // Whole packs; writing keeps the whole part.
    double Quantity() const override { return static_cast<double>(m_quantity); }
    void SetQuantity(double quantity) override;
    Market::Ticket* Ticket() const override;
    // A ticket that is not a pack stores none.
    void SetTicket(Market::Ticket* ticket) override;
    Currency* Exchange() const override { return m_currency; }
    void SetExchange(Currency* currency) override { m_currency = currency; }
    bool BuyOnce() const override { return m_buyOnce; }
    void SetBuyOnce(bool buyOnce) override { m_buyOnce = buyOnce; }

    // Succeeds when every unit went through (or there were none to buy).
    bool Excecute() override;

private:
    double m_price;
    int m_quantity;
    TicketPack* m_ticket;
    Currency* m_currency;
    bool m_buyOnce;
};

} // namespace Market
