/*
 * Wraps a compiled PCRE2 pattern and reports matches as byte offsets into the subject. The
 * constructor compiles once, Matches walks the subject from left to right, and Replace rebuilds
 * the text from the offsets Matches returns. A pattern that fails to compile is logged and leaves
 * no code behind, so Matches finds nothing and Replace returns the subject unchanged.
 */
#include "game/core/Regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "engine/Log.h"

// Hides the PCRE2 handle, so the header needs no pcre2.h.
struct Regex::Code {
    pcre2_code* code;
};

Regex::Regex(std::string_view pattern, bool singleLine) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    // Without the invalid-UTF option, a subject with broken UTF-8 would give an error instead of
    // matches.
    std::uint32_t options = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF | (singleLine ? PCRE2_DOTALL : 0);
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options, &error,
                                     &offset, nullptr);
    if (!code) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(error, message, sizeof message);
        engine::Log::Error("Regex: " + std::string(pattern) + ": " + reinterpret_cast<const char*>(message));
        return;
    }
    _code = new Code{code};
}

Regex::~Regex() {
    if (_code) pcre2_code_free(_code->code);
    delete _code;
}

std::vector<Regex::Match> Regex::Matches(std::string_view subject) const {
    std::vector<Match> out;
    if (!_code) return out;
    // Match data is made per call, so concurrent calls share only the read-only code.
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(_code->code, nullptr);
    if (!data) return out;
    std::size_t start = 0;
    // The end position counts too, because an empty match can lie there.
    while (start <= subject.size()) {
        // Passing the whole subject with an offset lets lookbehind and "^" see the text before
        // start.
        int rc = pcre2_match(_code->code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), start, 0, data,
                             nullptr);
        if (rc < 0) break;
        PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data);
        std::uint32_t pairs = pcre2_get_ovector_count(data);
        Match m;
        m.groups.resize(pairs);
        for (std::uint32_t g = 0; g < pairs; ++g) {
            // Groups past rc, or unset within it, stay unmatched: "(a)|(b)" on "b" gives rc 3 with
            // group 1 unset.
            if (g < static_cast<std::uint32_t>(rc) && ov[2 * g] != PCRE2_UNSET) m.groups[g] = {ov[2 * g], ov[2 * g + 1], true};
        }
        std::size_t end = ov[1];
        bool empty = end == ov[0];
        out.push_back(std::move(m));
        if (empty) {
            // Step past one whole character so an empty match is not found again.
            end = ov[0] + 1;
            while (end < subject.size() && (static_cast<unsigned char>(subject[end]) & 0xC0) == 0x80) ++end;
        }
        start = end;
    }
    pcre2_match_data_free(data);
    return out;
}

std::string Regex::Replace(std::string_view subject, std::string_view replacement) const {
    std::string out;
    std::size_t last = 0;
    for (const Match& m : Matches(subject)) {
        out.append(subject.substr(last, m.groups[0].begin - last));
        out.append(replacement);
        last = m.groups[0].end;
    }
    out.append(subject.substr(std::min(last, subject.size())));
    return out;
}
