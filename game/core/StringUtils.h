#pragma once
// The framework's static text helper: the never-throwing parsers every table cell and config
// text goes through, the joining operations on one shared, locked builder (the client log
// joins every line with LinkText), rich-text tags and the "<c=...&text>" markup, colour hex,
// emoji and colour-tag shielding, MD5 hex and split helpers. Positions and lengths count
// UTF-16 units. Parsers answer bad input with a neutral value and report through the client
// log; the builder lock is always taken after the log lock and never held while logging.
#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"
#include "engine/Vector.h"
#include "game/core/CompositeFormat.h"
#include "game/core/EnumRegistry.h"
#include "game/core/Errors.h"
#include "game/core/TextForm.h"

class StringUtils {
public:
    static constexpr std::string_view Colon = ":", Divide = "/", Percent = "%", Comma = ",", Point = ".",
                                      VerticalLine = "|", UnderLine = "_", Blank = " ", Minus = "-", Plus = "+",
                                      Star = "*";
    static constexpr std::string_view Red = "#FF0000", White = "#FFFFFF", Green = "#00FF00", Black = "#000000";
    static constexpr std::string_view LineBreakInUI = "#n", NewLine = "&n";
    static constexpr std::string_view TextBlankFormat = "<b>{0}</b>", TextItalicFormat = "<i>{0}</i>",
                                      TextColorFormat = "<color={1}>{0}</color>",
                                      TextSizeFormat = "<size={1}>{0}</size>",
                                      ImageFormat = "<quad name={0} size={1} width={2} />",
                                      LinkFormat = "<a href={1}>[{0}]</a>";
    static constexpr int Wlenght = 5, TWlenght = 6, YLimit = 9;
    static constexpr std::array<std::string_view, 2> Diagonals = {"/", "\\"};
    static constexpr std::array<std::string_view, 2> LineEndings = {"\n", "\r\n"};

    // ---- Parsers: a narrow fixed syntax, neutral values on bad input, never a throw.
    static std::int32_t ToInt(std::string_view str);
    static bool TryToInt(std::string_view str, std::int32_t& value);
    static std::uint32_t ToUInt(std::string_view str);
    static std::int64_t ToLong(std::string_view str);
    static std::uint64_t ToULong(std::string_view str);
    // Bit-exact in single precision: every step rounded on its own.
    static float ToFloat(std::string_view str);
    static bool ToBool(std::string_view str);
    static std::vector<std::int32_t> ToIntArray(std::string_view str, std::string_view splitString);
    static engine::Vector3 ToVector3(std::string_view str);
    template <RegisteredEnum E>
    static E ToEnum(std::string_view str, E defaultEnum) {
        if (str.empty()) {
            LogEnumError(str);
            return defaultEnum;
        }
        const auto& byName = EnumTableOf<E>().ByName();
        auto it = byName.find(str);
        return it == byName.end() ? defaultEnum : it->second;
    }
    static bool IsNumeric(std::string_view str);
    static std::string ToLimitedPrecisionDecimalString(std::string_view str, bool isFloatHighPrecision);
    static bool IsValidTabString(std::string_view str) { return !str.empty() && str != "-1"; }

    // ---- Joining on the shared builder.
    template <class... P>
    static std::string LinkText(const P&... parts) {
        Builder b;
        (TextForm::Append(b.Text(), parts), ...);
        return b.Text();
    }
    static std::string LinkTextWithEndString(std::string_view endString, std::span<const std::string> strs);
    static std::string LinkTextWithSplitString(std::string_view splitString, std::span<const std::string> strs);
    static std::string AddText(std::string_view str1, std::string_view str2) { return LinkText(str1, str2); }
    static std::string GetBraceText(std::string_view str) { return LinkText("(", str, ")"); }
    static std::string GetPerText(std::string_view str) { return LinkText("(", str, "%", ")"); }
    static std::string GetBracketsText(std::string_view sCur, std::string_view sMax) { return LinkText("(", sCur, "/", sMax, ")"); }
    static std::string GetBracketsText(int iCur, int iMax) { return LinkText("(", iCur, "/", iMax, ")"); }
    static std::string GetBracketsText(std::string_view sStr) { return LinkText("[", sStr, "]"); }
    static std::string GetDivideText(std::string_view sCur, std::string_view sMax) { return LinkText(sCur, "/", sMax); }
    static std::string GetDivideText(int iCur, int iMax) { return LinkText(iCur, "/", iMax); }
    static std::string GetColonText(std::string_view sPre, std::string_view sStd) { return LinkText(sPre, ":", sStd); }
    static std::string GetBlankText(std::string_view str1, std::string_view str2) { return LinkText(str1, " ", str2); }
    // Replaces the occurrences lying wholly inside `count` units from `index`. An empty `oldStr`
    // throws ArgumentError, a range outside the text ArgumentOutOfRangeError.
    static std::string Replace(std::string_view str, std::string_view oldStr, std::string_view newStr, int index, int count);
    // The composite format filled, then every "#n" turned into a line break; a malformed
    // format throws FormatError.
    static std::string FormatUIString(std::string_view format, std::span<const FormatArg> args);
    template <class... A>
        requires(!(std::is_convertible_v<const A&, std::span<const FormatArg>> || ...))
    static std::string FormatUIString(std::string_view format, const A&... args) {
        const FormatArg list[] = {FormatArg(args)..., FormatArg()};
        return FormatUIString(format, std::span<const FormatArg>(list, sizeof...(A)));
    }
    static std::string GetMD5FromHash(std::span<const std::uint8_t> hashData);
    // "ui_config" with 2 gives "UIConfig"; a count outside 1..first word's length throws
    // ArgumentOutOfRangeError.
    static std::string UndleLineToPascalName(std::string_view underLineName, int frontUpperCharCount);

    // ---- Rich text and display.
    static std::string FormatBlank(std::string_view text);
    static std::string FormatItalic(std::string_view text);
    static std::string FormatColor(std::string_view text, std::string_view color);
    static std::string FormatColor(std::string_view text, engine::Color color);
    static std::string FormatSize(std::string_view text, int size);
    static std::string FormatImage(std::string_view text, int size, float width);
    static std::string FormatLink(std::string_view text, std::string_view link);
    static std::string ColorToHex(engine::Color color);
    // Text shorter than 8 units throws ArgumentOutOfRangeError, non-hexadecimal digits
    // FormatError.
    static engine::Color HexToColor(std::string_view hex);
    static std::string ShowMillionUnits(std::int64_t number, bool isTenWan);
    static std::string UITextToRichText(std::string_view outputText);
    static std::string ShieldColorChars(std::string_view sourceText);
    static std::string EmojiShield(std::string_view sourceText);
    static std::string KeywordShield(std::string_view sourceText) { return std::string(sourceText); }
    static int GetUIEmojiTextToLinkImageCount(std::string_view faceText);
    static std::string InterceptionCompleteText(std::string_view faceText, int startIndex, int lenght);
    static std::string FilterSpaceStr(std::string_view sourcestr);
    static std::string TransformString(std::string_view str);
    // Loads the font (released afterwards) and hands `action` the summed advance widths of the
    // text's characters at `fontSize`; 0 when the font does not load. A character the font
    // lacks adds nothing.
    static void GetStrWight(std::string_view sourceText, const std::string& fontPath, int fontSize,
                            std::function<void(float)> action);
    static int CalcIndexCount(std::string_view str, char16_t value, int startIndex);
    static std::string GetLastSplitString(std::string_view str, char splitChar);
    static std::string GetSplitStringExceptFirst(std::string_view str, char splitChar);
    // The number in Chinese numerals, money style: up to two decimals as 角 and 分, zeros
    // between units collapsed, the decimal point a space; a negative number starts with 负.
    static std::string ArabNumberToChn(double arab);
    static std::string GetMD5(std::string_view str);
    static std::string GetMD5(std::span<const std::uint8_t> bytes);
    static int GetEncoderLength(std::string_view str);

private:
    // Holds the builder lock and hands out the shared builder, emptied. A join that runs while
    // the same thread is already inside one (a part's text form that logs) gets its own text.
    class Builder {
    public:
        Builder();
        ~Builder();
        Builder(const Builder&) = delete;
        Builder& operator=(const Builder&) = delete;
        std::string& Text() { return *_text; }

    private:
        std::lock_guard<std::recursive_mutex> _lock;
        std::string _own;
        std::string* _text;
    };

    static void LogEnumError(std::string_view str);
    static inline std::recursive_mutex s_StringBuilderLock;
    static inline std::string s_StringBuilder;
    static inline int s_BuilderDepth = 0;
};
