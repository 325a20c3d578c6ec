/*
 * Runs its parts in list order and relays their events as its own; a failing part does not stop
 * the ones after it.
 */
#include "market/TransactionMultiple.h"

namespace Market {

TransactionMultiple::TransactionMultiple(const std::vector<std::shared_ptr<ITransaction>>& transactions)
    : m_transactions(transactions.begin(), transactions.end()) {}

void TransactionMultiple::SetTransactions(const std::vector<std::shared_ptr<ITransaction>>& transactions) {
    m_transactions = std::vector<std::shared_ptr<ITransaction>>(transactions.begin(), transactions.end());
}

bool TransactionMultiple::Excecute() {
    bool all = true;
    // Listeners stay on the shared parts and may outlive this object, so they test `alive` before
    // touching `this`.
    std::weak_ptr<int> alive = alive_;
    for (const auto& part : m_transactions) {
        // A null part raises Fail, yet still counts in the size that the successes must reach.
        if (!part) {
            all = false;
            Fail.Invoke(*this);
            continue;
        }
        // Attached before Excecute, or events raised during it would be missed.
        part->Success += [this, alive](ITransaction&) {
            if (alive.expired()) return;
            if (++m_successN == static_cast<int>(m_transactions.size())) Success.Invoke(*this);
        };
        part->Fail += [this, alive](ITransaction&) {
            if (!alive.expired()) Fail.Invoke(*this);
        };
        if (!part->Excecute()) all = false;
    }
    return all;
}

} // namespace Market
