#pragma once
#include "market/IItemStorageable.h"

#include <string>

namespace Market {

// One kind of money the player holds (the coins have the id "coin").
class Currency : public IItemStorageable {
public:
    Currency() = default;
    Currency(std::string id, std::string name, double stock);

    const std::string& Id() const { return m_id; }
    void SetId(std::string id) { m_id = std::move(id); }
    double Stock() const { return m_stock; }
    void SetStock(double stock) { m_stock = stock; }
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    // {"Stock": "<decimal>"}
    JsonNode Node() const override;
    // A present node sets the stock from "Stock" (0 when it has none); it replaces, never adds.
    void Parse(const JsonNode* node) override;

private:
    std::string m_id;
    double m_stock = 0;
    std::string m_name;
};

} // namespace Market
