#include "platform/sdk/PurchaseStandIn.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

using sdk::PurchaseAnswer;
using sdk::PurchaseOutcome;
using sdk::PurchaseResult;
using sdk::PurchaseSettings;
using sdk::PurchaseStandIn;

class PurchaseStandInTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The folder must be set before the catalogue, because setting the catalogue already
        // writes the first journal line.
        folder.UseAsDataFolders();
        Use(PurchaseAnswer::Ok);
        PurchaseStandIn::SetCatalogue({{"coin200", "0.99"}, {"noads", "3.99"}});
    }

    // Starts from default settings, so nothing from an earlier call remains. Setting them also
    // restarts the seed, and with it the sequence of transaction ids.
    static void Use(PurchaseAnswer answer) {
        PurchaseSettings s;
        s.answer = answer;
        s.delayMs = 0;
        PurchaseStandIn::SetSettings(s);
    }

    // Buys and records every answer with the thread it came on.
    void Buy(const std::string& product) {
        // The callback holds a pointer to the fixture. It runs during a frame on the test's own
        // thread, so the two lists need no lock.
        PurchaseStandIn::Purchase(product, [this](const PurchaseResult& r) {
            results.push_back(r);
            threads.push_back(std::this_thread::get_id());
        });
    }

    // Lets the store answer, then runs frames that hand the answers over.
    void Answer(int frames = 2) {
        // The drain comes first: a frame run before the store has decided would have no answer to
        // hand over.
        PurchaseStandIn::Drain();
        for (int i = 0; i < frames; ++i) Runtime().Step(0.02f);
    }

    std::vector<std::string> Journal() const {
        std::ifstream in(folder / "data/sdk/purchases.log");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    TempFolder folder;
    std::vector<PurchaseResult> results;
    std::vector<std::thread::id> threads;
};

TEST_F(PurchaseStandInTest, TheSettingTextChoosesTheAnswerDelayAndSeed) {
    struct Case {
        const char* text;
        PurchaseAnswer answer;
        int delayMs;
        std::uint32_t seed;
        int errors;
    };
    const PurchaseSettings d;
    // The default settings in d are what a case expects for each key its text leaves out or gets
    // wrong. "refund" is an unknown answer and costs one error, but the delay of 10 after it is
    // still taken. A delay of -3 and a seed of x are two errors, while the "ok" before them
    // stands.
    const std::vector<Case> cases = {
        {"", d.answer, d.delayMs, d.seed, 0},
        {"fail", PurchaseAnswer::Fail, d.delayMs, d.seed, 0},
        {"cancel,delay_ms=250", PurchaseAnswer::Cancel, 250, d.seed, 0},
        {"never,seed=7", PurchaseAnswer::Never, d.delayMs, 7, 0},
        {"ok,delay_ms=-3,seed=x", PurchaseAnswer::Ok, d.delayMs, d.seed, 2},
        {"refund,delay_ms=10", d.answer, 10, d.seed, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh capture for each case keeps the error counts apart.
        engine::LogCapture capture;
        PurchaseSettings s = PurchaseSettings::Parse(c.text);
        EXPECT_EQ(s.answer, c.answer);
        EXPECT_EQ(s.delayMs, c.delayMs);
        EXPECT_EQ(s.seed, c.seed);
        EXPECT_EQ(capture.Count(engine::LogType::Error, "TILEGAME_PURCHASES"), c.errors);
    }
}

TEST_F(PurchaseStandInTest, EachPurchaseIsAnsweredOnceOnTheMainThreadAsTheModeSays) {
    struct Case {
        PurchaseAnswer answer;
        const char* product;
        PurchaseOutcome outcome;
        bool transaction;
    };
    const std::vector<Case> cases = {
        {PurchaseAnswer::Ok, "coin200", PurchaseOutcome::Purchased, true},
        {PurchaseAnswer::Fail, "coin200", PurchaseOutcome::Failed, false},
        {PurchaseAnswer::Cancel, "noads", PurchaseOutcome::Cancelled, false},
        {PurchaseAnswer::Ok, "no.such.product", PurchaseOutcome::Failed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        results.clear();
        threads.clear();
        Use(c.answer);
        Buy(c.product);
        PurchaseStandIn::Drain();
        EXPECT_TRUE(results.empty());  // only a frame hands it over
        // One frame would be enough to deliver the answer. The extra ones would reveal a second
        // delivery of the same purchase.
        Answer(3);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(threads[0], std::this_thread::get_id());
        EXPECT_EQ(results[0].productId, c.product);
        EXPECT_EQ(results[0].outcome, c.outcome);
        // Only a completed purchase carries a transaction id; failed and cancelled ones leave it
        // empty.
        EXPECT_EQ(!results[0].transactionId.empty(), c.transaction);
    }
    // The unknown product counts as a request too, and changing the settings between cases does
    // not reset the count.
    EXPECT_EQ(PurchaseStandIn::Requests(), 4);
}

TEST_F(PurchaseStandInTest, ANeverAnsweringStoreKeepsThePurchaseAndTheJournalSaysSo) {
    Use(PurchaseAnswer::Never);
    Buy("noads");
    Answer(5);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(PurchaseStandIn::Unanswered(), 1);

    // Changing the answer does not release the purchase kept earlier: the single result below is
    // that of request 2.
    Use(PurchaseAnswer::Ok);
    Buy("coin200");
    Answer();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].requestId, 2u);
    const std::vector<std::string> expected = {
        "catalogue of 2 products",
        "purchase #1 noads $3.99",
        "purchase #1 kept without an answer",
        "purchase #2 coin200 $0.99",
        "answer #2 purchased " + results[0].transactionId,
    };
    EXPECT_EQ(Journal(), expected);
}

TEST_F(PurchaseStandInTest, TheCatalogueGivesShownPricesAndTheSeedGivesTheTransactionIds) {
    // Of these four entries two remain: the second "a" is dropped in favour of the first at 4.99,
    // and the entry with an empty id is left out. The new list replaces the fixture's, so coin200
    // is no longer found.
    auto listed = PurchaseStandIn::SetCatalogue({{"a", "4.99"}, {"a", "9.99"}, {"", "1"}, {"b", "0.99"}});
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].priceText, "$4.99");
    EXPECT_EQ(listed[0].currencyCode, "USD");
    EXPECT_EQ(PurchaseStandIn::Product("a")->price, "4.99");
    EXPECT_FALSE(PurchaseStandIn::Product("coin200"));

    std::vector<std::string> ids[2];
    // Both runs buy the same products from the same seed, so the ids must match between runs, yet
    // differ between the two purchases of one run.
    for (auto& run : ids) {
        Use(PurchaseAnswer::Ok);  // reseeds
        results.clear();
        Buy("a");
        Buy("b");
        Answer();
        for (const PurchaseResult& r : results) run.push_back(r.transactionId);
    }
    ASSERT_EQ(ids[0].size(), 2u);
    EXPECT_EQ(ids[0], ids[1]);
    EXPECT_NE(ids[0][0], ids[0][1]);
}

}  // namespace
