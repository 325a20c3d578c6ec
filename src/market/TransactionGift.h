#pragma once
#include "market/ITransaction.h"

namespace Market {

// Gives a ticket for free. Price reads 0 and Exchange none; writing them does nothing.
class TransactionGift : public ITransaction {
public:
    TransactionGift(double quantity, Market::Ticket* ticket, bool buyOnce);

    double Price() const override { return 0; }
    void SetPrice(double) override {}
    double Quantity() const override { return m_quantity; }
    void SetQuantity(double quantity) override { m_quantity = quantity; }
    Market::Ticket* Ticket() const override { return m_ticket; }
    void SetTicket(Market::Ticket* ticket) override { m_ticket = ticket; }
    Currency* Exchange() const override { return nullptr; }
    void SetExchange(Currency*) override {}
    bool BuyOnce() const override { return m_buyOnce; }
    void SetBuyOnce(bool buyOnce) override { m_buyOnce = buyOnce; }

    // Refused when buy-once and already owned, or when the ticket cannot be given.
    bool Excecute() override;

private:
    double m_quantity;
    Market::Ticket* m_ticket;
    bool m_buyOnce;
};

} // namespace Market
