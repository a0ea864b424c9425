#pragma once
// Desktop stand-in of the store's purchase SDK. It holds a catalogue of products (id and
// price, given by the game from its shop table) and answers each purchase once, after a real
// delay, on its own thread; the answer reaches the game on the main thread, in the input phase
// of a later frame. Nothing is charged anywhere. Every request and answer is appended to
// "sdk/purchases.log" in the persistent data folder.
//
// Its behaviour comes from the TILEGAME_PURCHASES setting ("ok", "fail", "cancel" or "never",
// and "delay_ms=N", "seed=N", joined by ","), read at the first use, or from a test.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

enum class PurchaseAnswer { Ok, Fail, Cancel, Never };

struct PurchaseSettings {
    PurchaseAnswer answer = PurchaseAnswer::Ok;
    int delayMs = 800;               // until a purchase is answered
    std::uint32_t seed = 20261227;   // of the transaction ids

    // An unknown word or a bad value is logged and skipped.
    static PurchaseSettings Parse(const std::string& text);
    // From TILEGAME_PURCHASES, or the defaults.
    static PurchaseSettings FromEnvironment();
};

struct StoreProduct {
    std::string productId;
    std::string price;          // the price as decimal text, "4.99"
    std::string priceText;      // as the store shows it, "$4.99"
    std::string currencyCode;   // "USD"
};

enum class PurchaseOutcome { Purchased, Failed, Cancelled };

struct PurchaseResult {
    std::uint64_t requestId = 0;
    std::string productId;
    PurchaseOutcome outcome = PurchaseOutcome::Failed;
    std::string transactionId;  // set for a purchase only
    std::string error;          // why it failed
};

class PurchaseStandIn {
public:
    using Completion = std::function<void(const PurchaseResult&)>;

    // The products the store sells: id and decimal price text; the store gives back each with
    // its shown price and currency. A product listed twice keeps its first price.
    static std::vector<StoreProduct> SetCatalogue(const std::vector<std::pair<std::string, std::string>>& products);
    static std::optional<StoreProduct> Product(const std::string& productId);
    // Starts a purchase; call on the main thread. The completion runs once, on the main thread,
    // unless the store never answers. An unknown product fails.
    static std::uint64_t Purchase(const std::string& productId, Completion done);

    // Desktop knobs and records.
    static void SetSettings(PurchaseSettings settings);
    static PurchaseSettings Settings();
    static int Requests();
    static int Unanswered();
    // Blocks until every answer sent so far waits for the main thread.
    static void Drain();
    static void ResetForTests();
};

}  // namespace sdk
