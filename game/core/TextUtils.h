#pragma once
// Formats texts into one cached builder for the clock's duration texts. Main thread only:
// the builder is shared without a lock.
#include <span>
#include <string>
#include <type_traits>
#include <string_view>
#include <vector>

#include "game/core/CompositeFormat.h"

namespace engine {
class Text;
}

class TextUtils {
public:
    // With isAlpha the text's alpha becomes 1 - alpha (red, green and blue kept); nothing for
    // no text.
    static void MakeAlpha(engine::Text* text, bool isAlpha, float alpha);
    // Only the rich label can draw grey; other texts and no text are left alone.
    static void MakeGrey(engine::Text* text, bool isGrey);

    // A null format warns "Format is invalid." on the engine log and gives empty text; a
    // malformed one throws FormatError.
    template <class... A>
        requires(sizeof...(A) >= 1 &&
                 (!std::is_same_v<std::remove_cv_t<std::remove_pointer_t<A>>, std::vector<FormatArg>> && ...))
    static std::string Format(const char* format, const A&... args) {
        const FormatArg list[] = {FormatArg(args)...};
        return FormatList(format, std::span<const FormatArg>(list, sizeof...(A)));
    }
    template <class... A>
        requires(sizeof...(A) >= 1 &&
                 (!std::is_same_v<std::remove_cv_t<std::remove_pointer_t<A>>, std::vector<FormatArg>> && ...))
    static std::string Format(const std::string& format, const A&... args) {
        return Format(format.c_str(), args...);
    }
    static std::string Format(const std::string& format, const std::vector<FormatArg>* args) {
        return Format(format.c_str(), args);
    }
    // The list form: a null list warns "Args is invalid." and gives empty text.
    static std::string Format(const char* format, const std::vector<FormatArg>* args);

private:
    static std::string FormatList(const char* format, std::span<const FormatArg> args);
    static inline std::string s_CachedStringBuilder;
};
