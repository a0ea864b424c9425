#pragma once
// Creating objects from type values and walking the members of a type that carry a given
// attribute. C++ has no run-time reflection, so types describe themselves once in a registry:
//
//   ReflectionUtils::Register<ConfigManager>("ConfigManager")
//       .Constructor()
//       .Field("ClientConfig", &ConfigManager::ClientConfig,
//              {std::make_shared<ConfigManager::ConfigAttribute>("client")});
//
// Members keep their registration order, which stands for declaration order.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/JsonRecord.h"
#include "engine/TypeName.h"
#include "game/core/PairKeyDictionary.h"
#include "game/frame/log/LogManager.h"

using ReflectionArgs = std::vector<std::any>;

// Base of the attributes that members carry.
class Attribute {
public:
    virtual ~Attribute() = default;
};

class MemberInfo {
public:
    virtual ~MemberInfo() = default;
    std::string Name;
    bool IsStatic = false;
    std::vector<std::shared_ptr<const Attribute>> Attributes;
};

// A field: its value type, and access on an instance (null for a static field). A value of
// another type fails with std::bad_any_cast.
class FieldInfo : public MemberInfo {
public:
    std::type_index FieldType = typeid(void);
    std::function<std::any(const void* instance)> GetValue;
    std::function<void(void* instance, const std::any& value)> SetValue;
};

class PropertyInfo : public MemberInfo {
public:
    std::type_index PropertyType = typeid(void);
    std::function<std::any(const void* instance)> GetValue;
    std::function<void(void* instance, const std::any& value)> SetValue;
};

class TypeInfo {
public:
    struct Constructor {
        std::vector<std::type_index> Parameters;
        std::function<std::shared_ptr<void>(const ReflectionArgs&)> Invoke;
    };

    std::string FullName;
    std::type_index Id = typeid(void);
    bool IsAbstract = false;
    std::vector<Constructor> Constructors;
    std::map<std::string, std::function<void(const ReflectionArgs&)>, std::less<>> StaticFunctions;
    std::vector<std::shared_ptr<const MemberInfo>> Members;
    // Turns a new object of this type into a shared pointer of a registered base, in an any.
    std::map<std::type_index, std::function<std::any(const std::shared_ptr<void>&)>> Upcasts;
    // For JSON record types: reads a text into an object of this type (the most derived
    // pointer); false with the parser's error for a damaged text.
    std::function<bool(void* record, std::string_view text, std::string& error)> ReadJson;
};

template <class A>
struct MemberAttributePair {
    std::shared_ptr<const MemberInfo> Member;
    std::shared_ptr<const A> Attribute;
};

template <class A>
using MemberAttributeList = std::vector<MemberAttributePair<A>>;

class ReflectionUtils {
public:
    // Fills in the registry entry of T.
    template <class T>
    class Registration {
    public:
        explicit Registration(TypeInfo& info) : _info(info) {}

        template <class... P>
        Registration& Constructor() {
            static_assert(std::is_constructible_v<T, P...>);
            _info.Constructors.push_back(
                {{std::type_index(typeid(P))...}, [](const ReflectionArgs& args) -> std::shared_ptr<void> {
                     return Make<P...>(args, std::index_sequence_for<P...>{});
                 }});
            return *this;
        }

        template <class B>
        Registration& Base() {
            static_assert(std::is_base_of_v<B, T>);
            _info.Upcasts[typeid(B)] = [](const std::shared_ptr<void>& p) {
                return std::any(std::shared_ptr<B>(std::static_pointer_cast<T>(p)));
            };
            return *this;
        }

        // The type is a JSON record: texts can be read into it by type value.
        Registration& JsonRecord()
            requires engine::JsonRecordType<T>
        {
            _info.ReadJson = [](void* record, std::string_view text, std::string& error) {
                return engine::JsonRecord::TryFromJson(text, *static_cast<T*>(record), error);
            };
            return *this;
        }

        Registration& StaticFunction(std::string name, std::function<void(const ReflectionArgs&)> fn) {
            _info.StaticFunctions[std::move(name)] = std::move(fn);
            return *this;
        }

        template <class M>
        Registration& Field(std::string name, M T::*member, std::vector<std::shared_ptr<const Attribute>> attributes = {}) {
            auto f = std::make_shared<FieldInfo>();
            f->Name = std::move(name);
            f->Attributes = std::move(attributes);
            f->FieldType = typeid(M);
            f->GetValue = [member](const void* inst) { return std::any(static_cast<const T*>(inst)->*member); };
            f->SetValue = [member](void* inst, const std::any& v) { static_cast<T*>(inst)->*member = std::any_cast<M>(v); };
            _info.Members.push_back(std::move(f));
            return *this;
        }

        template <class M>
        Registration& StaticField(std::string name, M* variable, std::vector<std::shared_ptr<const Attribute>> attributes = {}) {
            auto f = std::make_shared<FieldInfo>();
            f->Name = std::move(name);
            f->IsStatic = true;
            f->Attributes = std::move(attributes);
            f->FieldType = typeid(M);
            f->GetValue = [variable](const void*) { return std::any(*variable); };
            f->SetValue = [variable](void*, const std::any& v) { *variable = std::any_cast<M>(v); };
            _info.Members.push_back(std::move(f));
            return *this;
        }

        template <class M>
        Registration& Property(std::string name, std::function<M(const T&)> get, std::function<void(T&, M)> set,
                               std::vector<std::shared_ptr<const Attribute>> attributes = {}) {
            auto p = std::make_shared<PropertyInfo>();
            p->Name = std::move(name);
            p->Attributes = std::move(attributes);
            p->PropertyType = typeid(M);
            p->GetValue = [get](const void* inst) { return std::any(get(*static_cast<const T*>(inst))); };
            p->SetValue = [set](void* inst, const std::any& v) { set(*static_cast<T*>(inst), std::any_cast<M>(v)); };
            _info.Members.push_back(std::move(p));
            return *this;
        }

    private:
        template <class... P, std::size_t... I>
        static std::shared_ptr<void> Make(const ReflectionArgs& args, std::index_sequence<I...>) {
            return std::make_shared<T>(std::any_cast<P>(args[I])...);
        }

        TypeInfo& _info;
    };

    // Describes T afresh. `fullName` is the name the type is known by in texts
    // ("shell.ClientConfig"); by default the C++ name with its namespaces.
    template <class T>
    static Registration<T> Register(std::string fullName = engine::FullTypeName<T>()) {
        TypeInfo& info = Types()[typeid(T)];
        info = TypeInfo{};
        info.Id = typeid(T);
        info.FullName = std::move(fullName);
        info.IsAbstract = std::is_abstract_v<T>;
        return Registration<T>(info);
    }

    template <class T>
    static const TypeInfo* TypeOf() {
        return Find(typeid(T));
    }
    static const TypeInfo* Find(std::type_index id);
    static const TypeInfo* FindByName(std::string_view fullName);

    // A new object of the type: the parameterless constructor without arguments, else the one
    // whose parameters match them. Any failure is logged as an exception and gives null.
    static std::shared_ptr<void> New(const TypeInfo* type, const ReflectionArgs& args = {});
    // The same as a pointer to T, which is the type itself or one of its registered bases.
    template <class T>
    static std::shared_ptr<T> New(const TypeInfo* type, const ReflectionArgs& args = {}) {
        std::shared_ptr<void> made = New(type, args);
        if (!made) return nullptr;
        if (type->Id == typeid(T)) return std::static_pointer_cast<T>(made);
        auto up = type->Upcasts.find(typeid(T));
        if (up == type->Upcasts.end()) {
            LogManager::LogException("Unable to cast object of type '", type->FullName, "' to type '",
                                     engine::FullTypeName<T>(), "'.");
            return nullptr;
        }
        return std::any_cast<std::shared_ptr<T>>(up->second(made));
    }

    // Calls the type's static function by name; an exception inside it reaches the caller.
    static void CallStaticFunction(const TypeInfo* type, std::string_view methodName, const ReflectionArgs& args = {});

    // The (member, attribute) pairs of the type for attribute type A, in member order, one per
    // attribute. A cached list is returned as it is; needCache stores a newly built one.
    template <class A>
    static std::shared_ptr<const MemberAttributeList<A>> GetMemberInfoAndAttributePairs(const TypeInfo* type,
                                                                                        bool needCache) {
        if (!type) return std::make_shared<const MemberAttributeList<A>>();
        std::shared_ptr<const void> cached;
        if (Cache().TryGetValue(type->Id, typeid(A), cached))
            return std::static_pointer_cast<const MemberAttributeList<A>>(cached);
        auto list = std::make_shared<MemberAttributeList<A>>();
        list->reserve(16);
        for (const auto& member : type->Members)
            for (const auto& attribute : member->Attributes)
                if (auto a = std::dynamic_pointer_cast<const A>(attribute)) list->push_back({member, a});
        if (needCache) Cache().Set(type->Id, typeid(A), list);
        return list;
    }

    // Calls the action per pair with the member taken as an M; a member of another kind
    // throws std::bad_cast.
    template <class A, class M, class I, class F>
    static void HandleList(I* instance, F&& action, const MemberAttributeList<A>& list) {
        for (const auto& pair : list) {
            auto member = std::dynamic_pointer_cast<const M>(pair.Member);
            if (!member) throw std::bad_cast();
            action(instance, *member, *pair.Attribute);
        }
    }

    // HandleList over the pairs of the instance's own (dynamic) type.
    template <class A, class M, class I, class F>
    static void ProcessMemberWithCustomAttribute(I* instance, F&& action, bool needCache) {
        if (!instance) return;
        const TypeInfo* type = Find(typeid(*instance));
        HandleList<A, M>(instance, action, *GetMemberInfoAndAttributePairs<A>(type, needCache));
    }

    // The fields of the type, with no instance; never cached.
    template <class A, class F>
    static void ProcessStaticFieldWithCustomAttributes(const TypeInfo* type, F&& action) {
        HandleList<A, FieldInfo>(static_cast<void*>(nullptr), action, *GetMemberInfoAndAttributePairs<A>(type, false));
    }

    // Test-only: forgets the cached pairs (the registry itself stays).
    static void ResetForTests();

private:
    static std::map<std::type_index, TypeInfo>& Types();
    static PairKeyDictionary<std::type_index, std::type_index, std::shared_ptr<const void>>& Cache();
};
