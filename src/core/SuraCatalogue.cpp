/*
 * Maps sura numbers 1..kSuraCount to display names and per-sura entry counts from fixed tables,
 * and finds each sura's recording in the MP3 folder. Both tables are indexed by sura - 1; a number
 * outside the range gives an empty name. recordingPath builds the folder plus the sura number text
 * plus ".mp3", or ".MP3" when only that exists. checkMp3 uses it to mark the list entries whose
 * recording is missing, with an existence test the caller passes in.
 */
#include "core/SuraCatalogue.h"

#include "content/SuraContent.h"

#include <QtGlobal>

#include <exception>
#include <filesystem>

namespace sarovend {
namespace {

// Each entry is "<number>. <name>"; a few end in a blank, which suraName strips.
constexpr std::array<std::string_view, kSuraCount> kDisplayNames = {
    "1. AL-FATIHA",     "2. AL-BAQARA",     "3. AAL-E-IMRAN",    "4. AN-NISA",         "5. AL-MAEDA",
    "6. AL-ANAAM",      "7. AL-ARAF",       "8. AL-ANFAL",       "9. AT-TAWBA",        "10. YUNUS",
    "11. HUD",          "12. YUSUF",        "13. AR-RAD",        "14. IBRAHIM",        "15. AL-HIJR",
    "16. AN-NAHL",      "17. AL-ISRA",      "18. AL-KAHF",       "19. MARYAM",         "20. TA-HA",
    "21. AL-ANBIYA",    "22. AL-HAJJ",      "23. AL-MUMENOON",   "24. AN-NOOR",        "25. AL-FURQAN",
    "26. ASH-SHUARA",   "27. AN-NAML",      "28. AL-QASAS",      "29. AL-ANKABOOT",    "30. AR-ROOM",
    "31. LUQMAN",       "32. AS-SAJDA",     "33. AL-AHZAB",      "34. SABA",           "35. FATIR",
    "36. YA-SEEN",      "37. AS-SAAFFAT",   "38. SAD",           "39. AZ-ZUMAR",       "40. AL-GHAFIR",
    "41. FUSSILAT",     "42. ASH-SHURA",    "43. AZ-ZUKHRUF",    "44. AD-DUKHAN",      "45. AL-JATHIYA",
    "46. AL-AHQAF",     "47. MUHAMMAD",     "48. AL-FATH",       "49. AL-HUJRAAT",     "50. QAF",
    "51. ADH-DHARIYAT", "52. AT-TUR",       "53. AN-NAJM",       "54. AL-QAMAR",       "55. AR-RAHMAN",
    "56. AL-WAQIA",     "57. AL-HADID",     "58. AL-MUJADILA",   "59. AL-HASHR",       "60. AL-MUMTAHINA",
    "61. AS-SAFF",      "62. AL-JUMUA",     "63. AL-MUNAFIQOON", "64. AT-TAGHABUN",    "65. AT-TALAQ",
    "66. AT-TAHRIM",    "67. AL-MULK",      "68. AL-QALAM",      "69. AL-HAAQQA",      "70. AL-MAARIJ",
    "71. NOOH",         "72. AL-JINN",      "73. AL-MUZZAMMIL",  "74. AL-MUDDATHTHIR", "75. AL-QIYAMA",
    "76. AL-INSAN",     "77. AL-MURSALAT",  "78. AN-NABA",       "79. AN-NAZIAT",      "80. ABASA",
    "81. AT-TAKWIR",    "82. AL-INFITAR ",  "83. AL-MUTAFFIFIN", "84. AL-INSHIQAQ",    "85. AL-BUROOJ",
    "86. AT-TARIQ",     "87. AL-ALA",       "88. AL-GHASHIYA",   "89. AL-FAJR",        "90. AL-BALAD",
    "91. ASH-SHAMS ",   "92. AL-LAIL",      "93. AD-DHUHA ",     "94. AL-INSHIRAH",    "95. AT-TIN",
    "96. AL-ALAQ",      "97. AL-QADR",      "98. AL-BAYYINA",    "99. AZ-ZALZALA",     "100. AL-ADIYAT ",
    "101. AL-QARIA",    "102. AT-TAKATHUR", "103. AL-ASR ",      "104. AL-HUMAZA",     "105. AL-FIL",
    "106. QURAISH",     "107. AL-MAUN",     "108. AL-KAUTHER",   "109. AL-KAFIROON",   "110. AN-NASR",
    "111. AL-MASADD",   "112. AL-IKHLAS",   "113. AL-FALAQ",     "114. AN-NAS"};

constexpr std::array<std::int16_t, kSuraCount> kVerseEntryCounts = {
    7,  287, 201, 177, 121, 166, 207, 76, 129, 110, 124, 112, 44, 53,  100, 129, 112, 111, 99, 136, 113, 79, 119,
    65, 78,  228, 94,  89,  70,  61,  35, 31,  74,  55,  46,  84, 183, 89,  76,  86,  55,  54, 90,  60,  38, 36,
    39, 30,  19,  46,  61,  50,  63,  56, 79,  97,  30,  23,  25, 14,  15,  12,  12,  19,  13, 13,  31,  53, 53,
    45, 29,  29,  21,  57,  41,  32,  51, 41,  47,  43,  30,  20, 37,  26,  23,  18,  20,  27, 31,  21,  16, 22,
    12, 9,   9,   20,  6,   9,   9,   12, 12,  9,   4,   10,  6,  5,   8,   4,   7,   4,   6,  5,   6,   7};

}  // namespace

std::string_view suraDisplayName(int sura) {
    // The views point into a constexpr table of literals, so they stay valid for the whole run.
    return sura >= 1 && sura <= kSuraCount ? kDisplayNames[static_cast<std::size_t>(sura - 1)] : std::string_view{};
}

std::string_view suraName(int sura) {
    std::string_view name = suraDisplayName(sura);
    // Drops the "<number>. " prefix and trailing blanks: "82. AL-INFITAR " gives "AL-INFITAR". An
    // out-of-range number stays empty.
    if (const std::size_t dot = name.find(". "); dot != std::string_view::npos) name.remove_prefix(dot + 2);
    while (name.ends_with(' ')) name.remove_suffix(1);
    return name;
}

void SuraCatalogue::fillVerseNo() {
    // verseCount is indexed by sura number, so slot 0 is unused and set to 0; entries
    // 1..kSuraCount are copied from the table shifted by one.
    verseCount[0] = 0;
    for (int sura = 1; sura <= kSuraCount; ++sura)
        verseCount[static_cast<std::size_t>(sura)] = kVerseEntryCounts[static_cast<std::size_t>(sura - 1)];
}

std::string suraNumberText(int sura) { return threeDigitSuraNumber(sura); }

std::string recordingFile(const std::string& folder, const std::string& stem) {
    // folder must already end in a separator, since it is joined as-is.
    const std::string lower = folder + stem + ".mp3";
    std::error_code error;
    // The lower-case extension wins when both exist; the error_code overload returns false on a
    // failed check instead of throwing.
    if (std::filesystem::exists(std::filesystem::u8path(lower), error)) return lower;
    const std::string upper = folder + stem + ".MP3";
    // When neither file exists, the ".mp3" path is returned, so callers always get a path to show
    // or test.
    return std::filesystem::exists(std::filesystem::u8path(upper), error) ? upper : lower;
}

bool hasRecordingExtension(const std::string& name) {
    // Only these two exact spellings count; ".Mp3" does not.
    return name.size() >= 4 &&
           (name.compare(name.size() - 4, 4, ".mp3") == 0 || name.compare(name.size() - 4, 4, ".MP3") == 0);
}

std::string recordingPath(const std::string& mp3Folder, int sura) {
    return recordingFile(mp3Folder, suraNumberText(sura));
}

bool recordingExists(const std::string& path) {
    const std::filesystem::path name = std::filesystem::u8path(path);
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(name, error);
    // A missing file has a known status and gives false; only a failed look-up, such as a denied
    // folder, throws, which checkMp3 catches.
    if (!std::filesystem::status_known(status)) throw std::filesystem::filesystem_error("look-up", name, error);
    // A folder or other non-regular entry with the recording's name counts as absent.
    return std::filesystem::is_regular_file(status);
}

void checkMp3(std::vector<std::string>& itemTexts, const std::vector<int>& itemSuras, const std::string& mp3Folder,
              const std::function<bool(const std::string&)>& fileExists) {
    const std::string_view mark = kMp3MissingMark;
    // Walks only as far as the shorter of the two lists.
    for (std::size_t i = 0; i < itemTexts.size() && i < itemSuras.size(); ++i) {
        std::string& text = itemTexts[i];
        // Every earlier mark is removed first, so repeated scans never pile up marks; the search
        // resumes at the same index because erase shifted the rest left.
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) text.erase(at, mark.size());
        bool exists = true;
        try {
            exists = fileExists(recordingPath(mp3Folder, itemSuras[i]));
        } catch (const std::exception& error) {
            // A failing look-up is skipped, as every step of the scan is; the log tells it.
            qWarning("The recording of sura %d could not be looked up: %s", itemSuras[i], error.what());
            // The entry is left with its mark removed, so a failed look-up shows the sura as
            // present.
            continue;
        }
        if (!exists) text += mark;
    }
}

}  // namespace sarovend
