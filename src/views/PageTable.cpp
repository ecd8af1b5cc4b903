/*
 * Holds the last verse entry of each page for every multi-page sura, and turns a sura's row into
 * PageEntry items with page letters and entry ranges, which ArabicPageView searches to find the
 * page holding an entry.
 */
#include "views/PageTable.h"

#include <array>
#include <initializer_list>

namespace sarovend {

namespace {

struct SuraPages {
    int sura;
    std::initializer_list<int> lastEntries;  // the last entry of page a, b, ...; the next page starts after it
};

// clang-format off
const std::array<SuraPages, 40> kPages = {{
    {2, {38, 79, 109, 145, 180, 213, 239, 266, 286}},
    {3, {39, 79, 117, 154, 189, 200}},
    {4, {25, 59, 91, 124, 159, 176}},
    {5, {23, 53, 87, 120}},
    {6, {40, 78, 113, 147, 165}},
    {7, {41, 77, 127, 159, 181, 206}},
    {8, {39, 75}},
    {9, {33, 67, 99, 128}},
    {10, {33, 75, 109}},
    {11, {39, 82, 123}},
    {12, {41, 83, 111}},
    {13, {20, 43}},
    {14, {24, 52}},
    {15, {48, 99}},
    {16, {46, 88, 128}},
    {17, {35, 69, 111}},
    {18, {31, 69, 110}},
    {19, {46, 98}},
    {20, {56, 97, 135}},
    {21, {36, 75, 112}},
    {22, {38, 78}},
    {23, {59, 118}},
    {24, {34, 64}},
    {25, {35, 77}},
    {26, {68, 147, 227}},
    {27, {45, 93}},
    {28, {29, 58, 88}},
    {29, {34, 69}},
    {30, {31, 60}},
    {33, {24, 50, 73}},
    {34, {25, 54}},
    {35, {24, 45}},
    {36, {42, 83}},
    {37, {59, 116, 182}},
    {38, {36, 88}},
    {39, {37, 75}},
    {40, {42, 85}},
    {41, {29, 54}},
    {42, {24, 53}},
    {43, {43, 89}},
}};
// clang-format on

}  // namespace

// Example: sura 8, with last entries 39 and 75, gives page a holding entries 0 to 39 and page b
// holding 40 to 75. A sura with no row gives an empty vector.
std::vector<PageEntry> pagesOfSura(int sura) {
    std::vector<PageEntry> pages;
    for (const SuraPages& row : kPages) {
        if (row.sura != sura) continue;
        // Page a starts at entry 0.
        int first = 0;
        // Letters follow the row's order: a, b, c and so on; sura 2's nine pages run to i.
        char letter = 'a';
        for (int last : row.lastEntries) {
            pages.push_back(
                {std::string(1, letter++), static_cast<std::int16_t>(first), static_cast<std::int16_t>(last)});
            first = last + 1;
        }
    }
    return pages;
}

}  // namespace sarovend
