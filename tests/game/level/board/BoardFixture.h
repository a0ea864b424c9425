/*
 * Builds a playable board for tests from level data that they write as text. SetUp prepares the
 * data folder and the signal recorders, WriteLevels fills the level files and the static tables,
 * MakeBoard creates the scene, and Play starts a level through the game's start signal. Play needs
 * both the levels and the board. Tests then act through Pick, which sends the pick signal
 * directly, or through Tap, which goes by way of touch input, and read the outcome from the board,
 * opened and events. Time passes only in Step and the helpers built on it.
 */
#pragma once
// A board on the manual clock: level files written to a temporary data folder, a face table, a
// camera looking down on the board with a physics ray caster, the 7 tray places, and taps at
// the screen points of tiles.
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/EventSystem.h"
#include "engine/Input.h"
#include "engine/PhysicsRaycaster.h"
#include "engine/SceneObject.h"
#include "game/data/tables/TableTemplates.h"
#include "game/frame/context/GameSignalManager.h"
#include "game/level/board/Game3DControl.h"
#include "game/level/leveldata/GameDataManager.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/PlayerModel.h"
#include "game/services/userreport/HalvexUtils.h"
#include "game/ui/screens/UISignalManager.h"
#include "tests/support/TestWorld.h"

class BoardTest : public WorldTest {
protected:
    static constexpr float Frame = 1.0f / 60;

    void SetUp() override {
        WorldTest::SetUp();
        // The process id keeps test processes that run side by side out of each other's folder;
        // tests within one process reuse the name, so TearDown removes the folder.
        _dir = std::filesystem::temp_directory_path() / ("board-" + std::to_string(::getpid()));
        // The folders must exist before level files are written, since an ofstream creates none.
        std::filesystem::create_directories(_dir / "Resources" / "Configs" / "tiles");
        // The tile template and its looks come from the game's content.
        const std::filesystem::path content = std::filesystem::path(TILEGAME_CONTENT_DIR) / "Resources";
        for (const char* folder : {"Prefabs/Match3D", "Materials/Match3D"}) {
            std::filesystem::create_directories(_dir / "Resources" / folder);
            // Overwriting lets the copy succeed over files left in a folder of the same name;
            // without it an existing file would make the copy throw.
            std::filesystem::copy(content / folder, _dir / "Resources" / folder, std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        }
        engine::Application::SetDataPath(_dir.string());
        UISignalManager::Instance()->OpenUISignal.AddListener(
            [this](OpenUICommandParam p) { opened.push_back(p); });
        auto& s = Signals();
        s.Pause3DGameSignal.AddListener([this] { events.push_back("pause"); });
        s.Finish3DGameSignal.AddListener([this] { events.push_back("finish"); });
        s.StartPlayEndSignal.AddListener([this] { events.push_back("playable"); });
    }
    void TearDown() override {
        // The world is taken down before its data folder is deleted. With the error code, a failed
        // removal neither throws nor fails the test.
        WorldTest::TearDown();
        std::error_code ignored;
        std::filesystem::remove_all(_dir, ignored);
    }

    static GameSignalManager::CommandManager& Signals() { return GameSignalManager::Instance()->CommandSignalManager; }

    // Catalogue rows {level, map, faces} and the layouts by map number; the keys below the
    // highest level take the first row's map and faces. Every level row deals its faces in table
    // order (1, 2, 3 ...).
    void WriteLevels(const std::vector<std::array<int, 3>>& rows, const std::vector<std::pair<int, std::string>>& maps,
                     int faces = 8) {
        int top = 0;
        for (const auto& r : rows) top = std::max(top, r[0]);
        std::string catalogue = R"({"LevelObjs":[)";
        for (int key = 1; key <= top; ++key) {
            // With rows {1, 5, 8} and {3, 6, 10}, top is 3: key 2 has no row and gets map 5 with 8
            // faces, key 3 gets map 6 with 10. If a level is listed twice, the last row wins.
            std::array<int, 3> row = rows.front();
            for (const auto& r : rows)
                if (r[0] == key) row = r;
            if (key > 1) catalogue += ",";
            catalogue += "{\"ID\":" + std::to_string(key) + ",\"Map\":" + std::to_string(row[1]) +
                         ",\"Difficulty\":" + std::to_string(row[2]) + "}";
            _rows.push_back(std::make_unique<TableTemplateLevelIntegral>(key));
            _rows.back()->SetTemplateId(key);
            _rows.back()->Type = 1;
            TableTemplateLevelIntegral::LevelDatas[key] = _rows.back().get();
        }
        WriteLevelFile("config", catalogue + "]}");
        for (const auto& [map, text] : maps) WriteLevelFile(std::to_string(map), text);
        for (int id = 1; id <= faces; ++id) {
            _faces.push_back(std::make_unique<TableTemplateMahjong>(id - 1));
            _faces.back()->SetTemplateId(id);
            // Unlock level 0 keeps every face available from the first level on.
            _faces.back()->UnlockLevel = 0;
            _faces.back()->Type = id;
            TableTemplateMahjong::MahjongTemplates.push_back(_faces.back().get());
        }
        // Comes last, when the files are written and the tables are filled.
        GameDataManager::Instance()->Init();
    }

    // One layer row of `count` places 100 map units apart.
    static std::string Row(int count, int depth = 0, int x0 = 0) {
        std::string t;
        for (int i = 0; i < count; ++i) t += (i ? "," : "") + std::string("[") + std::to_string(i * 100) + ",0,0]";
        return "{\"p\":[" + std::to_string(x0) + ",0," + std::to_string(depth) + "],\"t\":[" + t + "]}";
    }
    // Joins the layers in the order given; a single Row(1) becomes
    // {"l":[{"p":[0,0,0],"t":[[0,0,0]]}]}.
    static std::string Layout(const std::vector<std::string>& layers) {
        std::string l;
        for (std::size_t i = 0; i < layers.size(); ++i) l += (i ? "," : "") + layers[i];
        return "{\"l\":[" + l + "]}";
    }

    // The file holds the result of getAnotherByte and not the plain JSON, so a layout cannot be
    // written straight to disk. Binary mode keeps those bytes unchanged. A failed assertion leaves
    // only this function; the caller goes on.
    void WriteLevelFile(const std::string& name, const std::string& text) {
        auto bytes = ThirdInnerSdk::Base::HalvexUtils::getAnotherByte(std::vector<std::uint8_t>(text.begin(), text.end()));
        ASSERT_TRUE(bytes);
        std::ofstream out(_dir / "Resources" / (GameDataManager::ResourcePathOf(name) + ".bytes"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    }

    // The scene: the board, its camera and tray, started and with its face materials.
    void MakeBoard() {
        engine::SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        auto* cam = engine::SceneObject::Create("Camera3D");
        cam->GetTransform()->SetPosition({0, 10, 0});
        // The quarter turn about x points the camera, 10 units up, straight down at the board.
        cam->GetTransform()->SetRotation(engine::Quaternion::Euler(90, 0, 0));
        camera = cam->AddComponent<engine::Camera>();
        cam->AddComponent<engine::PhysicsRaycaster>();
        auto* root = engine::SceneObject::Create("Game3D");
        auto child = [&](const std::string& name, engine::Vector3 at = {}) {
            auto* o = engine::SceneObject::Create(name);
            o->GetTransform()->SetParent(root->GetTransform());
            o->GetTransform()->SetPosition(at);
            return o;
        };
        // The references below are all filled in before the first frame runs at the Step further
        // down.
        board = root->AddComponent<Game3DControl>();
        board->Camera3D = camera;
        board->Models = child("Models")->GetTransform();
        board->ModelPool = child("ModelPool")->GetTransform();
        // The places run from x = -1.65 to -1.65 + 6 * 0.55 = 1.65, so the tray is centred on 0.
        for (int i = 0; i < 7; ++i) board->PutPlaces.emplace_back(child("Put" + std::to_string(i), {-1.65f + 0.55f * static_cast<float>(i), 0.22f, -4})->GetTransform());
        board->PlateObj = child("Plate");
        board->BotttomObj = child("Bottom", {0, 0, -3.5f})->GetTransform();
        board->Hand = child("Hand", {0, 2, 0})->GetTransform();
        board->Hand->GetSceneObject()->SetActive(false);
        Step();
        GameModel::Instance()->InitMaterials();
    }

    void Step(int frames = 1) { Runtime().StepFrames(frames, Frame); }
    // Rounds up and adds a frame, so that rounding cannot cut the wait short: Wait(0.01) is 0.6 of
    // a frame, rounded up to 1, and steps 2.
    void Wait(float seconds) { Step(static_cast<int>(std::ceil(seconds / Frame)) + 1); }

    // Starts the level and waits until it is playable and new starts are accepted again.
    void Play(int level) {
        PlayerModel::Instance()->SetLevel(level);
        Signals().Start3DGameSignal.Dispatch(level);
        Wait(8);
        ASSERT_FALSE(board->IsStarting);
    }

    std::vector<MahjongControl*> Tiles() const { return board->BoardTiles(); }
    // A snapshot of the moment: ask again after a pick or a step, since both conditions may have
    // changed.
    std::vector<MahjongControl*> FreeOfFace(int face) const {
        std::vector<MahjongControl*> out;
        for (MahjongControl* t : Tiles())
            if (t->TemplateId() == face && t->CanPicked() && !t->IsPicked()) out.push_back(t);
        return out;
    }
    void Pick(MahjongControl* tile) { Signals().PickOneModelSignal.Dispatch(tile, false); }
    std::vector<int> Tray() const { return board->TrayFaces(); }

    engine::Vector2 ScreenOf(const MahjongControl* tile) const {
        engine::Vector3 s = camera->WorldToScreenPoint(tile->GetTransform()->Position());
        return {s.x, s.y};
    }
    // Touch down and touch up each get their own frame; within a single frame the press could be
    // missed. A tap therefore moves the clock by two frames.
    void Tap(engine::Vector2 at) {
        engine::Input::BeginTouch(0, at);
        Step();
        engine::Input::EndTouch(0);
        Step();
    }

    int OpenedCount(UIDefine::Name name) const {
        int n = 0;
        for (const auto& p : opened) n += p.UIName == name;
        return n;
    }

    // Null until MakeBoard has run. Both point to components that belong to their scene objects,
    // so the fixture does not delete them.
    Game3DControl* board = nullptr;
    engine::Camera* camera = nullptr;
    std::vector<OpenUICommandParam> opened;
    std::vector<std::string> events;

private:
    std::filesystem::path _dir;
    // These vectors own the rows; the static tables keep raw pointers to them, which are valid
    // only while this fixture lives.
    std::vector<std::unique_ptr<TableTemplateMahjong>> _faces;
    std::vector<std::unique_ptr<TableTemplateLevelIntegral>> _rows;
};
