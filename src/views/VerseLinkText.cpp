/*
 * Checks the clipboard verse link's text and splits it into sura and verse range. parseVerseLink
 * trims the text, cuts it at its first colon and first dash, and passes each part to toNumber.
 * toNumber reads digits, rounds a decimal fraction half to even and rejects anything past 16 bits.
 * parseVerseLink then checks the sura's range and that each verse is at least 1. Any failed step
 * gives nullopt.
 */
#include "views/VerseLinkText.h"

#include <algorithm>
#include <string_view>

namespace sarovend {

namespace {

constexpr std::int32_t kLargest = 32767;
constexpr int kLastSura = 114;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view text, std::string_view blanks) {
    const std::size_t first = text.find_first_not_of(blanks);
    // A text made only of blanks gives an empty view, which then fails for want of a colon.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// One part of the link as a 16-bit number.
std::optional<std::int16_t> toNumber(std::string_view part) {
    part = trimmed(part, " ");
    std::size_t i = 0;
    std::int32_t value = 0;
    // Past the 16-bit range the value stays at kLargest + 1, which no rounding brings back.
    for (; i < part.size() && isDigit(part[i]); ++i) value = std::min(value * 10 + (part[i] - '0'), kLargest + 1);
    // No leading digit fails here, which covers an empty part, "+5", "-5" and ".5".
    if (i == 0) return std::nullopt;
    if (i < part.size()) {
        if (part[i] != '.') return std::nullopt;
        const std::string_view fraction = part.substr(i + 1);
        if (fraction.empty() || !std::all_of(fraction.begin(), fraction.end(), isDigit)) return std::nullopt;
        // To the nearest integer; exactly one half goes to the even neighbour.
        const bool half = fraction[0] == '5' && fraction.find_first_not_of('0', 1) == std::string_view::npos;
        // Worked cases: "2.5" is an exact half with an even 2 and stays 2; "3.5" becomes 4; "2.51"
        // has a 5 followed by more digits, so it is above half and gives 3; "2.49" stays 2.
        const bool aboveHalf = fraction[0] > '5' || (fraction[0] == '5' && !half);
        if (aboveHalf || (half && value % 2 == 1)) ++value;
    }
    // Rounding can push a number past the range: "32767.5" is a half with an odd 32767, so it
    // becomes 32768 and fails here.
    if (value > kLargest) return std::nullopt;
    return static_cast<std::int16_t>(value);
}

}  // namespace

std::optional<VerseLink> parseVerseLink(std::string_view text) {
    const std::string_view s = trimmed(text, " \t\r\n");
    const std::size_t colon = s.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::size_t dash = s.find('-');
    // "1-2:3" fails here, because its dash comes before the colon.
    if (dash != std::string_view::npos && dash < colon) return std::nullopt;

    const auto sura = toNumber(s.substr(0, colon));
    std::optional<std::int16_t> first, last;
    if (dash != std::string_view::npos) {
        // For "2:3-7" the colon is at 1 and the dash at 3, so the first verse is "3" and the last
        // is "7".
        first = toNumber(s.substr(colon + 1, dash - colon - 1));
        last = toNumber(s.substr(dash + 1));
    } else {
        first = last = toNumber(s.substr(colon + 1));
    }
    if (!sura || !first || !last) return std::nullopt;
    // The verses are not compared, so "2:7-3" passes. A sura of 0 or 115 fails.
    if (*sura < 1 || *sura > kLastSura || *first < 1 || *last < 1) return std::nullopt;
    return VerseLink{*sura, *first, *last};
}

}  // namespace sarovend
