/*
 * Turns text into numbers, vectors and colours and back, joins and cuts strings, rewrites inline
 * markup as rich text, and spells numbers with Chinese numerals. The integer parsers share
 * ReadDigits and differ in width, sign and failure value; the vector, array and decimal functions
 * are built on ToFloat and ToInt. Several joining functions write through Builder, which guards
 * one shared buffer with a lock. Where a function takes a position or length, it counts UTF-16
 * units, so the UTF-8 input is converted first and the result converted back.
 */
#include "game/core/StringUtils.h"

#include <openssl/evp.h>

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/Mathf.h"
#include "game/assets/loaders/RFontLoader.h"
#include "game/core/Regex.h"
#include "game/core/Utf16.h"
#include "game/frame/log/LogManager.h"

namespace {

// The markup of localised texts and its attribute items, all in single-line mode.
const Regex& TextRegex() {
    // Group 1 is the attribute list and group 2 the shown text: "<c=#ff0000,s=20,&Hi>" gives
    // "#ff0000,s=20," and "Hi". The lazy groups stop at the first "&" and ">" that leave them at
    // least one character.
    static const Regex r("<c=(.+?)&(.+?)>", true);
    return r;
}
const Regex& ColorItem() {
    // The "c=" may be the one in the tag's own opening "<c=", so this is searched in the whole
    // tag, not in group 1. The closing comma is required; it also forces "#blue," past the hex run
    // "b" to the colour word.
    static const Regex r("c=#([0-9a-fA-F]+|red|green|blue|black|yellow|white),", true);
    return r;
}
const Regex& SizeItem() {
    static const Regex r("s=([0-9]+),", true);
    return r;
}
const Regex& BoldItem() {
    // Needs a comma on both sides. Bold and italic have separate patterns, so in ",b,i," both
    // match although they share the middle comma.
    static const Regex r(",([b]+),", true);
    return r;
}
const Regex& ItalicItem() {
    static const Regex r(",([i]+),", true);
    return r;
}
const Regex& ColorTags() {
    static const Regex r("<color=#([0-9a-fA-F]+|red|green|blue|black|yellow|white)>|</color>", true);
    return r;
}
const Regex& WhiteSpace() {
    static const Regex r("\\s{1,}");
    return r;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits accumulate as value * 10 + digit in the wrapping arithmetic of U; "-" only first.
// Returns false at the first bad character, with `lateDash` set when it was a "-" past the
// first position (the only bad character the parsers log).
template <class U>
bool ReadDigits(std::string_view str, bool allowSign, U& value, bool& negative, bool& lateDash) {
    // An empty string, or a lone "-" where a sign is allowed, passes with value 0. Where no sign
    // is allowed, a "-" in first position counts as a late dash too and gets logged.
    value = 0;
    negative = false;
    lateDash = false;
    for (std::size_t i = 0; i < str.size(); ++i) {
        char c = str[i];
        if (c == '-') {
            if (i == 0 && allowSign) {
                negative = true;
                continue;
            }
            lateDash = true;
            return false;
        }
        if (!IsDigit(c)) return false;
        // Overflow is not reported: in 32 bits "4294967297" ends as 1.
        value = static_cast<U>(value * 10u + static_cast<U>(c - '0'));
    }
    return true;
}

std::string ReplaceAll(std::string s, std::string_view from, std::string_view to) {
    // An empty search text is found at each position, so the loop below would not end.
    if (from.empty()) return s;
    // Stepping over the inserted text keeps a replacement that contains `from` from being replaced
    // again.
    for (std::size_t pos = 0; (pos = s.find(from, pos)) != std::string::npos; pos += to.size()) s.replace(pos, from.size(), to);
    return s;
}

// The result is a view into the caller's text and must not outlive it. NUL counts as white here.
std::string_view TrimWhite(std::string_view s) {
    auto white = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == '\0'; };
    while (!s.empty() && white(s.front())) s.remove_prefix(1);
    while (!s.empty() && white(s.back())) s.remove_suffix(1);
    return s;
}

std::string Hex(std::span<const std::uint8_t> bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 0xF]);
    }
    return out;
}

std::string Md5Hex(const void* data, std::size_t size) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // A failed digest gives empty text; otherwise the 16 bytes become 32 lower-case hex digits.
    if (!EVP_Digest(data, size, digest, &length, EVP_md5(), nullptr)) return {};
    return StringUtils::GetMD5FromHash(std::span<const std::uint8_t>(digest, length));
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// channel x 255 rounded half to even; NaN and values beyond the int range give the minimum,
// as the engine's float-to-int conversion does.
int ChannelToInt(float channel) {
    float v = std::nearbyint(channel * 255.0f);
    // Written as a negated comparison because NaN fails each comparison and so lands here as well.
    // Both range checks must come before the cast, which is undefined for values an int can't
    // hold.
    if (!(v >= -2147483648.0f)) return INT32_MIN;
    if (v >= 2147483648.0f) return INT32_MIN;
    return static_cast<int>(v);
}

}  // namespace

// The outermost Builder empties and uses the shared buffer. One created while another is alive
// writes to its own string instead, so it can't wipe the text the outer one is still collecting.
StringUtils::Builder::Builder() : _lock(s_StringBuilderLock), _text(&_own) {
    if (s_BuilderDepth++ == 0) {
        s_StringBuilder.clear();
        _text = &s_StringBuilder;
    }
}

// The depth drops in the destructor body, before the member _lock is destroyed, so the counter
// changes while the lock is still held.
StringUtils::Builder::~Builder() { --s_BuilderDepth; }

void StringUtils::LogEnumError(std::string_view str) { LogManager::LogError(" StringToEnum error from ", str); }

// ---- Parsers

std::int32_t StringUtils::ToInt(std::string_view str) {
    std::uint32_t v;
    bool negative, lateDash;
    if (!ReadDigits(str, true, v, negative, lateDash)) {
        if (lateDash) LogManager::LogError(" StringToInt error from ", str);
        // The text "-1" gives the same result, so a caller who must tell failure from a value
        // needs TryToInt.
        return -1;
    }
    // Negating in unsigned arithmetic avoids signed overflow: "-2147483648" reads as 2147483648,
    // and 0 minus that wraps to the same bits, the smallest int.
    return static_cast<std::int32_t>(negative ? 0u - v : v);
}

bool StringUtils::TryToInt(std::string_view str, std::int32_t& value) {
    std::uint32_t v;
    bool negative, lateDash;
    bool ok = ReadDigits(str, true, v, negative, lateDash);
    if (!ok) {
        if (lateDash) LogManager::LogError(" StringTryToInt error from ", str);
        // On failure the caller gets the digits read before the bad character, without the sign:
        // "-12x" gives 12 and false.
        value = static_cast<std::int32_t>(v);
        return false;
    }
    value = static_cast<std::int32_t>(negative ? 0u - v : v);
    return true;
}

std::uint32_t StringUtils::ToUInt(std::string_view str) {
    std::uint32_t v;
    bool negative, lateDash;
    if (!ReadDigits(str, false, v, negative, lateDash)) {
        if (lateDash) LogManager::LogError(" ToUInt error from ", str);
        // The largest value marks failure, and "4294967295" reads as the same number.
        return UINT32_MAX;
    }
    return v;
}

std::int64_t StringUtils::ToLong(std::string_view str) {
    std::uint64_t v;
    bool negative, lateDash;
    if (!ReadDigits(str, true, v, negative, lateDash)) {
        if (lateDash) LogManager::LogError(" ToLong error from ", str);
        return -1;
    }
    return static_cast<std::int64_t>(negative ? 0u - v : v);
}

std::uint64_t StringUtils::ToULong(std::string_view str) {
    std::uint64_t v;
    bool negative, lateDash;
    if (!ReadDigits(str, false, v, negative, lateDash)) {
        if (lateDash) LogManager::LogError(" ToULong error from ", str);
        return UINT64_MAX;
    }
    return v;
}

float StringUtils::ToFloat(std::string_view str) {
    float sum = 0.0f;
    // Weight 0 means the integer part is being read; a point sets it to 0.1, the worth of the
    // first decimal.
    float weight = 0.0f;
    bool negative = false;
    for (std::size_t i = 0; i < str.size(); ++i) {
        char c = str[i];
        if (c == '-') {
            if (i == 0) {
                negative = true;
                continue;
            }
            LogManager::LogError(" ToFloat error from ", str);
            return -1.0f;
        }
        if (c == '.') {
            weight = 0.1f;  // a later point starts the weight again: "1.2.3" reads 1.5
            continue;
        }
        if (!IsDigit(c)) return -1.0f;
        float d = static_cast<float>(c - '0');
        // For "12.5" the sum goes 1, 12, then 12 + 0.1 * 5 = 12.5, and the weight drops to 0.01.
        // Exponents are not understood: "1e5" stops at the "e" and gives -1.
        if (std::fabs(weight) <= engine::Mathf::Epsilon) {
            sum = sum * 10.0f + d;
        } else {
            float step = weight * d;
            sum = sum + step;
            weight = weight * 0.1f;
        }
    }
    return negative ? -sum : sum;
}

bool StringUtils::ToBool(std::string_view str) {
    std::string_view t = TrimWhite(str);
    auto equalsNoCase = [&](std::string_view word) {
        if (t.size() != word.size()) return false;
        for (std::size_t i = 0; i < t.size(); ++i) {
            char c = t[i];
            // Folding is applied to the input alone, so the words passed in must be lower case.
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
            if (c != word[i]) return false;
        }
        return true;
    };
    if (equalsNoCase("true")) return true;
    if (equalsNoCase("false")) return false;
    LogManager::LogError("String '", str, "' was not recognized as a valid Boolean.", " StringToBool error from ", str);
    return false;
}

std::vector<std::int32_t> StringUtils::ToIntArray(std::string_view str, std::string_view splitString) {
    std::vector<std::int32_t> out;
    // An empty separator would be found at `start` again and again without moving on, so it gives
    // an empty list here.
    if (str.empty() || splitString.empty()) return out;
    std::size_t start = 0;
    while (true) {
        std::size_t end = str.find(splitString, start);
        std::string_view piece = str.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Empty pieces keep their place as 0, so later elements don't shift: "1,,3" gives 1, 0, 3,
        // and "1,2," gives 1, 2, 0. A piece that is present but malformed becomes ToInt's -1.
        if (piece.empty()) {
            LogManager::LogError("Can't convert [", str, "] to int array");
            out.push_back(0);
        } else {
            out.push_back(ToInt(piece));
        }
        if (end == std::string_view::npos) break;
        start = end + splitString.size();
    }
    return out;
}

engine::Vector3 StringUtils::ToVector3(std::string_view str) {
    if (str.empty()) {
        LogManager::LogError("StringToVector3 error from ", str);
        return engine::Vector3::zero();
    }
    std::string_view pieces[3];
    std::size_t count = 0, start = 0;
    while (true) {
        std::size_t end = str.find(',', start);
        // Pieces past the third are counted but not stored, so "1,2,3,4" is rejected below rather
        // than cut to three.
        if (count < 3) pieces[count] = str.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        ++count;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    if (count != 3) return engine::Vector3::zero();
    // An empty piece reads as 0 and a malformed one as -1, so "1,,3" gives (1, 0, 3).
    return {ToFloat(pieces[0]), ToFloat(pieces[1]), ToFloat(pieces[2])};
}

bool StringUtils::IsNumeric(std::string_view str) {
    // This checks characters, not form: empty text, "." and "1.2.3" all pass.
    for (std::size_t i = 0; i < str.size(); ++i) {
        char c = str[i];
        if (c == '-') {
            if (i == 0) continue;
            LogManager::LogWarning("IsNumeric StringToInt error from ", str);
            return false;
        }
        if (c != '.' && !IsDigit(c)) return false;
    }
    return true;
}

std::string StringUtils::ToLimitedPrecisionDecimalString(std::string_view str, bool isFloatHighPrecision) {
    float v = ToFloat(str);
    // The decimal type holds no NaN, infinity or magnitude beyond about 7.9e28.
    if (!std::isfinite(v) || std::fabs(v) > 7.9228162514264337593543950335e28f) {
        LogManager::LogError("Value was either too large or too small for a Decimal.",
                             " StringToLimitedPrecisionDecimalString error from ", str);
        return {};
    }
    // Seven significant digits first, as the single-precision-to-decimal conversion does.
    char buf[32];
    // Precision 6 in scientific form means seven significant digits. "0.1" is held as about
    // 0.10000000149, is written as 1.000000e-01 and reads back as the double 0.1, so the float's
    // tail doesn't show up. At this magnitude the text fits easily in 32 bytes.
    auto res = std::to_chars(buf, buf + sizeof buf, static_cast<double>(v), std::chars_format::scientific, 6);
    double seven = 0;
    std::from_chars(buf, res.ptr, seven);
    // Up to seven decimals or up to two, trailing zeros dropped: "3.14159" gives "3.14" with the
    // short format. Malformed input arrives here as ToFloat's -1.
    return CompositeFormat::Format(isFloatHighPrecision ? "{0:0.#######}" : "{0:0.##}", seven);
}

// ---- Joining

std::string StringUtils::LinkTextWithEndString(std::string_view endString, std::span<const std::string> strs) {
    Builder b;
    for (const std::string& s : strs) {
        b.Text() += s;
        // The end string follows the last item too: "a" and "b" with ";" give "a;b;".
        b.Text() += endString;
    }
    return b.Text();
}

std::string StringUtils::LinkTextWithSplitString(std::string_view splitString, std::span<const std::string> strs) {
    Builder b;
    for (std::size_t i = 0; i < strs.size(); ++i) {
        // Testing the index rather than the text collected so far keeps the separator after an
        // empty first item.
        if (i > 0) b.Text() += splitString;
        b.Text() += strs[i];
    }
    // The returned string is made before `b` is destroyed, so the shared buffer is read under the
    // lock.
    return b.Text();
}

std::string StringUtils::Replace(std::string_view str, std::string_view oldStr, std::string_view newStr, int index,
                                 int count) {
    std::u16string text = Utf16::FromUtf8(str);
    // An empty search text would match without advancing `i` in the loop below.
    if (oldStr.empty()) throw ArgumentError("String cannot be of zero length. Parameter name: oldValue");
    if (index < 0 || count < 0 || static_cast<std::size_t>(index) + static_cast<std::size_t>(count) > text.size())
        throw ArgumentOutOfRangeError(
            "Index was out of range. Must be non-negative and less than the size of the collection.");
    std::u16string from = Utf16::FromUtf8(oldStr), to = Utf16::FromUtf8(newStr), out;
    std::size_t end = static_cast<std::size_t>(index) + static_cast<std::size_t>(count);
    out.append(text, 0, static_cast<std::size_t>(index));
    std::size_t i = static_cast<std::size_t>(index);
    while (i < end) {
        // A match must lie wholly inside the window [index, end). Replacing "a" by "b" in "aaaa"
        // with index 1 and count 2 gives "abba"; the text on both sides of the window is copied
        // unchanged.
        if (i + from.size() <= end && text.compare(i, from.size(), from) == 0) {
            out += to;
            i += from.size();
        } else {
            out.push_back(text[i++]);
        }
    }
    out.append(text, end);
    return Utf16::ToUtf8(out);
}

std::string StringUtils::FormatUIString(std::string_view format, std::span<const FormatArg> args) {
    if (format.empty()) return {};
    // Filled outside the builder lock, so a bad format leaves it free.
    return ReplaceAll(CompositeFormat::Format(format, args), LineBreakInUI, "\n");
}

std::string StringUtils::GetMD5FromHash(std::span<const std::uint8_t> hashData) {
    // Nothing is hashed here: the bytes are taken as a finished digest and written as two hex
    // digits each, whatever their number.
    Builder b;
    b.Text() += Hex(hashData);
    return b.Text();
}

// "player_base_info" with 1 gives "PlayerBaseInfo", and "ui_main_panel" with 2 gives
// "UIMainPanel". All letters are lowered first, so "PLAYER_ID" with 1 gives "PlayerId". The count
// applies to the first word; later words get one capital.
std::string StringUtils::UndleLineToPascalName(std::string_view underLineName, int frontUpperCharCount) {
    if (underLineName.empty()) return {};
    std::string lower(TrimWhite(underLineName));
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    std::vector<std::u16string> words;
    {
        std::u16string all = Utf16::FromUtf8(lower);
        std::size_t start = 0;
        while (true) {
            std::size_t end = all.find(u'_', start);
            words.push_back(all.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start));
            if (end == std::u16string::npos) break;
            start = end + 1;
        }
    }
    auto upper = [](std::u16string& w, std::size_t n) {
        for (std::size_t i = 0; i < n && i < w.size(); ++i)
            if (w[i] >= u'a' && w[i] <= u'z') w[i] = static_cast<char16_t>(w[i] - 32);
    };
    // The count must lie between 1 and the first word's length. With a leading underscore the
    // first word is empty and the count is neither checked nor used.
    if (!words[0].empty() &&
        (frontUpperCharCount < 1 || static_cast<std::size_t>(frontUpperCharCount) > words[0].size()))
        throw ArgumentOutOfRangeError("Index and length must refer to a location within the string.");
    std::u16string joined;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Doubled, leading and trailing underscores leave empty words, which add nothing.
        if (words[i].empty()) continue;
        upper(words[i], i == 0 ? static_cast<std::size_t>(frontUpperCharCount) : 1);
        joined += words[i];
    }
    std::string result = Utf16::ToUtf8(joined);
    Builder b;
    b.Text() += result;
    return b.Text();
}

// ---- Rich text and display

std::string StringUtils::FormatBlank(std::string_view text) { return CompositeFormat::Format(TextBlankFormat, text); }
std::string StringUtils::FormatItalic(std::string_view text) { return CompositeFormat::Format(TextItalicFormat, text); }

std::string StringUtils::FormatColor(std::string_view text, std::string_view color) {
    // A missing colour gives empty text, not the uncoloured text.
    if (text.empty() || color.empty()) return {};
    return CompositeFormat::Format(TextColorFormat, text, color);
}

std::string StringUtils::FormatColor(std::string_view text, engine::Color color) {
    engine::Color32 c(color);
    // Alpha is not written: the colour becomes "#" and six hex digits.
    return FormatColor(text, CompositeFormat::Format("#{0:X2}{1:X2}{2:X2}", c.r, c.g, c.b));
}

std::string StringUtils::FormatSize(std::string_view text, int size) {
    // A size of 0 or less drops the text as well, so callers must not use 0 for "default size".
    if (text.empty() || size <= 0) return {};
    return CompositeFormat::Format(TextSizeFormat, text, size);
}

std::string StringUtils::FormatImage(std::string_view text, int size, float width) {
    return CompositeFormat::Format(ImageFormat, text, size, width);
}

std::string StringUtils::FormatLink(std::string_view text, std::string_view link) {
    return CompositeFormat::Format(LinkFormat, text, link);
}

std::string StringUtils::ColorToHex(engine::Color color) {
    // Red, green, blue, alpha without a leading "#", the order HexToColor reads. A channel of 0.5
    // is 127.5, which rounds to 128 and gives "80".
    return CompositeFormat::Format("{0:X2}{1:X2}{2:X2}{3:X2}", ChannelToInt(color.r), ChannelToInt(color.g),
                                   ChannelToInt(color.b), ChannelToInt(color.a));
}

engine::Color StringUtils::HexToColor(std::string_view hex) {
    float channels[4];
    // Eight UTF-16 units take at least eight UTF-8 bytes, so the byte indexing below stays in
    // range. Anything after the eighth character is ignored.
    if (Utf16::Length(hex) < 8)
        throw ArgumentOutOfRangeError("Index and length must refer to a location within the string.");
    for (int i = 0; i < 4; ++i) {
        int hi = HexValue(hex[static_cast<std::size_t>(2 * i)]), lo = HexValue(hex[static_cast<std::size_t>(2 * i + 1)]);
        // A leading "#" is not a hex digit and so ends here.
        if (hi < 0 || lo < 0) throw FormatError("Could not find any recognizable digits.");
        // "FF8000FF" gives red 255 / 255 = 1, green 128 / 255 = about 0.502, blue 0 and alpha 1.
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

std::string StringUtils::ShowMillionUnits(std::int64_t number, bool isTenWan) {
    std::string s = std::to_string(number);
    std::size_t n = s.size();
    // The limits compare text length, and the minus sign of a negative number counts towards it.
    if (n < static_cast<std::size_t>(isTenWan ? TWlenght : Wlenght)) return s;
    // Cutting four digits divides by 10,000 without rounding, so 129999 becomes "12W" when
    // shortened; cutting eight below divides by 100,000,000.
    if (n < static_cast<std::size_t>(YLimit)) return s.substr(0, n - 4) + "W";
    return s.substr(0, n - 8) + "Y";
}

std::string StringUtils::UITextToRichText(std::string_view outputText) {
    std::string output(outputText);
    // Matches are taken from the untouched input while `output` is edited, so the views stay valid
    // through all the replacements.
    for (const Regex::Match& tag : TextRegex().Matches(outputText)) {
        std::string_view whole = tag.Group(outputText, 0);
        std::string body(tag.Group(outputText, 2));
        // The steps from here to italics each work on the body built so far: colour first, then
        // size, bold and italic. An item that is absent leaves the body as it is, but a size of 0
        // empties it through FormatSize.
        for (const Regex::Match& m : ColorItem().Matches(whole)) {
            std::string color(1, '#');
            color.append(m.Group(whole, 1));
            body = FormatColor(body, color);
        }
        for (const Regex::Match& m : SizeItem().Matches(whole)) body = FormatSize(body, ToInt(m.Group(whole, 1)));
        for ([[maybe_unused]] const Regex::Match& m : BoldItem().Matches(whole)) body = FormatBlank(body);
        for ([[maybe_unused]] const Regex::Match& m : ItalicItem().Matches(whole)) body = FormatItalic(body);
        // The whole tag is replaced wherever it occurs, so a second identical tag is done in the
        // first pass and its own pass finds nothing to change.
        output = ReplaceAll(std::move(output), whole, body);
    }
    return output;
}

std::string StringUtils::ShieldColorChars(std::string_view sourceText) {
    // Markup is converted first, so tags that come out of it pass through the same removal as tags
    // already in the source.
    return ColorTags().Replace(UITextToRichText(sourceText), "");
}

std::string StringUtils::EmojiShield(std::string_view sourceText) { return Utf16::RemoveSurrogates(sourceText); }

int StringUtils::GetUIEmojiTextToLinkImageCount(std::string_view faceText) {
    int count = 0;
    // Counts "#" followed by three digits. A hit moves on by four, so "#001#002x" counts 2 and
    // "#1234" counts 1; the bound keeps the look-ahead of three inside the text.
    for (std::size_t i = 0; i + 3 < faceText.size();) {
        if (faceText[i] == '#' && IsDigit(faceText[i + 1]) && IsDigit(faceText[i + 2]) && IsDigit(faceText[i + 3])) {
            ++count;
            i += 4;
        } else {
            ++i;
        }
    }
    return count;
}

std::string StringUtils::InterceptionCompleteText(std::string_view faceText, int startIndex, int lenght) {
    std::u16string text = Utf16::FromUtf8(faceText);
    if (startIndex < 0 || static_cast<std::size_t>(startIndex) >= text.size()) {
        LogManager::LogError("startIndex >= faceText.Length");
        return {};
    }
    // A negative length gives an empty piece, and a length past the end stops at the end.
    std::u16string piece = text.substr(static_cast<std::size_t>(startIndex), static_cast<std::size_t>(std::max(lenght, 0)));
    // A "#" code with three digits takes four units, so a "#" among the last three may have lost
    // digits, and the cut moves before it. "ab#012" with length 4 yields "ab#0" and then "ab";
    // with length 6 the "#" lies before `from` and the code stays whole.
    std::size_t from = piece.size() > 3 ? piece.size() - 3 : 0;
    std::size_t hash = piece.find(u'#', from);
    if (hash != std::u16string::npos) piece.resize(hash);
    return Utf16::ToUtf8(piece);
}

std::string StringUtils::FilterSpaceStr(std::string_view sourcestr) {
    // TrimWhite returns a view into the temporary that Replace made, so the string must be built
    // within this same expression.
    return std::string(TrimWhite(WhiteSpace().Replace(sourcestr, "")));
}

std::string StringUtils::TransformString(std::string_view str) {
    // "&n" becomes a line break, but "&r" becomes a space, not a carriage return.
    return ReplaceAll(ReplaceAll(std::string(str), "&n", "\n"), "&r", " ");
}

void StringUtils::GetStrWight(std::string_view sourceText, const std::string& fontPath, int fontSize,
                              std::function<void(float)> action) {
    // The text is converted and captured by value, so the callback doesn't depend on the caller's
    // view still being alive when the font arrives.
    RFontLoader::Load(fontPath, [text = Utf16::FromUtf8(sourceText), fontSize, action = std::move(action)](
                                    bool isOk, std::shared_ptr<engine::Font> font) {
        float width = 0;
        if (isOk && font) {
            for (std::size_t i = 0; i < text.size(); ++i) {
                // For a pair such as D83D DE00 the sum is 0x10000 + 0xF400 + 0x200 = 0x1F600, and
                // the extra `++i` uses up the second half.
                char32_t ch = text[i];
                // A pair of surrogates is one character to the font.
                if (ch >= 0xD800 && ch < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
                    ch = 0x10000 + ((ch - 0xD800) << 10) + (text[++i] - 0xDC00);
                engine::CharacterInfo info;
                // Characters the font has no information for add no width.
                if (font->GetCharacterInfo(ch, fontSize, info)) width += info.advance;
            }
        }
        // The action runs after a failed load as well, with width 0.
        if (action) action(width);
    }, true);
}

int StringUtils::CalcIndexCount(std::string_view str, char16_t value, int startIndex) {
    std::u16string text = Utf16::FromUtf8(str);
    // A negative start counts from the beginning; a start past the end gives 0.
    if (startIndex < 0) startIndex = 0;
    int count = 0;
    for (std::size_t i = static_cast<std::size_t>(startIndex); i < text.size(); ++i)
        if (text[i] == value) ++count;
    return count;
}

std::string StringUtils::GetLastSplitString(std::string_view str, char splitChar) {
    // "a/b/c" gives "c", text without the separator comes back whole, and text ending in it gives
    // an empty string.
    auto pos = str.rfind(splitChar);
    return std::string(pos == std::string_view::npos ? str : str.substr(pos + 1));
}

std::string StringUtils::GetSplitStringExceptFirst(std::string_view str, char splitChar) {
    // Cuts at the first separator: "a/b/c" gives "b/c", and text without one comes back whole.
    auto pos = str.find(splitChar);
    return std::string(pos == std::string_view::npos ? str : str.substr(pos + 1));
}

// The bytes are hashed as they stand, without conversion to UTF-16.
std::string StringUtils::GetMD5(std::string_view str) { return Md5Hex(str.data(), str.size()); }
std::string StringUtils::GetMD5(std::span<const std::uint8_t> bytes) { return Md5Hex(bytes.data(), bytes.size()); }

// The size in bytes as UTF-16, two per unit: "ab" gives 4, and a character outside the basic plane
// also counts 4.
int StringUtils::GetEncoderLength(std::string_view str) { return static_cast<int>(Utf16::Length(str) * 2); }

namespace {

// The integer digits stand in 29 places with unit letters between them, as the money format
// "#L#E#D#C#K#E#D#C#J#E#D#C#I#E#D#C#H#E#D#C#G#E#D#C#F#E#D#C#.0B0A" lays them out: the letters
// are always written, a place only when it holds a digit, and extra digits go to the first.
std::string WithUnitLetters(const std::string& integerDigits, const std::string& fractionDigits) {
    static constexpr std::string_view kUnits = "LEDCKEDCJEDCIEDCHEDCGEDCFEDC";
    constexpr std::size_t kPlaces = kUnits.size() + 1;
    std::string out;
    const std::size_t digits = integerDigits.size();
    // Digits are right-aligned: three of them start at place 26, so "105" ends the integer part as
    // "1D0C5" after a run of bare letters.
    const std::size_t first = digits > kPlaces ? 0 : kPlaces - digits;
    std::size_t next = 0;
    for (std::size_t place = 0; place < kPlaces; ++place) {
        // With more than 29 digits the first place takes the surplus as well: 31 digits put three
        // there and one in each of the other 28.
        if (place == 0 && digits > kPlaces) {
            next = digits - kPlaces + 1;
            out.append(integerDigits, 0, next);
        } else if (place >= first) {
            out.push_back(integerDigits[next++]);
        }
        if (place < kUnits.size()) out.push_back(kUnits[place]);
    }
    out.push_back('.');
    // Needs exactly the two decimals that "%.2f" leaves, or at least two characters.
    out.push_back(fractionDigits[0]);
    out.push_back('B');
    out.push_back(fractionDigits[1]);
    out.push_back('A');
    return out;
}

}  // namespace

// Works in three steps: the rounded number is laid out with unit letters, zero runs are collapsed
// by a pattern, and the remaining characters are looked up in a table. 105.5 gives "一百零五 五角", the
// point turning into a space. NaN and infinity give empty text, and so does 0, as nothing from 1
// to 9 stops the leading run.
std::string StringUtils::ArabNumberToChn(double arab) {
    if (!std::isfinite(arab)) return {};
    const bool negative = arab < 0;
    char buffer[512];
    // The largest double has 309 integer digits, so 512 bytes are enough. The sign is left out
    // here and put in front at the end.
    std::snprintf(buffer, sizeof buffer, "%.2f", std::fabs(arab));
    std::string text = buffer;
    const std::size_t point = text.find('.');
    std::string integerDigits = text.substr(0, point);
    // The format writes no digit for an integer part of 0.
    if (integerDigits == "0") integerDigits.clear();
    const std::string units = WithUnitLetters(integerDigits, text.substr(point + 1, 2));

    // Zeros between units collapse: a leading run of anything but 1-9 goes; a run from a "0"
    // over small units keeps one "0" before a digit and none before a big unit, the point or
    // the end; a big unit followed by a zero run keeps the unit, and the "0" before a digit.
    // (Each alternative says outright what the balancing groups of the original pattern did.)
    static const Regex collapse(
        "(?:(?<=-|^)[^1-9]*)|(0)[0A-E]*(?=[1-9])|0[0A-E]*(?=[F-L.]|$)|([F-L])(0)[0A-L]*(?=[1-9])|([F-L])0[0A-L]*(?=\\.|$)");
    // For 100005 the layout ends in "1C0F0E0D0C5.0B0A". The "0" before F goes, "F0E0D0C" shrinks
    // to "F0", and the final "0B0A" goes, which leaves "1CF05." and reads 一十万零五.
    std::string collapsed;
    std::size_t at = 0;
    for (const Regex::Match& m : collapse.Matches(units)) {
        collapsed.append(units, at, m.groups[0].begin - at);
        // Groups 2 and 4 hold a big unit, groups 1 and 3 a kept zero. Units are added first so
        // that the zero follows its unit; groups of alternatives that did not match add nothing.
        collapsed += m.Group(units, 2);
        collapsed += m.Group(units, 4);
        collapsed += m.Group(units, 1);
        collapsed += m.Group(units, 3);
        at = m.groups[0].end;
    }
    collapsed.append(units, at, std::string::npos);

    // The table by (character - '-'), one UTF-8 character each.
    static const std::vector<std::string> table = [] {
        std::vector<std::string> chars;
        std::string_view all = "负 空零一二三四五六七八九空空空空空空空分角十百千万亿兆京垓秭穰";
        for (std::size_t i = 0; i < all.size();) {
            // The table text holds ASCII and three-byte characters, nothing else; adding a
            // character of another length would break this split.
            std::size_t len = static_cast<unsigned char>(all[i]) < 0x80 ? 1 : 3;
            chars.emplace_back(all.substr(i, len));
            i += len;
        }
        return chars;
    }();
    std::string out = negative ? table[0] : std::string();
    for (char c : collapsed) {
        // '-' is entry 0, so '0' is entry 3 and 'A' entry 20. The placeholder entries fill the gap
        // between '9' and 'A' and must stay for the letters to line up.
        std::size_t index = static_cast<std::size_t>(static_cast<unsigned char>(c) - '-');
        if (c >= '-' && index < table.size()) out += table[index];
    }
    return out;
}
