/*
 * Carries one store purchase at a time through a single file-level slot. Purchase fills the slot,
 * and then either the store's answer or the time check run in each frame's update empties it and
 * dispatches the result, so whichever comes first decides and the later one finds nothing to end.
 * LoadCatalogue stands apart from that path and only exchanges product ids and prices between the
 * shop rows and the store. The slot has no lock, so all of this must run on one thread.
 */
#include "game/meta/shop/PurchaseService.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "game/data/tables/TableTemplates.h"
#include "game/frame/context/GameSignalManager.h"
#include "platform/sdk/PurchaseStandIn.h"

namespace {

// A non-null row is what marks a purchase as under way; the other two fields mean nothing without
// it.
struct Pending {
    std::uint64_t requestId = 0;
    TableTemplateShop* row = nullptr;
    double deadline = 0;
};

Pending g_pending;
int g_hook = 0;

// A table price as the store takes it: seven significant digits, "4.99".
std::string PriceText(float price) {
    char text[32];
    // The count of seven digits hides float noise: 4.99f is really about 4.9899998 and still
    // prints as 4.99. to_chars ignores the locale and writes no terminator, hence the string is
    // built up to result.ptr.
    auto result = std::to_chars(text, text + sizeof text, price, std::chars_format::general, 7);
    return std::string(text, result.ptr);
}

// "4.99" as units and scale; a text that is no plain decimal gives 0.
PriceDecimal ParsePrice(const std::string& text) {
    PriceDecimal value;
    bool point = false;
    for (char c : text) {
        // "4.99" runs through Units 4, 49, 499 with Scale ending at 2. A sign, a second point or a
        // digit that could overflow Units drops the whole value to 0.
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9' && value.Units < INT64_MAX / 10) {
            value.Units = value.Units * 10 + (c - '0');
            if (point) ++value.Scale;
        } else {
            return {};
        }
    }
    return value;
}

void Answer(TableTemplateShop* row, bool ok) {
    GameSignalManager::Instance()->CommandSignalManager.StoreCallBackSignal.Dispatch(row, ok, true);
}

void CheckTimeLimit() {
    if (!g_pending.row || engine::Time::RealtimeSinceStartupAsDouble() < g_pending.deadline) return;
    TableTemplateShop* row = g_pending.row;
    engine::Log::Warning("purchase of " + row->ShopID + " unanswered after " +
                         std::to_string(static_cast<int>(PurchaseService::AnswerTimeLimitSeconds)) + " s: ended as failed");
    // The slot is emptied before the signal goes out, so a listener that calls Purchase finds it
    // free.
    g_pending = {};
    Answer(row, false);
}

}  // namespace

void PurchaseService::LoadCatalogue() {
    std::vector<std::pair<std::string, std::string>> products;
    for (const auto& [id, row] : TableTemplateShop::ShopDatas)
        if (!row->ShopID.empty()) products.emplace_back(row->ShopID, PriceText(row->Price));
    for (const sdk::StoreProduct& product : sdk::PurchaseStandIn::SetCatalogue(products)) {
        // The scan goes on after a match because several rows may share one product id.
        for (const auto& [id, row] : TableTemplateShop::ShopDatas) {
            if (row->ShopID != product.productId) continue;
            row->SetLocalPrice(product.priceText);
            row->LocalPriceValue = ParsePrice(product.price);
            row->IsoCurrencyCode = product.currencyCode;
        }
    }
}

bool PurchaseService::Purchase(TableTemplateShop* row) {
    if (!row) return false;
    if (g_pending.row) {
        engine::Log::Warning("purchase of " + row->ShopID + " refused: " + g_pending.row->ShopID + " is under way");
        return false;
    }
    if (g_hook == 0) g_hook = engine::Runtime::Get().AddHook(engine::FramePhase::Update, CheckTimeLimit);
    g_pending.row = row;
    g_pending.deadline = engine::Time::RealtimeSinceStartupAsDouble() + AnswerTimeLimitSeconds;
    // The request id is stored only when this call returns, so an answer has to arrive after that
    // to match.
    g_pending.requestId = sdk::PurchaseStandIn::Purchase(row->ShopID, [row](const sdk::PurchaseResult& result) {
        // The row alone is not enough: after a timeout the same row can be bought again, and only
        // the id tells the old answer from the new one.
        if (result.requestId != g_pending.requestId || g_pending.row != row) {
            engine::Log::Warning("purchase answer #" + std::to_string(result.requestId) + " for " + result.productId +
                                 " came after its purchase ended: nothing granted");
            return;
        }
        g_pending = {};
        const bool ok = result.outcome == sdk::PurchaseOutcome::Purchased;
        if (ok) row->TransactionID = result.transactionId;
        Answer(row, ok);
    });
    return true;
}

bool PurchaseService::Pending() { return g_pending.row != nullptr; }

void PurchaseService::ResetForTests() {
    if (g_hook) engine::Runtime::Get().RemoveHook(g_hook);
    g_hook = 0;
    g_pending = {};
}
