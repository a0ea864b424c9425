/*
 * Turns JSON text into a JsonNode tree and writes the leaf values of JSON text. Parse runs
 * nlohmann's event parser over the text; NodeBuilder receives the events in order, keeps a stack
 * of the open containers and puts each value into the innermost one. Typed reads then look up
 * object values through Find, while the Write functions append strings and numbers to a caller's
 * buffer without clearing it.
 */
#include "engine/JsonRecord.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace engine {

namespace {

// Records nest a few levels; a text nested deeper than this is refused rather than walked.
constexpr std::size_t kMaxDepth = 512;

// Builds the node tree from the parser's events. Only the innermost open container grows, so
// the pointers on the stack stay valid.
class NodeBuilder {
public:
    using json = nlohmann::json;

    explicit NodeBuilder(JsonNode& root) : _root(root) {}

    bool null() {
        Value();
        return true;
    }
    bool boolean(bool b) {
        auto& n = Value();
        n.kind = JsonNode::Kind::Bool;
        n.boolean = b;
        return true;
    }
    // The parser sends negative integers here and the others to number_unsigned, so -5 becomes
    // Integer and 5 becomes Unsigned. Integers too large for 64 bits arrive as number_float.
    bool number_integer(json::number_integer_t v) {
        auto& n = Value();
        n.kind = JsonNode::Kind::Integer;
        n.integer = v;
        return true;
    }
    bool number_unsigned(json::number_unsigned_t v) {
        auto& n = Value();
        n.kind = JsonNode::Kind::Unsigned;
        n.unsignedValue = v;
        return true;
    }
    // The parsed double is ignored and the source text kept, so the later read can round once,
    // straight to the field's own type.
    bool number_float(json::number_float_t, const json::string_t& s) {
        auto& n = Value();
        n.kind = JsonNode::Kind::Float;
        n.text = s;
        return true;
    }
    bool string(json::string_t& s) {
        auto& n = Value();
        n.kind = JsonNode::Kind::String;
        n.text = std::move(s);
        return true;
    }
    bool binary(json::binary_t&) { return Fail("binary values are not JSON text"); }
    bool start_object(std::size_t) { return Open(JsonNode::Kind::Object); }
    // The key goes in before its value, so keys is one longer than items until the value's event
    // arrives and makes the two parallel again.
    bool key(json::string_t& k) {
        _stack.back()->keys.push_back(std::move(k));
        return true;
    }
    bool end_object() { _stack.pop_back(); return true; }
    bool start_array(std::size_t) { return Open(JsonNode::Kind::Array); }
    bool end_array() { _stack.pop_back(); return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
        return Fail(ex.what());
    }

    const std::string& Error() const { return _error; }

private:
    // The node the next value fills: the root, the next array element or the last key's value.
    JsonNode& Value() {
        // With no container open, the value is the whole document.
        if (_stack.empty()) return _root;
        return _stack.back()->items.emplace_back();
    }

    bool Open(JsonNode::Kind kind) {
        // The check comes before the node is added: 512 containers may be open at once, and the
        // 513th stops the parse.
        if (_stack.size() >= kMaxDepth) return Fail("JSON text nested too deeply");
        JsonNode& n = Value();
        n.kind = kind;
        _stack.push_back(&n);
        return true;
    }

    // A false answer from a handler makes sax_parse stop and return false; the message waits here
    // for Parse to fetch.
    bool Fail(std::string message) {
        _error = std::move(message);
        return false;
    }

    JsonNode& _root;
    std::vector<JsonNode*> _stack;
    std::string _error;
};

}  // namespace

// A failed lookup leaves the cursor alone. With fields a, b, c and a text holding a and c, a moves
// the cursor to 1, b scans in vain, and c still matches at once.
const JsonNode* JsonNode::Find(std::string_view key, std::size_t& cursor) const {
    if (kind != Kind::Object) return nullptr;
    if (cursor < keys.size() && keys[cursor] == key) return &items[cursor++];
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == key) {
            cursor = i + 1;
            return &items[i];
        }
    }
    return nullptr;
}

// The tree is built in a local node and moved out on success, so a failed parse leaves root
// untouched.
bool JsonRecord::Parse(std::string_view text, JsonNode& root, std::string& error) {
    JsonNode parsed;
    NodeBuilder builder(parsed);
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(text, &builder);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    if (!ok) {
        error = builder.Error().empty() ? "JSON parse failed" : builder.Error();
        return false;
    }
    root = std::move(parsed);
    return true;
}

void JsonRecord::LogError(const std::string& error) { Log::Error("JsonRecord: " + error); }

void JsonRecord::WriteString(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += "\\u00";
                    out += kHex[(c >> 4) & 0xF];
                    out += kHex[c & 0xF];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

// JSON has no form for NaN and the infinities; they are written as null, which reads back
// as "keep the default".
void JsonRecord::WriteFloat(std::string& out, float v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    // "-0" would read back as the integer 0.
    if (v == 0 && std::signbit(v)) {
        out += "-0.0";
        return;
    }
    // The shortest form of a float, such as -1.17549435e-38, fits easily, so the result's error
    // code needs no check.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// Same rules as WriteFloat, but the digits are the shortest that restore a double: 0.1f widened to
// double would come out longer than 0.1.
void JsonRecord::WriteDouble(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    if (v == 0 && std::signbit(v)) {
        out += "-0.0";
        return;
    }
    char buf[40];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

}  // namespace engine
