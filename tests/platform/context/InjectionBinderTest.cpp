/*
 * Checks how the injection binder resolves a type, with an optional name, to a given object, a new
 * object or a singleton. Binding the same key again replaces the earlier binding, and the first
 * test uses this to go through the forms in turn. The second test joins two binders through one
 * store and checks which bindings cross over.
 */
#include "platform/context/InjectionBinder.h"

#include <gtest/gtest.h>

namespace {

struct IService {
    // The virtual destructor makes the type polymorphic, which the dynamic_cast in the first test
    // needs.
    virtual ~IService() = default;
};
struct Service : IService {};
struct Model {
    int level = 0;
};

TEST(InjectionBinderTest, ValuesImplementationsAndSingletons) {
    context::InjectionBinder binder;
    Model model;
    binder.Bind<Model>().ToValue(&model);
    // The binder hands out the very object it was given, which the caller goes on owning.
    EXPECT_EQ(binder.GetInstance<Model>().get(), &model);

    binder.Bind<IService>().To<Service>();
    auto a = binder.GetInstance<IService>();
    auto b = binder.GetInstance<IService>();
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);  // a fresh object each time
    EXPECT_NE(dynamic_cast<Service*>(a.get()), nullptr);

    binder.Bind<IService>().To<Service>().ToSingleton();
    EXPECT_EQ(binder.GetInstance<IService>(), binder.GetInstance<IService>());

    binder.Bind<Model>();  // bound to itself
    EXPECT_NE(binder.GetInstance<Model>().get(), &model);
}

TEST(InjectionBinderTest, NamesCrossContextAndUnbind) {
    // Both binders get the same store, and that is their only link: what is marked as
    // cross-context goes through it.
    auto shared = std::make_shared<context::InjectionBinder::CrossContextStore>();
    context::InjectionBinder first(shared), second(shared);
    Model a, b;
    first.Bind<Model>("a").ToValue(&a).CrossContext();
    first.Bind<Model>("b").ToValue(&b);
    EXPECT_EQ(second.GetInstance<Model>("a").get(), &a);
    EXPECT_EQ(second.GetInstance<Model>("b"), nullptr);  // stays in its own context
    EXPECT_EQ(first.GetInstance<Model>(), nullptr);      // unnamed is another key

    second.Unbind<Model>("a");  // a cross-context binding can be removed from any context
    EXPECT_FALSE(first.HasBinding<Model>("a"));
    EXPECT_EQ(first.GetInstance<Model>("a"), nullptr);
}

}  // namespace
