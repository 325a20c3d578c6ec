/*
 * Holds one currency and saves only its stock, as decimal text; the id and name stay out of the
 * node, and Parse leaves them untouched.
 */
#include "market/Currency.h"

#include "market/SaveText.h"

namespace Market {

Currency::Currency(std::string id, std::string name, double stock)
    : m_id(std::move(id)), m_stock(stock), m_name(std::move(name)) {}

JsonNode Currency::Node() const {
    JsonNode node = JsonNode::object();
    node["Stock"] = SaveText::Number(m_stock);
    return node;
}

void Currency::Parse(const JsonNode* node) {
    if (!node) return;
    m_stock = SaveText::ToNumber(SaveText::Member(node, "Stock"));
}

} // namespace Market
