#pragma once
#include "market/ITransaction.h"

namespace Market {

// Buys `quantity` units of a ticket at `price` each, paid from a currency. All or nothing.
class TransactionVirtual : public ITransaction {
public:
    TransactionVirtual(double price, double quantity, Market::Ticket* ticket, Currency* currency, bool buyOnce);

    double Price() const override { return m_price; }
    void SetPrice(double price) override { m_price = price; }
    double Quantity() const override { return m_quantity; }
    void SetQuantity(double quantity) override { m_quantity = quantity; }
    Market::Ticket* Ticket() const override { return m_ticket; }
    void SetTicket(Market::Ticket* ticket) override { m_ticket = ticket; }
    Currency* Exchange() const override { return m_currency; }
    void SetExchange(Currency* currency) override { m_currency = currency; }
    bool BuyOnce() const override { return m_buyOnce; }
    void SetBuyOnce(bool buyOnce) override { m_buyOnce = buyOnce; }

    // Refused when buy-once and already owned, when the currency does not cover quantity x price,
    // or when the ticket cannot be given (none, or quantity 0). Checked in that order.
    bool Excecute() override;

protected:
    double m_price;
    double m_quantity;
    Market::Ticket* m_ticket;
    Currency* m_currency;
    bool m_buyOnce;
};

} // namespace Market
