#pragma once
#include "market/TransactionEvent.h"

namespace Market {

class Ticket;
class Currency;

// One exchange between the player's currencies and tickets, run against the one store.
// Excecute fires exactly one Success (went through) or Fail (refused) per outcome and returns the
// outcome; the composite kind may fire Fail once per failing part.
class ITransaction {
public:
    ITransaction() = default;
    virtual ~ITransaction() = default;
    // Listeners hold the transaction's address, so it is never copied.
    ITransaction(const ITransaction&) = delete;
    ITransaction& operator=(const ITransaction&) = delete;

    TransactionEvent Success;
    TransactionEvent Fail;

    // Price of one unit, in the exchange currency.
    virtual double Price() const = 0;
    virtual void SetPrice(double price) = 0;
    // Units bought.
    virtual double Quantity() const = 0;
    virtual void SetQuantity(double quantity) = 0;
    // What is bought; the store keeps ownership.
    virtual Market::Ticket* Ticket() const = 0;
    virtual void SetTicket(Market::Ticket* ticket) = 0;
    // What is paid with; the store keeps ownership.
    virtual Currency* Exchange() const = 0;
    virtual void SetExchange(Currency* currency) = 0;
    // Refuse when the ticket is already owned.
    virtual bool BuyOnce() const = 0;
    virtual void SetBuyOnce(bool buyOnce) = 0;

    virtual bool Excecute() = 0;

protected:
    bool Succeed() {
        Success.Invoke(*this);
        return true;
    }
    bool Refuse() {
        Fail.Invoke(*this);
        return false;
    }
};

} // namespace Market
