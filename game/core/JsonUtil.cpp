#include "game/core/JsonUtil.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

namespace {

// Local stand-ins for the text parsers of StringUtils, in their exact rules.
// Digits, "." anywhere and "-" only first; the empty text counts as numeric.
bool IsNumeric(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if ((c >= '0' && c <= '9') || c == '.') continue;
        if (c == '-' && i == 0) continue;
        return false;
    }
    return true;
}

// Fraction digits weigh 0.1, 0.01, ... in single precision, drift included.
float ToFloat(std::string_view s) {
    float sum = 0, weight = 0;
    bool negative = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '-') {
            if (i > 0) return -1;
            negative = true;
        } else if (c == '.') {
            weight = 0.1f;
        } else if (c >= '0' && c <= '9') {
            int d = c - '0';
            if (std::fabs(weight) <= std::numeric_limits<float>::denorm_min()) {
                sum = sum * 10 + static_cast<float>(d);
            } else {
                sum = sum + weight * static_cast<float>(d);
                weight = weight * 0.1f;
            }
        } else {
            return -1;
        }
    }
    return negative ? -sum : sum;
}

// The float as 7 significant digits, then at most `fractionDigits` of them after the point,
// rounded half away from zero; trailing zeros and a bare point dropped.
std::string LimitedPrecisionDecimal(float v, int fractionDigits) {
    char sci[32];
    std::snprintf(sci, sizeof sci, "%.6e", static_cast<double>(v));
    std::string_view t(sci);
    bool negative = t[0] == '-';
    if (negative) t.remove_prefix(1);
    auto e = t.find('e');
    std::string digits;
    for (char c : t.substr(0, e))
        if (c != '.') digits += c;
    int exponent = std::stoi(std::string(t.substr(e + 1)));
    // digits d0 d1 ... d6 mean d0.d1...d6 x 10^exponent; put the point after `intLen` digits.
    int intLen = exponent + 1;
    if (intLen <= 0) {
        digits.insert(0, static_cast<std::size_t>(1 - intLen), '0');
        intLen = 1;
    }
    if (static_cast<int>(digits.size()) < intLen + fractionDigits)
        digits.append(static_cast<std::size_t>(intLen + fractionDigits) - digits.size(), '0');
    std::size_t keep = static_cast<std::size_t>(intLen + fractionDigits);
    bool roundUp = digits.size() > keep && digits[keep] >= '5';
    digits.resize(keep);
    if (roundUp) {
        std::size_t i = keep;
        while (i > 0) {
            --i;
            if (digits[i] == '9') {
                digits[i] = '0';
            } else {
                ++digits[i];
                break;
            }
            if (i == 0) {
                digits.insert(digits.begin(), '1');
                ++intLen;
            }
        }
    }
    std::string whole = digits.substr(0, static_cast<std::size_t>(intLen));
    std::string fraction = digits.substr(static_cast<std::size_t>(intLen));
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    auto firstNonZero = whole.find_first_not_of('0');
    whole = firstNonZero == std::string::npos ? "0" : whole.substr(firstNonZero);
    bool zero = whole == "0" && fraction.empty();
    std::string out = negative && !zero ? "-" : "";
    out += whole;
    if (!fraction.empty()) out += "." + fraction;
    return out;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'; }

}  // namespace

std::string JsonUtil::RemoveCommentsAndTabs(std::string_view content) {
    std::string out;
    out.reserve(content.size());
    std::size_t pos = 0;
    while (pos <= content.size()) {
        auto nl = content.find('\n', pos);
        std::string_view line = content.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        // "\r\n" ends a line as a whole; a bare "\r" does not.
        if (nl != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos = nl == std::string_view::npos ? content.size() + 1 : nl + 1;
        if (line.empty()) continue;
        std::size_t start = 0;
        while (start < line.size() && IsSpace(line[start])) ++start;
        if (line.substr(start).starts_with(JsonCommentString)) continue;
        for (char c : line)
            if (c != '\t') out += c;
    }
    return out;
}

std::string JsonUtil::LimitDecimals(std::string_view json, bool isFloatHighPrecision) {
    const int fractionDigits = isFloatHighPrecision ? 7 : 2;
    std::string out;
    out.reserve(json.size());
    bool inString = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        char c = json[i];
        if (inString) {
            out += c;
            if (c == '\\' && i + 1 < json.size()) {
                out += json[++i];
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
            out += c;
            continue;
        }
        if (c != '-' && (c < '0' || c > '9')) {
            out += c;
            continue;
        }
        std::size_t end = i;
        while (end < json.size() && IsNumberChar(json[end])) ++end;
        std::string_view number = json.substr(i, end - i);
        char before = out.empty() ? '\0' : out.back();
        bool afterSeparator = before == ':' || before == ',';
        bool beforeSeparator = end == json.size() || json[end] == ',' || json[end] == '}';
        if (afterSeparator && beforeSeparator && IsNumeric(number) && number.find('.') != std::string_view::npos) {
            out += LimitedPrecisionDecimal(ToFloat(number), fractionDigits);
        } else {
            out += number;
        }
        i = end - 1;
    }
    return out;
}

std::string JsonUtil::ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    if (s.starts_with("\xEF\xBB\xBF")) s.erase(0, 3);
    return s;
}
