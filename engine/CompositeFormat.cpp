/*
 * Turns composite format strings into text. AppendFormat scans the format and asks FormatValue for
 * the text of each item; numbers go on to FormatNumber, which reduces them to a Decimal and picks
 * a writer by the format letter, or Custom for a pattern. Rounding works on decimal digits, not on
 * the binary value, and the writers take their Decimal by value so that they can round or shift it
 * freely. A value that cannot take its format part comes back as nullopt, which AppendFormat turns
 * into a FormatError.
 */
#include "engine/CompositeFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace engine {
namespace {

constexpr std::string_view kBadFormat = "Input string was not in a correct format.";
constexpr std::string_view kBadIndex =
    "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.";
constexpr std::string_view kBadSpecifier = "Format specifier was invalid.";

// A decimal number: 0.d1d2d3... x 10^scale. No leading or trailing zero digits; zero has none.
struct Decimal {
    bool negative = false;
    std::string digits;
    // Places the point relative to the first digit: 123.45 is digits 12345 with scale 3, and
    // 0.0012 is digits 12 with scale -2.
    int scale = 0;

    // The scale is the full digit count, taken before Trim drops trailing zeros: 1200 becomes
    // digits 12 with scale 4.
    static Decimal FromUnsigned(std::uint64_t v, bool negative) {
        Decimal d;
        d.digits = std::to_string(v);
        if (v == 0) d.digits.clear();
        d.scale = static_cast<int>(d.digits.size());
        d.negative = negative && v != 0;
        d.Trim();
        return d;
    }

    // A template so that a float keeps its own short digits; widened to double first, 2.675f would
    // yield a longer string. The value must be finite, because the parsing below relies on an
    // exponent being present.
    template <class F>
    static Decimal Shortest(F v) {
        Decimal d;
        d.negative = std::signbit(v);
        // Negative zero loses its sign here, so it prints like plain zero.
        if (v == 0) {
            d.negative = false;
            return d;
        }
        char buf[64];
        // Without a precision argument to_chars writes the fewest digits that read back to the
        // same value, such as 2.675e+00.
        auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
        std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf));
        auto e = s.find('e');
        for (char c : s.substr(0, e))
            if (c != '.') d.digits.push_back(c);
        int exp = 0;
        // from_chars rejects a leading plus sign, so that is stepped over, while a minus is left
        // for it to read.
        std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exp);
        // The text has one digit before the point and Decimal has none, hence the extra power of
        // ten.
        d.scale = exp + 1;
        d.Trim();
        return d;
    }

    bool IsZero() const { return digits.empty(); }

    // Restores the digit invariant after an edit. Dropping trailing zeros leaves the value alone,
    // but each leading zero dropped lowers the scale: digits 0050 with scale 3 become 5 with scale
    // 1. IsZero depends on this, since it only looks for an empty digit string.
    void Trim() {
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
        std::size_t lead = 0;
        while (lead < digits.size() && digits[lead] == '0') ++lead;
        digits.erase(0, lead);
        scale -= static_cast<int>(lead);
        if (digits.empty()) {
            scale = 0;
            negative = false;
        }
    }

    // Keeps `count` leading digits, rounding half away from zero.
    void RoundDigits(int count) {
        // Nothing to round off; DigitAt supplies zeros for the places that are not stored.
        if (count >= static_cast<int>(digits.size())) return;
        // The first digit lies beyond the place that decides rounding, so the value is under half
        // a unit and becomes zero: 0.004 to one fraction digit gives a count of -1. A count of 0
        // can still round up, as 0.5 to no fraction digits gives 1.
        if (count < 0) {
            digits.clear();
            Trim();
            return;
        }
        bool up = digits[static_cast<std::size_t>(count)] >= '5';
        digits.resize(static_cast<std::size_t>(count));
        // The carry turns trailing nines into zeros, which are simply dropped. If nothing is left
        // the number grew by a place: 9.96 to two digits goes from 99 to a single 1 with scale 2,
        // which is 10.
        if (up) {
            while (!digits.empty() && digits.back() == '9') digits.pop_back();
            if (digits.empty()) {
                digits.assign(1, '1');
                ++scale;
            } else {
                ++digits.back();
            }
        }
        Trim();
    }

    // Keeps `fraction` digits after the point.
    void RoundFraction(int fraction) { RoundDigits(scale + fraction); }

    // Positions outside the stored digits read as zero, which covers both the zeros after the
    // point in 0.05 and the trailing ones in 1200.
    char DigitAt(int pos) const {  // pos 0 is the first digit after "0."
        return pos >= 0 && pos < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(pos)] : '0';
    }

    // Empty for a value below one, so a caller that wants a leading zero adds it.
    std::string IntegerDigits() const {
        std::string s;
        for (int i = 0; i < scale; ++i) s.push_back(DigitAt(i));
        return s;
    }
    // For small values scale + i starts out negative and yields the zeros after the point: 0.05
    // has scale -1 and gives 0, then 5.
    std::string FractionDigits(int count) const {
        std::string s;
        for (int i = 0; i < count; ++i) s.push_back(DigitAt(scale + i));
        return s;
    }
};

// Takes bare digits without a sign. A comma goes before a digit when the number of digits left is
// a multiple of three, so 1234567 becomes 1,234,567.
std::string Grouped(const std::string& integer) {
    std::string out;
    for (std::size_t i = 0; i < integer.size(); ++i) {
        if (i > 0 && (integer.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(integer[i]);
    }
    return out;
}

std::string Exponent(int exp, char letter, int minDigits, bool plusSign) {
    std::string out(1, letter);
    if (exp < 0) out.push_back('-');
    else if (plusSign) out.push_back('+');
    std::string d = std::to_string(exp < 0 ? -exp : exp);
    // Pads the digits only, not the sign: exponent 5 with three digits is written E+005.
    if (static_cast<int>(d.size()) < minDigits) d.insert(0, static_cast<std::size_t>(minDigits) - d.size(), '0');
    return out + d;
}

std::string Fixed(Decimal d, int precision, bool groups) {
    // Rounding comes first because it can change both the integer part and the sign: 9.995 with
    // two digits becomes 10.00, and -0.001 becomes 0.00 without a minus.
    d.RoundFraction(precision);
    std::string integer = d.IntegerDigits();
    if (integer.empty()) integer.assign(1, '0');
    std::string out = d.negative ? "-" : "";
    out += groups ? Grouped(integer) : integer;
    if (precision > 0) {
        out.push_back('.');
        out += d.FractionDigits(precision);
    }
    return out;
}

std::string Scientific(Decimal d, int precision, char letter) {
    // One digit stands before the point, hence precision + 1. With precision 2, 1234.5 rounds to
    // digits 123 with scale 4 and is written 1.23E+003.
    d.RoundDigits(precision + 1);
    std::string out = d.negative ? "-" : "";
    out.push_back(d.DigitAt(0));
    if (precision > 0) {
        out.push_back('.');
        for (int i = 1; i <= precision; ++i) out.push_back(d.DigitAt(i));
    }
    // Zero has scale 0, which would otherwise give an exponent of -1.
    return out + Exponent(d.IsZero() ? 0 : d.scale - 1, letter, 3, true);
}

// The general form: fixed unless the exponent is at least `maxDigits` or below -4.
std::string General(Decimal d, int maxDigits, char letter) {
    // Must precede the choice of form, since a carry can raise the scale: 999.9 at three digits
    // becomes 1000 with scale 4 and is then written 1E+03.
    d.RoundDigits(maxDigits);
    std::string out = d.negative ? "-" : "";
    if (d.IsZero()) return "0";
    // The scale is the exponent plus one, so 0.0001 (scale -3) stays fixed while 0.00001 (scale
    // -4) becomes 1E-05.
    if (d.scale > maxDigits || d.scale < -3) {
        out.push_back(d.digits[0]);
        if (d.digits.size() > 1) {
            out.push_back('.');
            out.append(d.digits, 1);
        }
        return out + Exponent(d.scale - 1, letter, 2, true);
    }
    std::string integer = d.IntegerDigits();
    out += integer.empty() ? "0" : integer;
    // Stored digits to the right of the point: 2 for 0.05, and negative for 1200, which then gets
    // no point.
    int fraction = static_cast<int>(d.digits.size()) - d.scale;
    if (fraction > 0) {
        out.push_back('.');
        out += d.FractionDigits(fraction);
    }
    return out;
}

// Custom patterns: "0" and "#" digit places, "." point, "," groups (or /1000 before the point),
// "%" and "‰", quoted literals, "\" escapes, up to three ";" sections.
std::optional<std::string> Custom(Decimal d, std::string_view pattern) {
    // Views into the pattern, split at semicolons that are neither quoted nor escaped. The last
    // section is added after the loop, so there is always at least one.
    std::vector<std::string_view> sections;
    {
        std::size_t start = 0;
        char quote = 0;
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            char c = pattern[i];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '\\') {
                ++i;
            } else if (c == '\'' || c == '"') {
                quote = c;
            } else if (c == ';') {
                sections.push_back(pattern.substr(start, i - start));
                start = i + 1;
            }
        }
        sections.push_back(pattern.substr(std::min(start, pattern.size())));
    }
    std::string_view section = sections[0];
    bool signInSection = false;
    // A negative section of its own replaces the automatic minus: -5 with "0;(0)" is written (5).
    // If that section is absent or empty, the first one is used with a minus in front.
    if (d.negative && sections.size() >= 2 && !sections[1].empty()) section = sections[1];
    else if (d.negative) signInSection = true;
    if (d.IsZero() && sections.size() >= 3 && !sections[2].empty()) section = sections[2];

    // First pass: the shape of the number.
    int intPlaces = 0, minInt = 0, fracPlaces = 0, minFrac = 0, scaleShift = 0;
    bool seenPoint = false, groups = false, firstZeroSeen = false;
    // Commas whose meaning is still open. A later integer place makes them grouping, as in
    // "#,##0"; the point or the end of the section makes each divide by 1000, so 5000000 with
    // "0,," is written 5.
    int pendingCommas = 0;
    for (std::size_t i = 0; i < section.size(); ++i) {
        char c = section[i];
        if (c == '\\') {
            ++i;
            continue;
        }
        // Quoted text is skipped whole, so digits or points inside it do not count as places.
        if (c == '\'' || c == '"') {
            auto end = section.find(c, i + 1);
            i = end == std::string_view::npos ? section.size() : end;
            continue;
        }
        if (c == '0' || c == '#') {
            if (pendingCommas && !seenPoint) groups = true;
            pendingCommas = 0;
            if (seenPoint) {
                ++fracPlaces;
                // The last zero place makes all fraction places before it mandatory too: "0.#0"
                // writes two digits.
                if (c == '0') minFrac = fracPlaces;
            } else {
                ++intPlaces;
                if (c == '0' && !firstZeroSeen) firstZeroSeen = true;
                // From the first zero on, every integer place is mandatory, so "#0##" asks for at
                // least three digits.
                if (firstZeroSeen) ++minInt;
            }
        } else if (c == ',' && !seenPoint && intPlaces > 0) {
            ++pendingCommas;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
            scaleShift -= 3 * pendingCommas;
            pendingCommas = 0;
        } else if (c == '%') {
            scaleShift += 2;
        } else if (section.compare(i, 3, "\xE2\x80\xB0") == 0) {
            scaleShift += 3;
            // The sign is three bytes in UTF-8; the loop's own increment covers the third.
            i += 2;
        } else if (c != ',') {
            pendingCommas = 0;
        }
    }
    if (!seenPoint) scaleShift -= 3 * pendingCommas;

    // The shift precedes rounding, so the fraction places apply to the number as shown: 0.1234
    // with "0.0%" is written 12.3%. Zero keeps scale 0, as Decimal requires.
    if (!d.IsZero()) d.scale += scaleShift;
    d.RoundFraction(fracPlaces);
    std::string integer = d.IntegerDigits();
    // Mandatory places without a digit get zeros: 7 with "000" becomes 007.
    if (static_cast<int>(integer.size()) < minInt) integer.insert(0, static_cast<std::size_t>(minInt) - integer.size(), '0');
    // All places are filled first, then optional zeros are dropped from the end: 1.5 with "0.0##"
    // goes from 500 back to 5.
    std::string fraction = d.FractionDigits(fracPlaces);
    while (static_cast<int>(fraction.size()) > minFrac && fraction.back() == '0') fraction.pop_back();
    // Grouping follows the padding so that added zeros are grouped as well: 7 with "0,000" gives
    // 0,007.
    if (groups) integer = Grouped(integer);

    // Zero is tested again after rounding, so -0.001 with "0.00" has no minus. The sign goes ahead
    // of any literal text in the section.
    std::string out = signInSection && !d.IsZero() ? "-" : "";
    int intSeen = 0, fracSeen = 0;
    bool inFraction = false, integerWritten = false;
    // Integer digits fill the places from the right; the first place (or the point, when there
    // is no place before it) takes any extra ones.
    auto writeInteger = [&] {
        if (!integerWritten) out += integer;
        integerWritten = true;
    };
    for (std::size_t i = 0; i < section.size(); ++i) {
        char c = section[i];
        if (c == '\\') {
            if (i + 1 < section.size()) out.push_back(section[++i]);
            continue;
        }
        if (c == '\'' || c == '"') {
            auto end = section.find(c, i + 1);
            if (end == std::string_view::npos) end = section.size();
            out.append(section.substr(i + 1, end - i - 1));
            i = end;
            continue;
        }
        if (c == '0' || c == '#') {
            if (inFraction) {
                if (fracSeen < static_cast<int>(fraction.size())) out.push_back(fraction[static_cast<std::size_t>(fracSeen)]);
                ++fracSeen;
            } else {
                ++intSeen;
                // Group commas break the match between places and digits, so the whole integer is
                // written at the first place and later places add nothing.
                if (groups) {
                    writeInteger();
                } else {
                    // Place intSeen of intPlaces maps to digit (size - (intPlaces - intSeen) - 1).
                    int pos = static_cast<int>(integer.size()) - (intPlaces - intSeen) - 1;
                    // With 12345 and "00" the first place maps to position 3, so 123 is written
                    // ahead of the 4.
                    if (intSeen == 1 && pos > 0) out.append(integer, 0, static_cast<std::size_t>(pos));
                    // A negative position is an optional place with no digit to show: 5 with "##0"
                    // writes only at the last place.
                    if (pos >= 0) out.push_back(integer[static_cast<std::size_t>(pos)]);
                    integerWritten = true;
                }
            }
        } else if (c == '.' && !inFraction) {
            // With no place before the point the integer digits still have to appear: 12.5 with
            // ".00" is written 12.50.
            if (intPlaces == 0) writeInteger();
            inFraction = true;
            // The point is dropped when no fraction digits remain, so 3 with "0.##" is written 3.
            if (!fraction.empty()) out.push_back('.');
        } else if (c == ',' || c == '%') {
            if (c == '%') out.push_back('%');
        } else {
            // The bytes of the per mille sign also pass through here, one at a time.
            out.push_back(c);
        }
    }
    // A pattern without digit places or point writes its literals only.
    return out;
}

// Splits "F2" into the letter and its precision; false for a custom pattern.
bool StandardSpec(std::string_view spec, char& letter, int& precision) {
    if (spec.empty() || !((spec[0] >= 'A' && spec[0] <= 'Z') || (spec[0] >= 'a' && spec[0] <= 'z'))) return false;
    // At most two precision digits are accepted; a longer text is treated as a custom pattern.
    if (spec.size() > 3) return false;
    // Stays -1 when no digits follow the letter, which tells FormatNumber to use that letter's
    // default.
    precision = -1;
    if (spec.size() > 1) {
        int p = 0;
        for (char c : spec.substr(1)) {
            if (c < '0' || c > '9') return false;
            p = p * 10 + (c - '0');
        }
        precision = p;
    }
    letter = spec[0];
    return true;
}

std::string Hex(std::uint64_t bits, int width, int precision, bool upper) {
    // Keeps a negative number to its own type's width: -1 in 8 bits gives FF rather than sixteen
    // digits. The test is needed because shifting a 64-bit value by 64 is undefined.
    if (width < 64) bits &= (std::uint64_t{1} << width) - 1;
    const char* table = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    // Digits come out lowest first and are put in front; the body runs at least once so that zero
    // gives one digit.
    do {
        out.insert(out.begin(), table[bits & 0xF]);
        bits >>= 4;
    } while (bits);
    if (static_cast<int>(out.size()) < precision) out.insert(0, static_cast<std::size_t>(precision) - out.size(), '0');
    return out;
}

std::optional<std::string> FormatNumber(const FormatArg& arg, std::string_view spec) {
    using Kind = FormatArg::Kind;
    bool integer = arg.GetKind() == Kind::Signed || arg.GetKind() == Kind::Unsigned || arg.GetKind() == Kind::Enum;
    bool isFloat = arg.GetKind() == Kind::Float;
    double v = arg.Double();
    // These have no decimal digits to work on, so they are written as words whatever the format
    // part says.
    if (!integer && (std::isnan(v) || std::isinf(v))) {
        if (std::isnan(v)) return std::string("NaN");
        return std::string(v > 0 ? "Infinity" : "-Infinity");
    }
    Decimal d;
    bool negative = integer && (arg.GetKind() == Kind::Signed || (arg.GetKind() == Kind::Enum && arg.EnumIsSigned())) &&
                    arg.Signed() < 0;
    std::uint64_t magnitude = 0;
    if (integer) {
        bool isSigned = arg.GetKind() == Kind::Signed || (arg.GetKind() == Kind::Enum && arg.EnumIsSigned());
        // Negating in unsigned arithmetic also works for the lowest 64-bit value, whose magnitude
        // does not fit a signed integer.
        magnitude = isSigned ? (negative ? 0 - static_cast<std::uint64_t>(arg.Signed()) : static_cast<std::uint64_t>(arg.Signed()))
                             : arg.Unsigned();
        d = Decimal::FromUnsigned(magnitude, negative);
    } else {
        // The argument stores a float as double; casting back recovers the short digits, so 0.1f
        // reads as 0.1.
        d = isFloat ? Decimal::Shortest(static_cast<float>(v)) : Decimal::Shortest(v);
    }
    char letter = 0;
    int precision = -1;
    if (spec.empty()) spec = "G";
    if (!StandardSpec(spec, letter, precision)) return Custom(d, spec);
    char upper = static_cast<char>(letter >= 'a' ? letter - 32 : letter);
    switch (upper) {
        case 'D': {
            if (!integer) return std::nullopt;
            // Padding counts digits without the sign: -5 with "D3" is written -005.
            std::string s = std::to_string(magnitude);
            if (static_cast<int>(s.size()) < precision) s.insert(0, static_cast<std::size_t>(precision) - s.size(), '0');
            if (negative) s.insert(s.begin(), '-');
            return s;
        }
        case 'X': {
            if (!integer) return std::nullopt;
            // A signed value arrives widened to 64 bits, and Hex cuts off the extra sign bits by
            // the argument's width.
            std::uint64_t bits = arg.GetKind() == Kind::Unsigned || (arg.GetKind() == Kind::Enum && !arg.EnumIsSigned())
                                     ? arg.Unsigned()
                                     : static_cast<std::uint64_t>(arg.Signed());
            return Hex(bits, arg.Bits(), precision, letter == 'X');
        }
        case 'F': return Fixed(d, precision < 0 ? 2 : precision, false);
        case 'N': return Fixed(d, precision < 0 ? 2 : precision, true);
        case 'P': {
            // Moving the scale multiplies by 100 without a rounding error: 0.1234 becomes 12.34 %.
            if (!d.IsZero()) d.scale += 2;
            return Fixed(d, precision < 0 ? 2 : precision, true) + " %";
        }
        case 'E': return Scientific(d, precision < 0 ? 6 : precision, letter);
        case 'G':
        case 'R': {
            int digits = static_cast<int>(d.digits.size());
            // An integer's scale is its digit count, so by default it is not written with an
            // exponent; the 1 covers zero. For the others this keeps all shortest digits and sets
            // where the exponent form begins: 1e10f has scale 11, above 9, and is written 1E+10.
            int defaultMax = integer ? std::max(d.scale, 1) : std::max(digits, isFloat ? 9 : 15);
            // R ignores any precision, and G0 means the same as G.
            int maxDigits = (upper == 'R' || precision <= 0) ? defaultMax : precision;
            return General(d, maxDigits, upper == letter ? 'E' : 'e');
        }
        default: return std::nullopt;
    }
}

// The text's length in UTF-16 units, for alignment: code points past the basic plane take two.
std::size_t Utf16Length(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s) {
        if ((c & 0xC0) != 0x80) ++n;   // a lead byte (or a stray one) starts a character
        if ((c & 0xF8) == 0xF0) ++n;   // four-byte sequences are surrogate pairs
    }
    return n;
}

}  // namespace

std::optional<std::string> CompositeFormat::FormatValue(const FormatArg& arg, std::string_view formatPart) {
    switch (arg.GetKind()) {
        case FormatArg::Kind::Text: return arg.Text();
        case FormatArg::Kind::Enum: {
            // Both letters give the member's name here, so F does not mean fixed-point for an
            // enum.
            if (formatPart.empty() || formatPart == "G" || formatPart == "g" || formatPart == "F" || formatPart == "f")
                return arg.Text();
            if (formatPart == "D" || formatPart == "d") return FormatNumber(arg, "D");
            // Two digits for each byte of the enum's size.
            if (formatPart == "X" || formatPart == "x")
                return FormatNumber(arg, std::string(formatPart) + std::to_string(arg.Bits() / 4));
            // Only exact single letters pass, so "D2" is refused for an enum although a plain
            // integer accepts it.
            return std::nullopt;
        }
        default: return FormatNumber(arg, formatPart);
    }
}

void CompositeFormat::AppendFormat(std::string& out, std::string_view format, std::span<const FormatArg> args) {
    // The text is built apart from the caller's string and appended at the end, so an exception
    // midway leaves that string unchanged.
    std::string result;
    result.reserve(format.size() + 16 * args.size());
    // Always throws, so each return fail(...) below leaves the function by exception.
    auto fail = [&](std::string_view why) { throw FormatError(std::string(why) + " Format: " + std::string(format)); };
    std::size_t i = 0;
    const std::size_t n = format.size();
    while (i < n) {
        char c = format[i];
        // Outside an item a closing brace must be doubled.
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                result.push_back('}');
                i += 2;
                continue;
            }
            return fail(kBadFormat);
        }
        if (c != '{') {
            result.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            result.push_back('{');
            i += 2;
            continue;
        }
        // An item: index, optional alignment, optional format part.
        ++i;
        if (i >= n || format[i] < '0' || format[i] > '9') return fail(kBadFormat);
        std::size_t index = 0;
        while (i < n && format[i] >= '0' && format[i] <= '9') {
            index = index * 10 + static_cast<std::size_t>(format[i] - '0');
            // Checked after each digit, which stops a long run of digits before the index can
            // overflow.
            if (index >= 1000000) return fail(kBadFormat);
            ++i;
        }
        while (i < n && format[i] == ' ') ++i;
        int alignment = 0;
        if (i < n && format[i] == ',') {
            ++i;
            while (i < n && format[i] == ' ') ++i;
            bool left = false;
            if (i < n && format[i] == '-') {
                left = true;
                ++i;
            }
            if (i >= n || format[i] < '0' || format[i] > '9') return fail(kBadFormat);
            while (i < n && format[i] >= '0' && format[i] <= '9') {
                alignment = alignment * 10 + (format[i] - '0');
                if (alignment >= 1000000) return fail(kBadFormat);
                ++i;
            }
            // The sign carries the side: negative pads on the right, positive on the left.
            if (left) alignment = -alignment;
            while (i < n && format[i] == ' ') ++i;
        }
        std::string_view part;
        if (i < n && format[i] == ':') {
            std::size_t start = ++i;
            while (i < n && format[i] != '}') {
                // There is no brace escape inside a format part; it ends at the first closing
                // brace.
                if (format[i] == '{') return fail(kBadFormat);
                ++i;
            }
            part = format.substr(start, i - start);
        }
        // Catches both an item that is never closed and stray characters after the index or
        // alignment.
        if (i >= n || format[i] != '}') return fail(kBadFormat);
        ++i;
        // Tested once the item has parsed, so a malformed item reports the format error even if
        // its index is also too large.
        if (index >= args.size()) return fail(kBadIndex);
        std::optional<std::string> text = FormatValue(args[index], part);
        if (!text) return fail(kBadSpecifier);
        int width = static_cast<int>(Utf16Length(*text));
        // Zero or negative when the text fills the width, and then it is written whole, not cut.
        // "{0,5}" with ab puts three spaces before it, "{0,-5}" three after.
        int pad = (alignment < 0 ? -alignment : alignment) - width;
        if (pad > 0 && alignment > 0) result.append(static_cast<std::size_t>(pad), ' ');
        result += *text;
        if (pad > 0 && alignment < 0) result.append(static_cast<std::size_t>(pad), ' ');
    }
    out += result;
}

std::string CompositeFormat::Format(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    AppendFormat(out, format, args);
    return out;
}

}  // namespace engine
