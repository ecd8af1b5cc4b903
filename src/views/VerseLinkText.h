#pragma once
// The clipboard verse link's text: "S:V" or "S:V1-V2", S the sura (1 to 114), V, V1 and V2
// verse numbers as shown to the user. Standard library only, so it can be fuzzed on its own.
//
// The rules:
//   - The whole text loses its leading and trailing spaces; tabs, carriage returns and line
//     feeds at its two ends go too, so a line copied from an editor with its line end works.
//   - The sura is the part before the first ":". When the text holds a "-", the first verse is
//     the part between the first ":" and the first "-" and the last verse the part after the
//     first "-"; a "-" before the ":" fails. Without a "-" the verse is the part after the first
//     ":" and the range is that one verse.
//   - Each part is a plain decimal number, optionally with spaces around it: digits, optionally
//     a "." and more digits. A fraction is taken to the nearest integer, ties to the even one
//     ("2.5" is 2, "3.5" is 4). Nothing else is a number: no sign ("+5", "-5"), no exponent
//     ("1e2"), no hexadecimal ("&H10", "0x10"), no thousands separator, no "," for the point,
//     no "5." or ".5", no tab or line end inside the text.
//   - The rounded number must fit in 16 bits (at most 32767); the sura must be 1 to 114 and
//     every verse at least 1.
// Any failure gives nothing. The verses are not checked against the sura's verse count, nor
// against each other: that is the business of whoever recites the range.

#include <cstdint>
#include <optional>
#include <string_view>

namespace sarovend {

struct VerseLink {
    std::int16_t sura = 0;
    std::int16_t first = 0;  // verse numbers as shown to the user
    std::int16_t last = 0;
    friend bool operator==(const VerseLink&, const VerseLink&) = default;
};

std::optional<VerseLink> parseVerseLink(std::string_view text);

}  // namespace sarovend
