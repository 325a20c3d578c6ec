/*
 * Tallies the store's cars for the run report. Each car enters at most one count: an owned one is
 * never also for sale, and an unowned one without a positive price enters neither.
 */
#include "market/StoreReport.h"

#include "market/Store.h"

nlohmann::ordered_json StoreReport() {
    const Market::Store* store = Market::Store::Instance();
    if (!store) return nullptr;
    int owned = 0, forSale = 0;
    for (const Market::TicketCar& car : store->Cars()) {
        if (car.Quantity() > 0)
            ++owned;
        else if (car.getPrice() > 0)
            ++forSale;
    }
    nlohmann::ordered_json r;
    r["catalogue"] = store->OnFallbackCatalogue() ? "built-in" : "data";
    r["cars"] = store->Cars().size();
    r["cars_owned"] = owned;
    r["cars_for_sale"] = forSale;
    return r;
}
