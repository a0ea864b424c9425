/*
 * Covers a mixed set of helpers: list access and shuffling, guarded calls, screen scaling, text
 * and byte conversion, stream copying, enum names, render layers and scene file listing. Tests
 * that depend on the screen, the version or the network state set it on the engine first, since
 * the helpers read it from there instead of taking it as an argument. Bad input mostly comes back
 * as an empty or zero value, so the tests compare results and expect no exceptions. File tests
 * work in a temporary folder.
 */
#include "toolkit/GameUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Renderer.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/Texture.h"
#include "game/core/EnumRegistry.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

using Halvex::GameUtil;

namespace {

using GameUtilTest = WorldTest;

TEST_F(GameUtilTest, IndexingMergingAndShuffling) {
    const std::vector<std::string> abc{"a", "b", "c"};
    EXPECT_EQ(GameUtil::GetIndex(&abc, 2), "c");
    // An index past either end gives the element type's default, here an empty string. A null list
    // does the same, giving 0 for int.
    EXPECT_EQ(GameUtil::GetIndex(&abc, 3), "");
    EXPECT_EQ(GameUtil::GetIndex(&abc, -1), "");
    EXPECT_EQ(GameUtil::GetIndex(static_cast<const std::vector<int>*>(nullptr), 0), 0);

    // Duplicates are dropped across all the lists, and the order of first appearance is kept.
    EXPECT_EQ(GameUtil::CombineArray2List<std::string>({{"a", "b"}, {"b", "c"}, {"a"}}),
              (std::vector<std::string>{"a", "b", "c"}));

    std::vector<int> list{1, 2, 3, 4, 5, 6};
    GameUtil::ListRandom(list);
    // The new order is random, so only the contents can be checked: the sorted copy must hold the
    // same six numbers, with none lost or doubled.
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    std::vector<int> one{9};
    // With one element only one order is possible, so the returned list can be compared directly.
    EXPECT_EQ(GameUtil::ListRandom(one), std::vector<int>{9});
}

TEST_F(GameUtilTest, GuardedCalls) {
    EXPECT_EQ(GameUtil::TryCatchAction<int>([] { return 4; }), 4);
    // A throwing call ends in the default value of the result type. An empty function does too,
    // without letting std::bad_function_call out.
    EXPECT_EQ(GameUtil::TryCatchAction<int>([]() -> int { throw std::runtime_error("x"); }), 0);
    EXPECT_EQ(GameUtil::TryCatchAction<std::string>(std::function<std::string()>{}), "");
    std::string failure;
    // The second callback receives the text of the exception.
    GameUtil::TryCatchAction([] { throw std::runtime_error("broke"); }, [&](const std::string& m) { failure = m; });
    EXPECT_EQ(failure, "broke");
}

TEST_F(GameUtilTest, ScreenScalingAndGeometry) {
    engine::Screen::SetResolution(540, 960, true);
    // The two helpers scale from different heights. ConvertSize maps 1080 by 1920 onto this
    // screen, halving both sides, while ReviseValuesY maps 1280 to 960, a factor of 0.75, so 100
    // gives 75.
    EXPECT_EQ(GameUtil::ConvertSize({1080, 1920}), engine::Vector2(540, 960));
    EXPECT_EQ(GameUtil::ReviseValuesY(1280), 960);
    EXPECT_EQ(GameUtil::ReviseValuesY(100), 75);
    EXPECT_EQ(GameUtil::ScaleVector({2, 3}, {4, 5}), engine::Vector2(8, 15));

    // Without a centre and axis the turn is about the origin and the z axis, counter-clockwise.
    EXPECT_EQ(GameUtil::V3RotateAround({1, 0, 0}, 90), engine::Vector3(0, 1, 0));
    // Relative to the centre (1, 1, 0) the point is (1, 0, 0). Half a turn makes that (-1, 0, 0),
    // and adding the centre back gives (0, 1, 0).
    EXPECT_EQ(GameUtil::V3RotateAround({2, 1, 0}, 180, {1, 1, 0}, {0, 0, 1}), engine::Vector3(0, 1, 0));

    // The second argument is a bit position, not a mask: 0b1010 has bits 1 and 3 set. Position 31
    // is the sign bit, which is set in -1.
    EXPECT_TRUE(GameUtil::IsMask(0b1010, 1));
    EXPECT_FALSE(GameUtil::IsMask(0b1010, 2));
    EXPECT_TRUE(GameUtil::IsMask(-1, 31));

    // With no arrays there is nothing that differs, so the answer is true.
    EXPECT_TRUE(GameUtil::CheckArrayLengthEqual());
    EXPECT_TRUE(GameUtil::CheckArrayLengthEqual(std::vector<int>{1, 2}, std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(GameUtil::CheckArrayLengthEqual(std::vector<int>{1, 2}, std::vector<int>{1}));
}

TEST_F(GameUtilTest, TextsBytesAndVersions) {
    // The encoding is applied twice: "hi" becomes "aGk=", and encoding that gives the expected
    // text. Decoding has to undo both rounds.
    EXPECT_EQ(GameUtil::Base64Encode("hi"), "YUdrPQ==");
    EXPECT_EQ(GameUtil::Base64Decode(GameUtil::Base64Encode("mahjong \xE7\x89\x8C")), "mahjong \xE7\x89\x8C");
    EXPECT_EQ(GameUtil::Base64Decode("not base64!"), "");

    GameUtil::PrintByteArray({0, 127, 255});
    // A comma follows each number, the last one included, and the whole array makes a single log
    // entry.
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"info=0,127,255,"});
    // The bits stay the same and only the reading changes, so -1 becomes 255.
    EXPECT_EQ(GameUtil::ConvertSbyteArray2byteArray({-1, 0, 5}), (std::vector<std::uint8_t>{255, 0, 5}));

    const struct {
        const char* version;
        int number;
    } versions[] = {{"1.2.3", 123}, {"2.10.0", 2100}, {"1.x", 0}};
    // The digits are joined without the dots, so "2.10.0" gives 2100. A version with a letter in
    // it gives 0.
    for (const auto& v : versions) {
        engine::Application::SetVersion(v.version);
        EXPECT_EQ(GameUtil::GetVersionInt(), v.number) << v.version;
    }
    EXPECT_EQ(GameUtil::TotalSeconds(std::chrono::system_clock::time_point(std::chrono::milliseconds(5999))), 5);
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    EXPECT_FALSE(GameUtil::IsNetworkReachability());
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_TRUE(GameUtil::IsNetworkReachability());
}

TEST_F(GameUtilTest, CopyStreamLengths) {
    const std::string data(4500, 'x');
    const struct {
        std::int64_t length;
        std::size_t copied;
    } cases[] = {{10, 10}, {2500, 2500}, {9000, 4500}, {-1, 4500}, {0, 2000}};
    // A length beyond the end stops at the 4500 bytes available, and -1 copies everything. A
    // length of 0 is not "nothing": 2000 bytes are copied.
    for (const auto& c : cases) {
        std::istringstream in(data);
        std::ostringstream out;
        GameUtil::CopyStream(in, out, c.length);
        EXPECT_EQ(out.str().size(), c.copied) << c.length;
    }
}

}  // namespace

namespace gameutil_enum_test {
enum class Suit { Wan = 0, Tong = 1, Tiao = 2 };
GAME_ENUM(Suit, Wan, Tong, Tiao)
}  // namespace gameutil_enum_test

namespace {

TEST_F(GameUtilTest, EnumCountsAndNames) {
    EXPECT_EQ(GameUtil::GetEnumCount<gameutil_enum_test::Suit>(), 3);
    EXPECT_EQ(GameUtil::GetEnumStrs<gameutil_enum_test::Suit>(), (std::vector<std::string>{"Wan", "Tong", "Tiao"}));
    // A type without registered names counts 0 members and gives an empty result, not an empty
    // list.
    EXPECT_EQ(GameUtil::GetEnumCount<int>(), 0);
    EXPECT_FALSE(GameUtil::GetEnumStrs<int>());
}

TEST_F(GameUtilTest, SafeAreaLayersAndSprites) {
    engine::Screen::SetResolution(800, 600, false);
    EXPECT_EQ(GameUtil::GetSafeArea(), engine::Rect(0, 0, 800, 600));

    // A root with a renderer and two children, the second with a renderer and a child of its own.
    engine::SceneObject* root = engine::SceneObject::Create("Root");
    auto* rootRenderer = root->AddComponent<engine::Renderer>();
    engine::SceneObject* first = engine::SceneObject::Create("First");
    engine::SceneObject* second = engine::SceneObject::Create("Second");
    engine::SceneObject* inner = engine::SceneObject::Create("Inner");
    first->GetTransform()->SetParent(root->GetTransform(), false);
    second->GetTransform()->SetParent(root->GetTransform(), false);
    inner->GetTransform()->SetParent(second->GetTransform(), false);
    auto* secondRenderer = second->AddComponent<engine::Renderer>();
    auto* innerRenderer = inner->AddComponent<engine::Renderer>();
    // The layer reaches all four objects, including First, which has no renderer. A child's order
    // is twice its parent's plus its own index among the siblings, so First, though it draws
    // nothing, pushes Second to index 1.
    GameUtil::SetLayer(root, 5, "UI", 3);
    for (engine::SceneObject* o : {root, first, second, inner}) EXPECT_EQ(o->Layer(), 5) << o->Name();
    EXPECT_EQ(rootRenderer->sortingLayerName, "UI");
    EXPECT_EQ(rootRenderer->sortingOrder, 3);
    EXPECT_EQ(secondRenderer->sortingOrder, 7);   // 3 * 2 + 1
    EXPECT_EQ(innerRenderer->sortingOrder, 14);   // 7 * 2 + 0
    innerRenderer->sortingOrder = 9;
    GameUtil::SetLayer(inner, 2, "Top", -1);      // a negative order keeps the order
    EXPECT_EQ(innerRenderer->sortingOrder, 9);
    EXPECT_EQ(innerRenderer->sortingLayerName, "Top");

    auto texture = std::make_shared<engine::Texture2D>("Face", 32, 40);
    auto sprite = GameUtil::TextureToSprite(texture);
    ASSERT_TRUE(sprite);
    // The sprite covers the whole texture, has its pivot in the corner at (0, 0) and refers to the
    // same texture object, not a copy.
    EXPECT_EQ(sprite->GetRect(), engine::Rect(0, 0, 32, 40));
    EXPECT_EQ(sprite->Pivot(), engine::Vector2(0, 0));
    EXPECT_EQ(sprite->GetTexture(), texture);
    EXPECT_EQ(GameUtil::TextureToSprite(nullptr), nullptr);
}

TEST_F(GameUtilTest, SceneFilesOfAFolderFromTheAssetsPartOn) {
    TempFolder folder;
    // Two scenes at different depths tell the flat listing from the recursive one, and the text
    // file must appear in neither.
    for (const char* file : {"Assets/Scenes/Home.scene", "Assets/Scenes/Levels/L1.scene", "Assets/Scenes/notes.txt"}) {
        std::filesystem::create_directories(std::filesystem::path(folder / file).parent_path());
        std::ofstream(folder / file) << "{}";
    }
    std::vector<std::string> top, all;
    GameUtil::GetDirs(folder / "Assets/Scenes", top, false);
    GameUtil::GetDirs(folder / "Assets/Scenes", all, true);
    // The order in which a directory is walked is unspecified, so the list is sorted before
    // comparing.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(top, (std::vector<std::string>{"Assets/Scenes/Home.scene"}));
    EXPECT_EQ(all, (std::vector<std::string>{"Assets/Scenes/Home.scene", "Assets/Scenes/Levels/L1.scene"}));
    // A missing folder adds nothing and throws nothing, and the two entries already in the list
    // stay.
    GameUtil::GetDirs(folder / "none", all, true);
    EXPECT_EQ(all.size(), 2u);
}

}  // namespace
