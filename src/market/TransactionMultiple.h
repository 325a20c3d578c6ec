#pragma once
#include "market/ITransaction.h"

#include <memory>
#include <vector>

namespace Market {

// Runs several transactions as one purchase. Every part runs, also after one has failed, and nothing
// is undone. Success fires once every part has succeeded; Fail fires once per failing part.
// Price and Quantity read 0, Ticket and Exchange none, BuyOnce false; their writes do nothing.
class TransactionMultiple : public ITransaction {
public:
    explicit TransactionMultiple(const std::vector<std::shared_ptr<ITransaction>>& transactions);

    double Price() const override { return 0; }
    void SetPrice(double) override {}
    double Quantity() const override { return 0; }
    void SetQuantity(double) override {}
    Market::Ticket* Ticket() const override { return nullptr; }
    void SetTicket(Market::Ticket*) override {}
    Currency* Exchange() const override { return nullptr; }
    void SetExchange(Currency*) override {}
    bool BuyOnce() const override { return false; }
    void SetBuyOnce(bool) override {}

    const std::vector<std::shared_ptr<ITransaction>>& Transactions() const { return m_transactions; }
    void SetTransactions(const std::vector<std::shared_ptr<ITransaction>>& transactions);
    int SuccessCount() const { return m_successN; }

    // True only when every part returned true. A missing (null) part counts as a failing one.
    bool Excecute() override;

private:
    std::vector<std::shared_ptr<ITransaction>> m_transactions;
    int m_successN = 0;
    // The parts' listeners check it, so a part that outlives this composite calls nothing dead.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace Market
