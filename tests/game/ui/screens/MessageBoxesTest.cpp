// The framework's message boxes opened through the screen manager from their shipped
// templates: texts from their parameters or a message-box row in the current language, and
// the two kinds of buttons (mapped through the mediator with the click sound, or replaced by
// the box's own action without it).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Image.h"
#include "engine/Screen.h"
#include "engine/ScreenCapture.h"
#include "engine/Texture.h"
#include "game/assets/audio/AudioManager.h"
#include "game/assets/scenes/SceneModel.h"
#include "game/data/language/LanguageManager.h"
#include "game/data/tables/TableTemplates.h"
#include "game/frame/ClientSDKManager.h"
#include "game/frame/context/ContextRoot.h"
#include "game/ui/screens/UIContext.h"
#include "tests/game/data/TableTestSupport.h"
#include "tests/game/ui/screens/ScreenTestSupport.h"

namespace {

using namespace screentest;

// The start signal carries no data; it is the type SignalMVCSContext is instantiated with.
struct BoxStartSignal : context::Signal<> {};
// Execute is empty because starting the context has nothing to do here; the tests open each box
// themselves.
struct BoxStartCommand : context::Command {
    void Execute() {}
};
// The UI context's message-box part: the boxes' screens and the close command.
struct BoxContext : SignalMVCSContext<BoxStartSignal> {
    using SignalMVCSContext::SignalMVCSContext;
    // OpenBox dispatches on the same UISignalManager singleton that is bound here, so a box
    // reaches OpenMessageBoxCommand through this binding. Without it the dispatch would have no
    // command to run and GetActiveUI would find no box.
    void MapBindings() override {
        SignalMVCSContext::MapBindings<UISignalManager, UIModel, BoxStartCommand>(UISignalManager::Instance(), UIModel::Instance());
        GetCommandBinder().Bind(UISignalManager::Instance()->CloseUISignal).To<CloseUICommand>();
        GetCommandBinder().Bind(UISignalManager::Instance()->OpenMessageBoxSignal).To<OpenMessageBoxCommand>();
        GetCommandBinder().Bind(UISignalManager::Instance()->OpenUISignal).To<OpenUICommand>();
        BindScreens(UIScreens{});
    }
};
struct BoxRoot : ContextRoot<BoxRoot, BoxContext> {
    void Awake() override { CreateContext<BoxContext>(); }
};

// Boxes are opened in two ways: OpenBox sends a parameter through the signal and its command,
// while Open hands raw parameters straight to the model. After either, a test reads the labels,
// taps buttons through their click delegates and steps a frame before it asks whether the box is
// still open.
class MessageBoxesTest : public ScreenTest {
protected:
    // The base SetUp must run first, because it creates the config that Row adds to and the
    // canvases for the layers. The context root comes last, when tables, texts and screen rows are
    // in place.
    void SetUp() override {
        ScreenTest::SetUp();
        // The audio row loaded next names UI/UI_Button; this is the sound file behind it.
        CopyContent("Audios/UI/UI_Button.wav");
        // After its id, name and box screen, a message_box row pairs each label with a language
        // id, where -1 stands for no text. The last column is the row's say on closing at confirm:
        // true for LogOut (6), false for ForceUpdate (12).
        LoadTables(HubData(),
                   {{"audio", {{"200000", "Button", "UI/UI_Button", "UI", "false", "false", "false", "1"}}},
                    {"message_box",
                     {{"6", "LogOut", "MessageBox1", "title", "10010", "content", "10011", "", "content2", "-1",
                       "warning", "10012", "confirm", "10026", "cancel", "10027", "true"},
                      {"12", "ForceUpdate", "MessageBox1", "title", "10020", "content", "10021", "", "content2", "-1",
                       "warning", "-1", "confirm", "10026", "cancel", "10027", "false"}}}});
        // Title, content and warning differ between the two languages, so a box filled in the
        // wrong one shows up. These are the ids row 6 refers to: 10010 to 10012 for the texts,
        // 10026 and 10027 for the buttons.
        AddLanguage(10010, "Log out", "Déconnexion");
        AddLanguage(10011, "Do you want to log out?", "Voulez-vous vous déconnecter ?");
        AddLanguage(10012, "Unsaved play is lost.", "La partie en cours est perdue.");
        AddLanguage(10026, "OK", "OK");
        AddLanguage(10027, "Cancel", "Annuler");
        ClientSDKManager::Instance()->Init();
        for (Name name : {Name::MessageBox, Name::MessageBox1, Name::MessageBox2, Name::MessageBoxBuy,
                          Name::MessageBoxConnection, Name::MessageTextBox}) {
            // One string serves as both the template's file name and the view class to create.
            // MessageBox1, for example, gives MessageBox1UIView, read from
            // Prefabs/UIs/MessageBox1UIView.prefab.
            const std::string view = UINameText(name) + "UIView";
            CopyContent("Prefabs/UIs/" + view + ".prefab");
            Row(name, UIDefine::OpenType::PopUp, "Cache30", "Prefabs/UIs/" + view, view);
        }
        engine::SceneObject::Create("BoxRoot")->AddComponent<BoxRoot>();
    }
    // Writes straight into the loaded tables, so it can also be called in the middle of a test. An
    // id that is already there gets its row replaced, which the help text test uses to change
    // 44007 between its cases.
    void AddLanguage(int id, std::string english, std::string french) {
        LoadedTables& tables = TablesOf(HubData());
        auto it = std::find_if(tables.begin(), tables.end(),
                               [](const auto& t) { return t.Type == typeid(TableTemplateLanguage); });
        // The first text may find no language table yet. Taking the iterator that insert returns
        // keeps it pointing at the right table, whether the table was found or just added.
        if (it == tables.end()) it = tables.insert(tables.end(), {typeid(TableTemplateLanguage), "TableTemplateLanguage", {}});
        auto row = std::make_shared<TableTemplateLanguage>(static_cast<int>(it->Rows.size()));
        row->SetTemplateId(id);
        row->Contents[static_cast<int>(LanguageType::English)] = std::move(english);
        row->Contents[static_cast<int>(LanguageType::France)] = std::move(french);
        it->Rows[id] = row;
    }

    // The parameters are positional and each std::any must hold the exact type the view expects.
    // The result is null when the screen is not active or its view is of another class, so callers
    // check it before use.
    template <class V>
    V* Open(Name name, std::vector<std::any> params) {
        Model()->OpenUI(name, params, nullptr);
        Frame();
        return dynamic_cast<V*>(Model()->GetActiveUI(name));
    }
    // The box to show is named inside the parameter, so nothing is returned; the test looks the
    // view up by that name afterwards.
    void OpenBox(const OpenMessageBoxCommandParam& param) {
        UISignalManager::Instance()->OpenMessageBoxSignal.Dispatch(param);
        Frame();
    }
    // Calls the click delegate directly, with no pointer position or hit test involved.
    // ASSERT_TRUE leaves just this helper, so after a missing button the test itself carries on
    // with the failure recorded.
    static void Tap(const engine::Ref<EventTriggerListener>& button) {
        ASSERT_TRUE(button);
        engine::PointerEventData data;
        button->OnClickDelegate.Invoke(button->GetSceneObject(), data);
    }
    static std::string TextOf(const engine::Ref<engine::Text>& label) { return label ? label->text() : "<none>"; }
    // This is how the tests tell the two kinds of buttons apart. A check for silence has to come
    // before the first tap on a mediated button in the same test, since that tap starts the sound.
    bool ClickSoundPlaying() const { return ManagerMediator::AudioManager()->IsPlayAudio(AudioId::Button); }
    bool IsOpen(Name name) const { return Model()->IsUIActive(name); }
};

TEST_F(MessageBoxesTest, ABoxFromATableRowShowsTheRowsTextsInTheCurrentLanguage) {
    // Switched before the parameter is built, so the texts are French whether they are looked up
    // then or when the box is shown. Title id 10010, for instance, must come out as Déconnexion.
    LanguageManager::SwitchLanguage(LanguageType::France);
    int confirmed = 0;
    OpenBox(OpenMessageBoxCommandParam(MessageBoxDictType::LogOut, [&] { ++confirmed; }));
    auto* box = dynamic_cast<MessageBox1UIView*>(Model()->GetActiveUI(Name::MessageBox1));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(TextOf(box->Title), "Déconnexion");
    EXPECT_EQ(TextOf(box->Content), "Voulez-vous vous déconnecter ?");
    EXPECT_EQ(TextOf(box->WarningContent), "La partie en cours est perdue.");
    EXPECT_EQ(TextOf(box->ConfirmText), "OK");
    EXPECT_EQ(TextOf(box->CancelText), "Annuler");
    EXPECT_TRUE(box->GetComponent<MessageBox1UIMediator>());
    // One view and one set of show hooks: the template brings none of its own.
    EXPECT_EQ(box->GetSceneObject()->GetComponents<UIView>().size(), 1u);

    // The row closes on confirm: the caller's action, then the box goes, without a click sound.
    Tap(box->Confirm);
    Frame();
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(IsOpen(Name::MessageBox1));
    EXPECT_FALSE(ClickSoundPlaying());
}

TEST_F(MessageBoxesTest, ConfirmClosesOnlyWhenBothTheRowAndTheCallerSaySo) {
    // Closing is the logical AND of the two flags: LogOut (true) with a caller's true closes,
    // LogOut with false stays, and ForceUpdate (false) stays even with a caller's true.
    struct Case {
        MessageBoxDictType row;
        bool callerCloses;
        bool closes;
    } cases[] = {{MessageBoxDictType::LogOut, true, true},
                 {MessageBoxDictType::LogOut, false, false},
                 {MessageBoxDictType::ForceUpdate, true, false}};
    for (const Case& c : cases) {
        int confirmed = 0;
        // The confirm action comes second and the caller's flag for closing is the tenth argument.
        // The empty values between them are there to reach it.
        OpenBox(OpenMessageBoxCommandParam(c.row, [&] { ++confirmed; }, {}, "", "", "", "", "", 0, c.callerCloses));
        auto* box = dynamic_cast<MessageBox1UIView*>(Model()->GetActiveUI(Name::MessageBox1));
        ASSERT_NE(box, nullptr);
        Tap(box->Confirm);
        Frame();
        // The action runs once in each case; the flags decide about closing and not about the
        // call.
        EXPECT_EQ(confirmed, 1);
        EXPECT_EQ(IsOpen(Name::MessageBox1), !c.closes) << static_cast<int>(c.row) << " " << c.callerCloses;
        // Two of the three cases leave the box open. Closing it here makes the next case start
        // with a fresh opening instead of finding the old box.
        Model()->CloseUI(Name::MessageBox1);
        Frame();
    }
}

TEST_F(MessageBoxesTest, CancelRunsTheCallersOwnActionOrElseCloses) {
    int cancelled = 0;
    // The second argument, the confirm action, is left empty and the third is the cancel action. A
    // cancel action takes the place of closing, so the box is still open after the tap.
    OpenBox(OpenMessageBoxCommandParam(MessageBoxDictType::LogOut, {}, [&] { ++cancelled; }, "Leave?"));
    auto* box = dynamic_cast<MessageBox1UIView*>(Model()->GetActiveUI(Name::MessageBox1));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(TextOf(box->Title), "Leave?") << "a given text wins over the row's";
    Tap(box->Cancel);
    Frame();
    EXPECT_EQ(cancelled, 1);
    EXPECT_TRUE(IsOpen(Name::MessageBox1));

    // Shown again from the cache with a parameter without a cancel action: cancel closes it.
    Model()->CloseUI(Name::MessageBox1);
    Frame();
    OpenBox(OpenMessageBoxCommandParam(MessageBoxDictType::LogOut));
    box = dynamic_cast<MessageBox1UIView*>(Model()->GetActiveUI(Name::MessageBox1));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(TextOf(box->Title), "Log out") << "the cached view is filled from the new parameter";
    Tap(box->Cancel);
    Frame();
    // Still 1: the cached view has not kept the cancel action of its first opening.
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(IsOpen(Name::MessageBox1));
}

TEST_F(MessageBoxesTest, AMissingRowIsLoggedAndGivesAnEmptyParameter) {
    // The loaded table has rows 6 and 12, so 99 finds nothing. The parameter is built but not
    // dispatched, because it names no screen to open.
    OpenMessageBoxCommandParam param(static_cast<MessageBoxDictType>(99));
    EXPECT_TRUE(log.Contains("无效的MessageBoxDictType:99"));
    EXPECT_FALSE(param.ConfirmAction);
    // The value -1 marks a parameter without a box, so it cannot be taken for one of the screens
    // the fixture registers.
    EXPECT_EQ(param.MessageBoxUIName, static_cast<Name>(-1));
}

TEST_F(MessageBoxesTest, BuyBoxQuitGoesThroughTheMediatorAndItsButtonsDoNot) {
    int bought = 0;
    // A parameter built without a row takes its texts, action and screen directly from its fields,
    // so this box does not depend on the message_box table.
    OpenMessageBoxCommandParam param;
    param.TitleString = "Lucky box";
    param.ContentString1 = "Buy the lucky box?";
    param.ConfirmAction = [&] { ++bought; };
    param.MessageBoxUIName = Name::MessageBoxBuy;
    OpenBox(param);
    auto* box = dynamic_cast<MessageBoxBuyUIView*>(Model()->GetActiveUI(Name::MessageBoxBuy));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(TextOf(box->Title), "Lucky box");
    EXPECT_EQ(TextOf(box->SureCost1), "Buy the lucky box?");

    Tap(box->RightButton);
    Frame();
    EXPECT_EQ(bought, 1);
    EXPECT_FALSE(ClickSoundPlaying());
    Tap(box->LeftButton);  // an empty cancel action does nothing
    Frame();
    // Checked after both taps, so it shows that neither the confirm action nor the empty cancel
    // closes this box.
    EXPECT_TRUE(IsOpen(Name::MessageBoxBuy));

    Tap(box->Quit);
    Frame();
    // The right button was silent before, so the sound heard now comes from Quit.
    EXPECT_TRUE(ClickSoundPlaying());
    EXPECT_FALSE(IsOpen(Name::MessageBoxBuy));
}

TEST_F(MessageBoxesTest, ThePlainBoxRunsItsActionThenClosesAndKeepsTemplateNamesWithoutARow) {
    std::vector<std::string> heard;
    // Declared as std::function and not as plain lambdas because std::any keeps the exact type: a
    // lambda would be stored as its own closure type, and a cast to std::function<void()> would
    // fail. The titles are wrapped in std::string for the same reason, as a bare literal would be
    // stored as const char*.
    std::function<void()> left = [&] { heard.push_back("left"); };
    std::function<void()> right = [&] { heard.push_back("right"); };
    // The order is left action, right action, title and tip. The warning and the table row, fifth
    // and sixth, are optional and left out here.
    auto* box = Open<MessageBoxUIView>(Name::MessageBox, {std::any(left), std::any(right), std::any(std::string("Title")),
                                                          std::any(std::string("Tip"))});
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(TextOf(box->Title), "Title");
    EXPECT_EQ(TextOf(box->TipText), "Tip");
    EXPECT_EQ(TextOf(box->WarningTipText), "");
    EXPECT_EQ(TextOf(box->LeftBtnName), "Cancel");
    EXPECT_EQ(TextOf(box->RightBtnName), "OK");
    Tap(box->RightButton);
    Frame();
    EXPECT_EQ(heard, std::vector<std::string>{"right"});
    // Unlike the boxes filled from a command parameter, this one sends its buttons through the
    // mediator, so the caller's action and the click sound go together.
    EXPECT_TRUE(ClickSoundPlaying());
    EXPECT_FALSE(IsOpen(Name::MessageBox));

    TableTemplateMessageBox* row = HubData().GetTableData<TableTemplateMessageBox>(6);
    // Parameters are found by position, so the empty tip and warning must be given to reach the
    // row in sixth place. Row 6 has cancel 10027 for the left button and confirm 10026 for the
    // right.
    box = Open<MessageBoxUIView>(Name::MessageBox, {std::any(left), std::any(right), std::any(std::string("T")),
                                                    std::any(std::string()), std::any(std::string()), std::any(row)});
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(TextOf(box->LeftBtnName), "Cancel");
    EXPECT_EQ(TextOf(box->RightBtnName), "OK");
}

TEST_F(MessageBoxesTest, AHelpTextFillsAsManyEntriesAsItHasParts) {
    // The text is split at each bar and the template has two entries. One part fills the first
    // entry and leaves the second inactive; of three parts the first two are shown and the third
    // is dropped.
    struct Case {
        std::string text;
        std::vector<std::string> shown;
    } cases[] = {{"Only one", {"Only one"}}, {"First|Second|Third", {"First", "Second"}}};
    for (const Case& c : cases) {
        // 44007 is the language id behind the Warning type. Both languages get the same text, so
        // the current language makes no difference.
        AddLanguage(44007, c.text, c.text);
        auto* box = Open<MessageTextBoxUIView>(Name::MessageTextBox, {std::any(MessageTextBoxUIView::MessageTextBoxType::Warning)});
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->WarningTipTexts.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            engine::Text* entry = box->WarningTipTexts[i].Get();
            EXPECT_EQ(entry->GetSceneObject()->ActiveSelf(), i < c.shown.size()) << c.text << " " << i;
            if (i < c.shown.size()) {
                EXPECT_EQ(entry->text(), c.shown[i]);
            }
        }
        Model()->CloseUI(Name::MessageTextBox);
        Frame();
    }
    // The value 40 has no language ids. The box reports that in the log but still opens, and its
    // Quit button still works.
    auto* box = Open<MessageTextBoxUIView>(Name::MessageTextBox, {std::any(static_cast<MessageTextBoxUIView::MessageTextBoxType>(40))});
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(log.Contains("LanguageIds not type: 40  please add!!"));
    Tap(box->Quit);
    Frame();
    EXPECT_FALSE(IsOpen(Name::MessageTextBox));
}

TEST_F(MessageBoxesTest, TheConnectionNoticeShowsItsPlainContentOutsideTheLogin) {
    int confirmed = 0;
    OpenMessageBoxCommandParam param;
    param.ConfirmString = "Retry";
    param.ConfirmAction = [&] { ++confirmed; };
    param.MessageBoxUIName = Name::MessageBoxConnection;
    OpenBox(param);
    auto* box = dynamic_cast<MessageBoxConnectionUIView*>(Model()->GetActiveUI(Name::MessageBoxConnection));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(TextOf(box->ConfirmContent), "Retry");
    // Content and Content1 are alternatives: here the first is shown and the second hidden.
    EXPECT_TRUE(box->Content->ActiveSelf());
    EXPECT_FALSE(box->Content1->ActiveSelf());
    Tap(box->Confirm);
    // No frame is stepped after the tap, because the confirm action runs inside the click itself.
    EXPECT_EQ(confirmed, 1);
}

TEST_F(MessageBoxesTest, BuyAndConnectionBoxesShowTheBlurredScreenBehindThem) {
    // The camera, the scene flags and the client config are set before the first box opens, so
    // that opening already finds the blur switched on.
    UIModel::Instance()->UI2DCamera = engine::SceneObject::Create("UI2DCamera")->AddComponent<engine::Camera>();
    SceneModel::Instance()->IsPreloadSceneComplete = SceneModel::Instance()->IsPreloadOtherComplete = true;
    auto client = std::make_shared<ClientConfig>();
    // As the shipped client config has it.
    client->ShowScreenBlur = true;
    client->ScreenBlurDownSampleNum = 2;
    client->ScreenBlurSpreadSize = 3;
    client->ScreenBlurIterations = 2;
    ManagerMediator::ConfigManager()->ClientConfig = client;
    // The screen behind the box: left half black, right half white.
    ScreenDevice* device = ManagerMediator::ScreenDevice();
    device->CurrentResolution = {8, 4};
    device->UIScreenScale = 1;
    engine::Screen::SetResolution(8, 4, false);
    auto picture = engine::ScreenCapture::Source();
    // The edge lies between columns 3 and 4, the two pixels read later. Unblurred they would be
    // exactly 0 and 255, so anything above 0 on the left and below 255 on the right shows that the
    // halves have mixed.
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 4; ++y) picture->SetPixel(x, y, x < 4 ? engine::Color32{0, 0, 0, 255} : engine::Color32{255, 255, 255, 255});

    struct Case {
        Name box;
        // The box's image behind it, and what is hidden while the screen is taken.
        std::function<engine::Image*(UIView*)> background;
        // The two boxes leave the picture differently: the buy box hides the object of its canvas,
        // the connection box its own root object.
        std::function<engine::SceneObject*(UIView*)> hidden;
    };
    const Case cases[] = {
        {Name::MessageBoxBuy,
         [](UIView* v) { return static_cast<MessageBoxBuyUIView*>(v)->Quit->GetComponent<engine::Image>(); },
         [](UIView* v) { return v->Canvas()->GetSceneObject(); }},
        {Name::MessageBoxConnection, [](UIView* v) { return static_cast<MessageBoxConnectionUIView*>(v)->Quit.Get(); },
         [](UIView* v) { return v->GetSceneObject(); }},
    };
    for (const Case& c : cases) {
        OpenMessageBoxCommandParam param;
        param.MessageBoxUIName = c.box;
        OpenBox(param);
        UIView* view = Model()->GetActiveUI(c.box);
        ASSERT_NE(view, nullptr) << UINameText(c.box);
        engine::Image* background = c.background(view);
        ASSERT_NE(background, nullptr) << UINameText(c.box);
        // The shot arrives some frames after opening. The loop stops as soon as the sprite is
        // there, and after five frames the assertion below reports a missing one.
        for (int i = 0; i < 5 && !background->GetSprite(); ++i) Frame();
        EXPECT_TRUE(c.hidden(view)->ActiveSelf()) << UINameText(c.box);
        ASSERT_TRUE(background->GetSprite()) << UINameText(c.box);
        EXPECT_EQ(background->GetSprite()->Name(), "BlurScreenShot");
        EXPECT_EQ(background->color, engine::Color::white());
        // Blurred: the edge between the halves is no longer sharp.
        auto shot = background->GetSprite()->GetTexture();
        EXPECT_GT(shot->GetPixel(3, 1).r, 0) << UINameText(c.box);
        EXPECT_LT(shot->GetPixel(4, 1).r, 255) << UINameText(c.box);
        EXPECT_TRUE(IsOpen(c.box));
        Model()->CloseUI(c.box);
        Frame();

        // Shown again, the box is out of the picture while the screen is read.
        bool hiddenAtShot = false;
        // The reader runs at the moment the screen is taken, so it can note whether the box is
        // hidden right then. It still hands back the painted picture, which leaves the shot itself
        // unchanged.
        engine::ScreenCapture::SetFrameReader([&] {
            if (UIView* shown = Model()->GetActiveUI(c.box)) hiddenAtShot = !c.hidden(shown)->ActiveSelf();
            return engine::ScreenCapture::Source();
        });
        OpenBox(param);
        for (int i = 0; i < 5 && !hiddenAtShot; ++i) Frame();
        // The reader holds a reference to hiddenAtShot, which ends with this pass of the loop, so
        // it has to be removed before then.
        engine::ScreenCapture::SetFrameReader(nullptr);
        EXPECT_TRUE(hiddenAtShot) << UINameText(c.box);
        // The view pointer is from the first opening; it still serves because the closed box was
        // kept in the cache and shown again.
        EXPECT_TRUE(c.hidden(view)->ActiveSelf()) << UINameText(c.box);
        Model()->CloseUI(c.box);
        Frame();
    }
}

}  // namespace
