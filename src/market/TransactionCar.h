#pragma once
#include "market/TransactionVirtual.h"

namespace Market {

class TicketCar;

// Buys a car once, at the car's price.
class TransactionCar : public TransactionVirtual {
public:
    TransactionCar(TicketCar* car, Currency* currency);
};

} // namespace Market
