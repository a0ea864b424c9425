#pragma once
// The game's side of the store: it gives the store the products of the shop table and puts
// the store's prices on the rows, hands a purchase on and turns the store's answer into
// StoreCallBackSignal(row, ok, true) on the main thread, once per purchase. A purchase the
// store leaves unanswered ends as failed after AnswerTimeLimitSeconds, so the shop stays usable;
// an answer that comes after that grants nothing.
class TableTemplateShop;

class PurchaseService {
public:
    static constexpr double AnswerTimeLimitSeconds = 60;

    // Prices from the store onto the shop rows (price text, value, currency).
    static void LoadCatalogue();
    // Hands the row's product on; false (nothing handed on) while a purchase is under way.
    static bool Purchase(TableTemplateShop* row);
    static bool Pending();
    static void ResetForTests();
};
