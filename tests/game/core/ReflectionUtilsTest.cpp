/*
 * Registers three sample types by name, with constructors, a base, fields and static members, then
 * creates, calls and walks them through their TypeInfo. The fixture does the registering in SetUp,
 * and the tests get the types back by name or with TypeOf. Creation failures are read from the
 * log, because New gives an empty result instead of throwing. The static counter in Box outlives a
 * single test, so a test that checks it sets it first.
 */
#include "game/core/ReflectionUtils.h"

#include <stdexcept>

#include "tests/support/TestWorld.h"

namespace {

// Carries a string so that two attributes of this type on one member can be told apart.
struct NameAttribute : Attribute {
    explicit NameAttribute(std::string n) : Name(std::move(n)) {}
    std::string Name;
};
struct OtherAttribute : Attribute {};

// Abstract, so creating it directly has to fail, and polymorphic, which the dynamic_cast in the
// member walk depends on.
struct Shape {
    virtual ~Shape() = default;
    virtual int Sides() const = 0;
};

struct Box : Shape {
    Box() = default;
    Box(int w, std::string l) : width(w), label(std::move(l)) {
        // Lets a constructor fail after its arguments matched: {-1, "bad"} selects this overload
        // and then ends as a logged exception.
        if (w < 0) throw std::invalid_argument("negative width");
    }
    int Sides() const override { return 4; }
    int width = 1;
    std::string label = "box";
    // Registered without attributes, so the attribute walks must pass over it.
    int hidden = 0;
    static int s_Made;
};
int Box::s_Made = 0;

// Declaring the int constructor suppresses the implicit default one.
struct NoDefault {
    explicit NoDefault(int v) : value(v) {}
    int value;
};

class ReflectionUtilsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        ReflectionUtils::Register<Shape>("Game.Shape");
        ReflectionUtils::Register<Box>("Game.Box")
            .Constructor()
            .Constructor<int, std::string>()
            .Base<Shape>()
            .StaticFunction("Count", [](const ReflectionArgs& args) { Box::s_Made += std::any_cast<int>(args.at(0)); })
            .Field("width", &Box::width, {std::make_shared<NameAttribute>("w"), std::make_shared<NameAttribute>("w2")})
            .Field("label", &Box::label, {std::make_shared<OtherAttribute>()})
            .Field("hidden", &Box::hidden)
            .StaticField("s_Made", &Box::s_Made, {std::make_shared<NameAttribute>("made")});
        // With int as the only registered signature, both an empty argument list and a string
        // argument miss.
        ReflectionUtils::Register<NoDefault>("Game.NoDefault").Constructor<int>();
    }
};

TEST_F(ReflectionUtilsTest, NewPicksTheMatchingConstructor) {
    const TypeInfo* box = ReflectionUtils::FindByName("Game.Box");
    ASSERT_EQ(box, ReflectionUtils::TypeOf<Box>());
    auto plain = ReflectionUtils::New<Box>(box);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->label, "box");
    // The label is wrapped in std::string because the argument types must match the registered
    // constructor; a bare literal would arrive as a const char pointer.
    auto made = ReflectionUtils::New<Box>(box, {5, std::string("crate")});
    ASSERT_TRUE(made);
    EXPECT_EQ(made->width, 5);
    // The object is a Box seen through its registered base, so the virtual call answers 4.
    auto asShape = ReflectionUtils::New<Shape>(box);
    ASSERT_TRUE(asShape);
    EXPECT_EQ(asShape->Sides(), 4);
    EXPECT_EQ(log.Count(engine::LogType::Exception), 0);
}

// Each cause has its own message, and the counts filter by text, so entries left by earlier steps
// don't disturb later ones.
TEST_F(ReflectionUtilsTest, NewFailuresAreLoggedAndGiveNull) {
    EXPECT_FALSE(ReflectionUtils::New(ReflectionUtils::TypeOf<NoDefault>()));
    EXPECT_EQ(log.Count(engine::LogType::Exception, "No parameterless constructor defined for type 'Game.NoDefault'."), 1);
    EXPECT_FALSE(ReflectionUtils::New(ReflectionUtils::TypeOf<NoDefault>(), {std::string("x")}));
    EXPECT_EQ(log.Count(engine::LogType::Exception, "Constructor on type 'Game.NoDefault' not found."), 1);
    EXPECT_FALSE(ReflectionUtils::New(ReflectionUtils::TypeOf<Shape>()));
    EXPECT_EQ(log.Count(engine::LogType::Exception, "Cannot create an abstract class"), 1);
    EXPECT_FALSE(ReflectionUtils::New(ReflectionUtils::TypeOf<Box>(), {-1, std::string("bad")}));
    EXPECT_EQ(log.Count(engine::LogType::Exception, "negative width"), 1);
    // Creating the Box would succeed here; it is the cast to the unrelated NoDefault that fails.
    EXPECT_FALSE(ReflectionUtils::New<NoDefault>(ReflectionUtils::TypeOf<Box>()));
    EXPECT_EQ(log.Count(engine::LogType::Exception, "Unable to cast object of type 'Game.Box'"), 1);
    EXPECT_FALSE(ReflectionUtils::New(nullptr));
}

TEST_F(ReflectionUtilsTest, StaticFunctionsByName) {
    Box::s_Made = 0;
    ReflectionUtils::CallStaticFunction(ReflectionUtils::TypeOf<Box>(), "Count", {3});
    EXPECT_EQ(Box::s_Made, 3);
    // An unknown name is logged as an error and does not throw.
    ReflectionUtils::CallStaticFunction(ReflectionUtils::TypeOf<Box>(), "Missing");
    EXPECT_EQ(log.Count(engine::LogType::Error, "Game.Box中找不到静态函数：Missing"), 1);
}

// The list holds one pair per attribute, not per member: width gives two and s_Made one, in
// registration order, while label and hidden give none.
TEST_F(ReflectionUtilsTest, AttributedMembersInOrderAndTheCache) {
    const TypeInfo* box = ReflectionUtils::TypeOf<Box>();
    auto first = ReflectionUtils::GetMemberInfoAndAttributePairs<NameAttribute>(box, false);
    auto second = ReflectionUtils::GetMemberInfoAndAttributePairs<NameAttribute>(box, false);
    // Compares the handles, not the contents: without caching, each call builds its own list.
    EXPECT_NE(first, second);
    ASSERT_EQ(first->size(), 3u);  // width carries the attribute twice
    EXPECT_EQ((*first)[0].Attribute->Name, "w");
    EXPECT_EQ((*first)[1].Attribute->Name, "w2");
    EXPECT_EQ((*first)[2].Member->Name, "s_Made");

    auto cached = ReflectionUtils::GetMemberInfoAndAttributePairs<NameAttribute>(box, true);
    // Once a call with true has stored the list, a call with false gets it too; the flag decides
    // about storing, not about looking up.
    EXPECT_EQ(ReflectionUtils::GetMemberInfoAndAttributePairs<NameAttribute>(box, false), cached);
    // The cache is keyed by attribute type too.
    auto other = ReflectionUtils::GetMemberInfoAndAttributePairs<OtherAttribute>(box, false);
    ASSERT_EQ(other->size(), 1u);
    EXPECT_EQ((*other)[0].Member->Name, "label");
}

TEST_F(ReflectionUtilsTest, ProcessMembersBindsFieldsOfTheInstancesOwnType) {
    Box box;
    Shape* shape = &box;
    std::vector<std::string> seen;
    ReflectionUtils::ProcessMemberWithCustomAttribute<OtherAttribute, FieldInfo>(
        shape,
        [&](Shape* instance, const FieldInfo& field, const OtherAttribute&) {
            seen.push_back(field.Name);
            // The static type is Shape, so dynamic_cast to void* is used to get the address of the
            // complete Box that the field belongs to.
            field.SetValue(dynamic_cast<void*>(instance), std::string("bound"));
        },
        true);
    EXPECT_EQ(seen, (std::vector<std::string>{"label"}));
    EXPECT_EQ(box.label, "bound");

    // Asking for properties where fields are registered is a cast error to the caller.
    auto walkAsProperties = [&] {
        ReflectionUtils::ProcessMemberWithCustomAttribute<OtherAttribute, PropertyInfo>(
            shape, [](Shape*, const PropertyInfo&, const OtherAttribute&) {}, false);
    };
    // Calling through the lambda keeps the commas between the template arguments out of the macro,
    // which would split on them.
    EXPECT_THROW(walkAsProperties(), std::bad_cast);

    Box::s_Made = 0;
    ReflectionUtils::ProcessStaticFieldWithCustomAttributes<NameAttribute>(
        ReflectionUtils::TypeOf<Box>(), [&](void*, const FieldInfo& field, const NameAttribute&) {
            // width carries a NameAttribute as well, so the guard makes sure that null is passed
            // as the instance for static fields only.
            if (field.IsStatic) field.SetValue(nullptr, 12);
        });
    EXPECT_EQ(Box::s_Made, 12);
}

}  // namespace
