#pragma once
// The toolkit's formatter: the engine's composite formatter (engine/CompositeFormat.h) built in
// one reused buffer. Main thread only: the buffer is shared without a lock.
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/CompositeFormat.h"

namespace Halvex {

class TextUtil {
public:
    using Args = std::span<const engine::FormatArg>;

    // A null format gives empty text; a malformed one throws engine::FormatError.
    template <class... A>
        requires(sizeof...(A) >= 1 && sizeof...(A) <= 3 && !(std::is_convertible_v<const A&, Args> || ...))
    static std::string Format(const char* format, const A&... args) {
        const engine::FormatArg list[] = {engine::FormatArg(args)...};
        return Format(format, Args(list));
    }
    template <class... A>
        requires(sizeof...(A) >= 1 && sizeof...(A) <= 3 && !(std::is_convertible_v<const A&, Args> || ...))
    static std::string Format(const std::string& format, const A&... args) {
        return Format(format.c_str(), args...);
    }
    // The argument-list form.
    static std::string Format(const char* format, Args args);
    static std::string Format(const std::string& format, Args args) { return Format(format.c_str(), args); }

private:
    static inline std::string s_Buffer;
};

}  // namespace Halvex
