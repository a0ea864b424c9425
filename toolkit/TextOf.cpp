/*
 * Writes floating-point numbers with printf's %G and then tidies the result, so that zero carries
 * no sign and exponents no needless zeros.
 */
#include "toolkit/TextOf.h"

#include <cmath>
#include <cstdio>

namespace Halvex::TextOf {
namespace {

std::string General(double v, int precision) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*G", precision, v);
    std::string s = buf;
    auto e = s.find('E');
    if (e == std::string::npos) return s == "-0" ? "0" : s;
    // Starts after the E and its sign. At least two exponent digits stay: 12345678 as a float
    // gives 1.234568E+07.
    std::string digits = s.substr(e + 2);
    while (digits.size() > 2 && digits.front() == '0') digits.erase(0, 1);
    return s.substr(0, e) + "E" + s[e + 1] + digits;
}

}  // namespace

std::string Float(float v) { return General(static_cast<double>(v), 7); }
std::string Double(double v) { return General(v, 15); }

}  // namespace Halvex::TextOf
