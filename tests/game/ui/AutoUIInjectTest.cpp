/*
 * Runs the field injector on small views and checks what it fills, logs and connects. MakeView
 * parses a JSON template, copies it into the world, adds a ShopTestView and hands it to the
 * factory, which reads the view's InjectFields table. SetUp must come first, because it tells the
 * factory how a TapListener takes a handler. Clicks on the view, on the widget and on a listener's
 * own handler all end in one vector, so a test can compare their order. The last tests work on
 * path ranges and on touching a widget without the view.
 */
#include "game/ui/AutoUIInject.h"

#include <gtest/gtest.h>

#include "engine/Image.h"
#include "engine/Template.h"
#include "engine/Text.h"
#include "tests/game/core/ClientLogLines.h"
#include "tests/support/TestWorld.h"

namespace {

// Stands for the pointer listener: a list of click handlers called in order.
class TapListener : public engine::Behaviour {
public:
    std::vector<PointerDelegate> OnClickDelegate;
    void Tap() {
        // Handlers get the listener's own object and a null event, so a handler used in these
        // tests must not read the event.
        for (const auto& d : OnClickDelegate) d(GetSceneObject(), nullptr);
    }
};

// Points at the running fixture's vector and is null outside a test. Handlers that push through it
// may run only between SetUp and TearDown.
std::vector<std::string>* g_clicks = nullptr;

// A widget with a field of its own and a click action.
class CounterWidget : public AutoInjectUI {
public:
    // Its table entry gives no path, so the field name is the path: the child called Plus, which
    // starts without a TapListener in these tests.
    engine::Ref<TapListener> Plus;
    void OnRegister() override {
        // The base call goes first: the next line dereferences ViewEventTriggerActions, and
        // nothing in this class creates that map.
        AutoInjectUI::OnRegister();
        (*ViewEventTriggerActions)[Plus.Get()] = [] { g_clicks->push_back("widget plus"); };
    }
    static void InjectFields(AutoUIInjectTable<CounterWidget>& t) { t.Field("Plus", &CounterWidget::Plus); }
};
AUTO_UI_INJECT(CounterWidget);

// Gives the touch test a subclass of the wanted widget to start from.
class DerivedCounterWidget : public CounterWidget {
public:
    // Takes over the base class's entries, so Plus is filled here without being listed again.
    static void InjectFields(AutoUIInjectTable<DerivedCounterWidget>& t) { t.Base<CounterWidget>(); }
};
AUTO_UI_INJECT(DerivedCounterWidget);

// An element view: a plain object made for a child.
class ItemElement : public IUIElementView {
public:
    // The transform is borrowed, not owned. The handler is moved into the element, so the
    // reference that OnClickDelegate returns is good for as long as the element lives.
    ItemElement(engine::Transform* transform, PointerDelegate onClick) : _transform(transform), _onClick(std::move(onClick)) {}
    engine::Transform* Transform() const override { return _transform; }
    const PointerDelegate& OnClickDelegate() const override { return _onClick; }
    // Keeps what Icon held at this moment. Had the fields been filled after this call, the copy
    // would stay null even though Icon itself is set later.
    void OnRegister() override { iconAtRegister = Icon.Get(); }

    engine::Ref<engine::SceneObject> Icon;
    engine::Ref<TapListener> Buy;
    engine::SceneObject* iconAtRegister = nullptr;
    // Paths start at the element's own node: Icon is found at Item/Icon by its field name, and Buy
    // at Item/Button by its explicit path.
    static void InjectFields(AutoUIInjectTable<ItemElement>& t) {
        t.Field("Icon", &ItemElement::Icon).Field("Buy", &ItemElement::Buy, AutoUIInject::Path("Button"));
    }

private:
    engine::Transform* _transform;
    PointerDelegate _onClick;
};
AUTO_UI_INJECT(ItemElement);

// Has one field for each case under test: an object, a component on a deeper path, one on the
// view's own node, an array, a listener, a widget, a plain element, and an int that cannot be
// injected.
class ShopTestView : public engine::Script, public IAutoInjectUI {
public:
    engine::Transform* Transform() const override { return GetTransform(); }
    engine::RectTransform* RectTransform() const override { return nullptr; }
    // Records the name of the clicked object, not of the field, so a tap on Buy reads "view
    // Button".
    void OnClick(engine::SceneObject* go, engine::PointerEventData*) override { g_clicks->push_back("view " + go->Name()); }

    engine::Ref<engine::SceneObject> Title;
    engine::Ref<engine::Text> Label;
    engine::Ref<engine::Image> Background;
    std::vector<engine::Ref<engine::Image>> Stars;
    engine::Ref<TapListener> Close;
    engine::Ref<CounterWidget> Counter;
    std::shared_ptr<ItemElement> Item;
    // The template does have a Price node, so the error for this field comes from its type and not
    // from a missing path. The 7 must survive the injection.
    int Price = 7;

    static void InjectFields(AutoUIInjectTable<ShopTestView>& t) {
        // Title, Counter, Item and Price give no path and are looked up by field name. The range
        // turns "Stars/Star?" from 1, three long, into Stars/Star1, Stars/Star2 and Stars/Star3.
        t.Field("Title", &ShopTestView::Title)
            .Field("Label", &ShopTestView::Label, AutoUIInject::Path("Top/Label"))
            .Field("Background", &ShopTestView::Background, AutoUIInject::Self())
            .Field("Stars", &ShopTestView::Stars, AutoUIInject::Range("Stars/Star?", 1, 3))
            .Field("Close", &ShopTestView::Close, AutoUIInject::Path("Bottom/Close"))
            .Field("Counter", &ShopTestView::Counter)
            .Field("Item", &ShopTestView::Item)
            .Field("Price", &ShopTestView::Price);
    }
};
AUTO_UI_INJECT(ShopTestView);

class AutoUIInjectTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The vector belongs to the fixture object, and gtest makes a new one for each test, so
        // the pointer has to be set every time.
        g_clicks = &clicks;
        // Appends and does not replace, which keeps a handler that was there before the injection,
        // and keeps it first.
        AutoUIInjectFactory::SetPointerListener<TapListener>(
            [](TapListener& l, const PointerDelegate& d) { l.OnClickDelegate.push_back(d); });
    }
    void TearDown() override {
        // The world goes down before the pointer is cleared, so a click handler that runs during
        // the teardown still finds the vector.
        WorldTest::TearDown();
        g_clicks = nullptr;
    }
    // The screen's template, with or without its second star.
    ShopTestView* MakeView(bool withStar2 = true) {
        // The fragment carries its own trailing comma, so the children array is valid JSON with or
        // without it.
        std::string star2 = withStar2 ? R"({"id": 7, "name": "Star2"},)" : "";
        std::string json = R"({"root": {"id": 1, "name": "ShopView", "components": [{"type": "Image"}], "children": [
            {"id": 2, "name": "Title"},
            {"id": 3, "name": "Top", "children": [{"id": 4, "name": "Label", "components": [{"type": "Text"}]}]},
            {"id": 5, "name": "Stars", "children": [{"id": 6, "name": "Star1"}, )" + star2 + R"(
                                                   {"id": 8, "name": "Star3"}]},
            {"id": 9, "name": "Bottom", "children": [{"id": 10, "name": "Close"}]},
            {"id": 11, "name": "Counter", "children": [{"id": 12, "name": "Plus"}]},
            {"id": 13, "name": "Item", "children": [{"id": 14, "name": "Icon"}, {"id": 15, "name": "Button"}]},
            {"id": 16, "name": "Price"}]}})";
        auto prefab = engine::Template::Parse("ShopView", engine::Bytes(json.begin(), json.end()));
        engine::SceneObject* go = engine::SceneObject::Instantiate(prefab->Root());
        // The expected error texts begin with this name, as in "ShopView.Price", so it is set here
        // whatever name the copy was given.
        go->SetName("ShopView");
        // Added before the injection below, so that the test can see this handler run ahead of the
        // view's.
        go->GetTransform()->Find("Bottom/Close")->GetSceneObject()->AddComponent<TapListener>()->OnClickDelegate.push_back(
            [this](engine::SceneObject*, engine::PointerEventData*) { clicks.push_back("own handler"); });
        auto* view = go->AddComponent<ShopTestView>();
        AutoUIInjectFactory::Instance()->GetUIInject(view);
        return view;
    }
    // Only for paths the template holds, since the result of Find is used without a null check.
    engine::SceneObject* At(ShopTestView* v, const char* path) { return v->GetTransform()->Find(path)->GetSceneObject(); }
    std::vector<std::string> Errors() const { return ClientLines(log, engine::LogType::Error); }
    std::vector<std::string> clicks;
};

}  // namespace

TEST_F(AutoUIInjectTest, FillsEveryFieldOfAViewFromItsTemplate) {
    ShopTestView* v = MakeView();
    EXPECT_EQ(v->Title.Get(), At(v, "Title"));
    EXPECT_EQ(v->Label.Get(), At(v, "Top/Label")->GetComponent<engine::Text>());
    EXPECT_EQ(v->Background.Get(), v->GetSceneObject()->GetComponent<engine::Image>());
    ASSERT_EQ(v->Stars.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Added where the template had none.
        std::string path = "Stars/Star" + std::to_string(i + 1);
        EXPECT_EQ(v->Stars[static_cast<std::size_t>(i)].Get(), At(v, path.c_str())->GetComponent<engine::Image>()) << path;
        // Two nulls would also pass the comparison above, so this shows that an Image is really
        // there.
        EXPECT_NE(v->Stars[static_cast<std::size_t>(i)].Get(), nullptr);
    }
    ASSERT_TRUE(v->Counter);
    EXPECT_EQ(v->Counter->Plus.Get(), At(v, "Counter/Plus")->GetComponent<TapListener>());
    ASSERT_TRUE(v->Item);
    EXPECT_EQ(v->Item->Transform(), v->GetTransform()->Find("Item"));
    EXPECT_EQ(v->Item->Icon.Get(), At(v, "Item/Icon"));
    EXPECT_EQ(v->Item->iconAtRegister, At(v, "Item/Icon"));  // OnRegister runs after its fields
    EXPECT_EQ(v->Price, 7);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"ShopView.Price自动注入的字段必须继承自Component、Object或IUIElementView"}));

    // Listeners keep their own handlers and reach the view's after them; the widget handles its own.
    v->Close->Tap();
    // Buy is a field of the element, yet its tap reaches the OnClick of the view that owns the
    // element.
    v->Item->Buy->Tap();
    v->Counter->Plus->Tap();
    EXPECT_EQ(clicks, (std::vector<std::string>{"own handler", "view Close", "view Button", "widget plus"}));
}

TEST_F(AutoUIInjectTest, AMissingPathIsLoggedAndEndsItsArray) {
    ShopTestView* v = MakeView(false);
    // The array keeps its full length of 3 when the search stops at Star2; the slots from the gap
    // on stay empty.
    ASSERT_EQ(v->Stars.size(), 3u);
    EXPECT_TRUE(v->Stars[0]);
    EXPECT_FALSE(v->Stars[1]);
    EXPECT_FALSE(v->Stars[2]);  // Star3 exists but comes after the gap
    // Only the first error is compared, because the Price field, later in the table, logs one of
    // its own.
    EXPECT_EQ(Errors().front(), "字段名 Stars 该UI部件没有标注特性,在节点ShopView下没有找到该UI部件,路径ShopView/Stars/Star2");
    EXPECT_TRUE(v->Close);  // the fields after it are still filled
}

TEST_F(AutoUIInjectTest, RangesNumberTheirPaths) {
    // Every question mark takes the number, so "?/Row?" from 9 gives 9/Row9 and 10/Row10. Without
    // one the number goes at the end, as in Star0. A count of 0 gives no list at all, not an empty
    // one.
    struct Row {
        std::string base;
        int start, count;
        std::optional<std::vector<std::string>> paths;
    } rows[] = {
        {"Item?/Icon", 1, 3, std::vector<std::string>{"Item1/Icon", "Item2/Icon", "Item3/Icon"}},
        {"Star", 0, 2, std::vector<std::string>{"Star0", "Star1"}},
        {"?/Row?", 9, 2, std::vector<std::string>{"9/Row9", "10/Row10"}},
        {"Star", 0, 0, std::nullopt},
    };
    for (const Row& row : rows) EXPECT_EQ(AutoUIInject::Range(row.base, row.start, row.count).Paths, row.paths) << row.base;
}

TEST_F(AutoUIInjectTest, TouchingAWidgetRegistersItOnceAndReplacesADerivedOne) {
    engine::SceneObject* go = engine::SceneObject::Create("Counter");
    engine::SceneObject* plus = engine::SceneObject::Create("Plus");
    plus->GetTransform()->SetParent(go->GetTransform());
    // Only the id is kept, because the touch below destroys this component and its pointer could
    // not be read afterwards.
    const std::int32_t derivedId = go->AddComponent<DerivedCounterWidget>()->InstanceId();
    auto* widget = AutoInjectUI::TouchAutoInjectUI<CounterWidget>(go);
    // The replacement may sit where the destroyed one was: ids tell them apart, addresses do not.
    EXPECT_NE(widget->InstanceId(), derivedId);
    // A derived widget would also fit a CounterWidget pointer, so the exact class name is
    // compared.
    EXPECT_EQ(engine::ComponentTypes::Of(*widget)->name, "CounterWidget");
    EXPECT_EQ(widget->Plus.Get(), plus->GetComponent<TapListener>());
    EXPECT_EQ(AutoInjectUI::TouchAutoInjectUI<CounterWidget>(go)->InstanceId(), widget->InstanceId());
    // Still 1 after two touches: registering again would have added a second listener.
    EXPECT_EQ(widget->OnClickSignal.ListenerCount(), 1u);
    ASSERT_TRUE(widget->ViewEventTriggerActions);
    EXPECT_EQ(widget->ViewEventTriggerActions->size(), 1u);

    EXPECT_EQ(AutoInjectUI::TouchAutoInjectUI<CounterWidget>(nullptr), nullptr);
    // Compares the whole list, so it also shows that the touches above logged no error.
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Can't touch component of a null game object!!!"}));
}
