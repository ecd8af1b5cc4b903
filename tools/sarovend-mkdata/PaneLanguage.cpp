/*
 * Keeps one fixed table of the languages a pane can show and looks codes up in it by exact match.
 * The table is a function-local static built on first use and never changed, so the pointers in
 * Panes stay valid for the whole run. paneLanguage throws std::logic_error for codes the program
 * names itself. parsePanes turns a command-line list into three pointers and throws
 * std::invalid_argument. paneCodes lists the codes for error messages.
 */
#include "PaneLanguage.h"

#include <QStringList>

#include <stdexcept>

namespace mkdata {

// Translators and origins as the package's README gives them.
const std::vector<PaneLanguage>& paneLanguages() {
    // Table order sets the order of paneCodes. Only the first two entries have codePage true; per
    // the header, the others are written in UTF-8 after a byte order mark.
    static const std::vector<PaneLanguage> languages = {
        {"en", "English", "quran_en.json", "translation", "Umm Muhammad (Saheeh International)",
         "Tanzil (https://tanzil.net/trans/en.sahih)", true},
        {"translit", "Transliteration", "quran_transliteration.json", "transliteration", "",
         "Tanzil (https://tanzil.net/trans/en.transliteration)", true},
        {"bn", "Bengali", "quran_bn.json", "translation", "Muhiuddin Khan",
         "Tanzil (https://tanzil.net/trans/bn.bengali)", false},
        {"es", "Spanish", "quran_es.json", "translation", "Muhammad Isa Garc\u00eda",
         "Tanzil (https://tanzil.net/trans/es.garcia)", false},
        {"fr", "French", "quran_fr.json", "translation", "Muhammad Hamidullah",
         "Tanzil (https://tanzil.net/trans/fr.hamidullah)", false},
        {"id", "Indonesian", "quran_id.json", "translation", "the Indonesian Islamic Affairs Ministry",
         "The Noble Qur'an Encyclopedia (https://quranenc.com/en/browse/indonesian_affairs)", false},
        {"ru", "Russian", "quran_ru.json", "translation", "Elmir Kuliev", "Tanzil (https://tanzil.net/trans/ru.kuliev)",
         false},
        {"sv", "Swedish", "quran_sv.json", "translation", "Knut Bernstr\u00f6m",
         "Tanzil (https://tanzil.net/trans/sv.bernstrom)", false},
        {"tr", "Turkish", "quran_tr.json", "translation", "the Turkish Directorate of Religious Affairs",
         "Tanzil (https://tanzil.net/trans/tr.diyanet)", false},
        {"ur", "Urdu", "quran_ur.json", "translation", "Abul A'la Maududi",
         "Tanzil (https://tanzil.net/trans/ur.maududi)", false},
        {"zh", "Chinese", "quran_zh.json", "translation", "Muhammad Makin",
         "The Noble Qur'an Encyclopedia (https://quranenc.com/en/browse/chinese_makin)", false},
    };
    return languages;
}

namespace {

// Linear search that returns the first match, or nullptr when no entry has the code.
const PaneLanguage* findLanguage(const QString& code) {
    for (const PaneLanguage& language : paneLanguages())
        if (code == QLatin1String(language.code)) return &language;
    return nullptr;
}

}  // namespace

const PaneLanguage& paneLanguage(const char* code) {
    const PaneLanguage* language = findLanguage(QString::fromLatin1(code));
    if (!language) throw std::logic_error(std::string("no pane language ") + code);
    return *language;
}

// These lookups throw only if the table lacks one of the three codes.
Panes defaultPanes() { return {&paneLanguage("en"), &paneLanguage("translit"), &paneLanguage("ur")}; }

Panes parsePanes(const QString& list) {
    // Empty parts are kept, so "en,,ur" yields three codes and fails on the empty one, while
    // "en,translit" yields two and fails the count.
    const QStringList codes = list.split(u',');
    if (codes.size() != 3)
        throw std::invalid_argument("--panes names the three panes p, y and s, such as en,translit,ur; \"" +
                                    list.toStdString() + "\" names " + std::to_string(codes.size()));
    Panes panes{};
    for (std::size_t i = 0; i < panes.size(); ++i) {
        // Trimming lets "en, translit, ur" work. The same code may appear twice, giving the same
        // pointer in two panes.
        const QString code = codes[static_cast<qsizetype>(i)].trimmed();
        panes[i] = findLanguage(code);
        if (!panes[i])
            throw std::invalid_argument("--panes: unknown language \"" + code.toStdString() +
                                        "\" (known: " + paneCodes().toStdString() + ")");
    }
    return panes;
}

QString paneCodes() {
    QStringList codes;
    for (const PaneLanguage& language : paneLanguages()) codes << QString::fromLatin1(language.code);
    // For example, "en translit bn es ..." in table order.
    return codes.join(u' ');
}

}  // namespace mkdata
