/*
 * Sets up a buy-once purchase of one unit, reading the car's price at construction.
 */
#include "market/TransactionCar.h"

#include "market/TicketCar.h"

namespace Market {

TransactionCar::TransactionCar(TicketCar* car, Currency* currency)
    : TransactionVirtual(car ? static_cast<double>(car->getPrice()) : 0.f, 1, car, currency, true) {}

} // namespace Market
