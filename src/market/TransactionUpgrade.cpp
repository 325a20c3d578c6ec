#include "market/TransactionUpgrade.h"

#include "market/TicketCarUpgrade.h"

#include <limits>

namespace Market {

namespace {
double NextLevelPrice(const TicketCarUpgrade* upgrade) {
    if (!upgrade) return 0;
    // At the top there is no price; infinity keeps the purchase refused rather than free.
    if (!upgrade->HasNextLevel()) return std::numeric_limits<double>::infinity();
    return static_cast<double>(upgrade->actualPrice());
}
} // namespace

TransactionUpgrade::TransactionUpgrade(TicketCarUpgrade* upgrade, Currency* currency)
    : TransactionVirtual(NextLevelPrice(upgrade), 1, upgrade, currency, false) {}

bool TransactionUpgrade::Excecute() {
    bool done = TransactionVirtual::Excecute();
    if (done)
        if (auto* upgrade = dynamic_cast<TicketCarUpgrade*>(m_ticket))
            upgrade->setUpgradeLevel(upgrade->upgradeLevel() + 1);
    return done;
}

} // namespace Market
