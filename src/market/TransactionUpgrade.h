#pragma once
#include "market/TransactionVirtual.h"

namespace Market {

class TicketCarUpgrade;

// Buys the next level of one upgrade track. The price is the next level's, fixed at construction
// (out of reach when the track is already at the top).
class TransactionUpgrade : public TransactionVirtual {
public:
    TransactionUpgrade(TicketCarUpgrade* upgrade, Currency* currency);

    // The base purchase, then the level rises by one. Success and Fail have fired by then, so a
    // Success listener still sees the old level.
    bool Excecute() override;
};

} // namespace Market
