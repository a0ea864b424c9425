#include "game/core/TextForm.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/Object.h"

namespace TextForm {
namespace {

// The general format: %.{p}G, then the exponent written with a sign and at least two digits.
std::string General(double v, int precision) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*G", precision, v);
    std::string s = buf;
    auto e = s.find('E');
    if (e == std::string::npos) return s == "-0" ? "0" : s;
    std::string mantissa = s.substr(0, e);
    char sign = s[e + 1];
    std::string digits = s.substr(e + 2);
    while (digits.size() > 2 && digits.front() == '0') digits.erase(0, 1);
    return mantissa + "E" + sign + digits;
}

}  // namespace

std::string Float(float v) { return General(static_cast<double>(v), 7); }
std::string Double(double v) { return General(v, 15); }

std::string Exception(const std::exception& e) {
    const char* mangled = typeid(e).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string_view raw = status == 0 && demangled ? demangled.get() : mangled;
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == ':' && i + 1 < raw.size() && raw[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += raw[i];
        }
    }
    return out + ": " + e.what();
}

void Append(std::string& out, const engine::Object* o) {
    if (o && o->IsAlive()) out.append(o->Name());
}

}  // namespace TextForm
