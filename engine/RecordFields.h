#pragma once
// More field kinds for templates, for the components that need them: curves
// (engine/AnimationCurve.h), optional values (null for none), shared values (a copy is a new
// one), text-keyed maps ({"name": value, ...}) and records. A record is a struct with its own
// table,
//     static void RecordFields(engine::RecordTable<MyRecord>& t) { t.Field("delay", &MyRecord::delay); }
// written as a JSON object of its fields (those left out keep the struct's defaults); records
// nest and go in lists like any other kind.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/ComponentFields.h"

namespace engine {

template <>
struct FieldCodec<AnimationCurve> {
    static bool Read(const nlohmann::json& j, AnimationCurve& out, const TemplateRefs&) { return AnimationCurve::FromJson(j, out); }
    static AnimationCurve Copy(const AnimationCurve& v, const CloneMap&) { return v; }
};

template <class V>
struct FieldCodec<std::optional<V>> {
    static bool Read(const nlohmann::json& j, std::optional<V>& out, const TemplateRefs& refs) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        V value{};
        if (!FieldCodec<V>::Read(j, value, refs)) return false;
        out = std::move(value);
        return true;
    }
    static std::optional<V> Copy(const std::optional<V>& v, const CloneMap& map) {
        if (!v) return std::nullopt;
        return FieldCodec<V>::Copy(*v, map);
    }
};

// A shared value read fresh (null for none); a copy is a new value, never the same one.
template <class V>
struct FieldCodec<std::shared_ptr<V>> {
    static bool Read(const nlohmann::json& j, std::shared_ptr<V>& out, const TemplateRefs& refs) {
        if (j.is_null()) {
            out = nullptr;
            return true;
        }
        auto value = std::make_shared<V>();
        if (!FieldCodec<V>::Read(j, *value, refs)) return false;
        out = std::move(value);
        return true;
    }
    static std::shared_ptr<V> Copy(const std::shared_ptr<V>& v, const CloneMap& map) {
        return v ? std::make_shared<V>(FieldCodec<V>::Copy(*v, map)) : nullptr;
    }
};

template <class V>
struct FieldCodec<std::map<std::string, V>> {
    static bool Read(const nlohmann::json& j, std::map<std::string, V>& out, const TemplateRefs& refs) {
        if (!j.is_object()) return false;
        std::map<std::string, V> values;
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!FieldCodec<V>::Read(it.value(), values[it.key()], refs)) return false;
        out = std::move(values);
        return true;
    }
    static std::map<std::string, V> Copy(const std::map<std::string, V>& v, const CloneMap& map) {
        std::map<std::string, V> out;
        for (const auto& [key, value] : v) out.emplace(key, FieldCodec<V>::Copy(value, map));
        return out;
    }
};

// The field table of a record type.
template <class R>
class RecordTable {
public:
    struct Entry {
        std::string name;
        std::function<bool(R&, const nlohmann::json&, const TemplateRefs&)> read;
        std::function<void(const R&, R&, const CloneMap&)> copy;
    };

    template <class V, class Owner>
        requires std::is_base_of_v<Owner, R>
    RecordTable& Field(std::string name, V Owner::*member) {
        _entries.push_back(Entry{
            std::move(name),
            [member](R& r, const nlohmann::json& j, const TemplateRefs& refs) { return FieldCodec<V>::Read(j, r.*member, refs); },
            [member](const R& o, R& r, const CloneMap& map) { r.*member = FieldCodec<V>::Copy(o.*member, map); }});
        return *this;
    }
    const Entry* Find(std::string_view name) const {
        for (const Entry& e : _entries)
            if (e.name == name) return &e;
        return nullptr;
    }
    const std::vector<Entry>& Entries() const { return _entries; }

private:
    std::vector<Entry> _entries;
};

template <class R>
concept Record = requires(RecordTable<R>& t) { R::RecordFields(t); };

template <Record R>
const RecordTable<R>& RecordTableOf() {
    static const RecordTable<R> table = [] {
        RecordTable<R> t;
        R::RecordFields(t);
        return t;
    }();
    return table;
}

template <Record R>
struct FieldCodec<R> {
    // Every key must name a field and fit it; otherwise the value is refused as a whole.
    static bool Read(const nlohmann::json& j, R& out, const TemplateRefs& refs) {
        if (!j.is_object()) return false;
        R value{};
        const RecordTable<R>& table = RecordTableOf<R>();
        for (auto it = j.begin(); it != j.end(); ++it) {
            const auto* entry = table.Find(it.key());
            if (!entry || !entry->read(value, it.value(), refs)) return false;
        }
        out = std::move(value);
        return true;
    }
    // A copy of the whole record, its listed fields copied by their own kinds (references
    // pointed into the copied tree).
    static R Copy(const R& v, const CloneMap& map) {
        R out = v;
        for (const auto& entry : RecordTableOf<R>().Entries()) entry.copy(v, out, map);
        return out;
    }
};

}  // namespace engine
