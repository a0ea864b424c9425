#pragma once
// Readable type names without reflection: "ns.Outer.Inner" style full names and the
// simple name after the last separator.
#include <string>
#include <string_view>

namespace engine {

template <class T>
constexpr std::string_view RawTypeName() {
    std::string_view p = __PRETTY_FUNCTION__;
    auto start = p.find("T = ") + 4;
    auto end = p.find_first_of(";]", start);
    return p.substr(start, end - start);
}

// The type's name with its namespaces, joined with "." ("shell.Shell"); anonymous
// namespaces leave no trace.
template <class T>
std::string FullTypeName() {
    std::string s(RawTypeName<T>());
    for (std::string_view anon : {std::string_view("(anonymous namespace)::"), std::string_view("{anonymous}::")})
        for (auto at = s.find(anon); at != std::string::npos; at = s.find(anon)) s.erase(at, anon.size());
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == ':' && i + 1 < s.size() && s[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The type's name without namespace ("Shell").
template <class T>
std::string SimpleTypeName() {
    std::string full = FullTypeName<T>();
    auto dot = full.rfind('.');
    return dot == std::string::npos ? full : full.substr(dot + 1);
}

}  // namespace engine
