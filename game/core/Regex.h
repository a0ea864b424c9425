#pragma once
// Regular expressions through PCRE2, in UTF-8 with Unicode classes (\s, \d match as the
// game's texts expect). Single-line mode lets "." match line breaks. A compiled expression is
// shared read-only, so one instance may be used from several threads.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Regex {
public:
    struct Span {
        std::size_t begin = 0, end = 0;
        bool matched = false;
    };
    struct Match {
        std::vector<Span> groups;  // 0 is the whole match
        std::string_view Group(std::string_view subject, std::size_t i) const {
            if (i >= groups.size() || !groups[i].matched) return {};
            return subject.substr(groups[i].begin, groups[i].end - groups[i].begin);
        }
    };

    explicit Regex(std::string_view pattern, bool singleLine = false);
    ~Regex();
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

    bool IsValid() const { return _code != nullptr; }
    // Every non-overlapping match, left to right.
    std::vector<Match> Matches(std::string_view subject) const;
    // The subject with every match replaced by the literal text.
    std::string Replace(std::string_view subject, std::string_view replacement) const;

private:
    struct Code;
    Code* _code = nullptr;
};
