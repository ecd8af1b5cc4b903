/*
 * Resolves the names of the three translation panes. A name read from the data set's pane-names
 * member wins, and an empty one falls back to a built-in name per Translation. The title, the
 * letter-spaced caption and the menu text are all derived from that resolved name.
 */
#include "core/PaneNames.h"

#include "content/Archive.h"
#include "content/ContentError.h"

#include <QChar>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace sarovend {

namespace {

constexpr std::array<const char*, 3> kUsualNames = {"Pickthal", "Yusuf Ali", "Shakir"};

std::size_t slot(Translation translation) { return static_cast<std::size_t>(translation); }

// Letters that keep their shape when set apart.
bool spacesApart(const QString& text) {
    // Works on code points rather than UTF-16 units, so a character outside the basic plane is
    // judged by its own script; a single letter of any other script, such as one Arabic letter,
    // leaves the whole title unspaced.
    const QList<uint> characters = text.toUcs4();
    return std::all_of(characters.begin(), characters.end(), [](uint c) {
        switch (QChar::script(c)) {
            case QChar::Script_Common:
            case QChar::Script_Inherited:
            case QChar::Script_Latin:
            case QChar::Script_Greek:
            case QChar::Script_Cyrillic:
            case QChar::Script_Armenian:
            case QChar::Script_Georgian:
            case QChar::Script_Han:
            case QChar::Script_Hiragana:
            case QChar::Script_Katakana:
            case QChar::Script_Hangul:
                return true;
            default:
                return false;
        }
    });
}

// "Yusuf Ali Translation" -> "Y u s u f  A l i  T r a n s l a t i o n".
QString letterSpaced(const QString& title) {
    if (!spacesApart(title)) return title;
    QStringList words;
    for (const QString& word : title.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        QStringList letters;
        for (qsizetype i = 0; i < word.size(); ++i) {
            // A surrogate pair is taken as one letter so no blank lands between its halves; the
            // loop's own increment then steps past the second half.
            const qsizetype length = word[i].isHighSurrogate() && i + 1 < word.size() ? 2 : 1;
            letters << word.mid(i, length);
            i += length - 1;
        }
        words << letters.join(QLatin1Char(' '));
    }
    // Two blanks mark a word break, since single blanks now separate the letters.
    return words.join(QStringLiteral("  "));
}

}  // namespace

PaneNames::PaneNames(const std::array<std::string, 3>& names) {
    for (std::size_t i = 0; i < names.size(); ++i)
        given_[i] = QString::fromUtf8(names[i].data(), static_cast<qsizetype>(names[i].size()));
}

PaneNames PaneNames::ofDataSet(const QString& dataFolder, QString* problem) {
    const std::filesystem::path archive =
        QDir(dataFolder).filePath(QString::fromLatin1(kPaneNamesArchive)).toStdString();
    if (!QFileInfo(QString::fromStdString(archive.string())).isFile()) return {};
    try {
        // Listing first parts the quiet cases from the reported one: no names member, or an
        // archive that cannot be listed, keeps the usual names silently; a member that is there
        // but unreadable sets *problem.
        bool listed = false;
        for (const ArchiveEntry& entry : listMembers(*openFileSource(archive, kPaneNamesArchive), kPaneNamesArchive))
            listed = listed || entry.name == kPaneNamesMember;
        if (!listed) return {};
    } catch (const ContentError&) {
        return {};
    }
    try {
        return PaneNames(readPaneNames(readMember(archive, kPaneNamesMember, MemberKind::Compressed)));
    } catch (const ContentError& e) {
        if (problem)
            *problem = QStringLiteral(
                           "The names of the translation panes (%1 in %2) could not be read: %3\n\n"
                           "The panes keep their usual names.")
                           .arg(QString::fromLatin1(kPaneNamesMember), QString::fromLatin1(kPaneNamesArchive),
                                QString::fromStdString(e.description()));
        return {};
    }
}

QString PaneNames::name(Translation translation) const {
    const QString& given = given_[slot(translation)];
    return given.isEmpty() ? QString::fromLatin1(kUsualNames[slot(translation)]) : given;
}

QString PaneNames::title(Translation translation) const {
    const QString& given = given_[slot(translation)];
    // A given name is the title as it stands; only a usual name gets the suffix, so "Shakir"
    // becomes "Shakir Translation".
    return given.isEmpty() ? name(translation) + QStringLiteral(" Translation") : given;
}

QString PaneNames::caption(Translation translation) const { return letterSpaced(title(translation)); }

QString PaneNames::menuText(Translation translation) const {
    QString text = name(translation);
    // Ampersands in the name are doubled to show as themselves, then one is put in front to make
    // the first letter the access key: "A&B" becomes "&A&&B".
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QLatin1Char('&') + text;
}

Translation PaneNames::ofPanel(int panel) {
    // Any panel other than 2 or 3 yields Shakir.
    return panel == 2 ? Translation::Pickthal : panel == 3 ? Translation::Yusuf : Translation::Shakir;
}

}  // namespace sarovend
