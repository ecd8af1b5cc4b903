/*
 * Backs Find Verse and the bookmark commands: the commands registered in addCommands call the
 * methods here, which run their dialogs modal through Dialogs and pass a chosen verse or bookmark
 * to the recite callback. The search index is kept between searches and rebuilt in currentIndex
 * when the archive stamps differ from those taken at the last build. The bookmark list is read
 * from the store once by loadBookmarks, changed in memory, and written whole by saveBookmarks; the
 * damaged entries read with it are passed to the first write and then dropped.
 */
#include "window/commands/FindAndBookmarks.h"

#include "controls/ColorValue.h"
#include "core/SettingsStore.h"
#include "core/SuraCatalogue.h"
#include "window/MainWindow.h"
#include "platform/Dialogs.h"
#include "shell/bookmarks/BookmarkDialogs.h"
#include "window/commands/Commands.h"
#include "window/commands/PanelColours.h"
#include "shell/find/FindDialog.h"
#include "shell/find/VerseIndex.h"

#include <QApplication>

#include <algorithm>
#include <filesystem>

namespace sarovend {

namespace {

// Index of the Pickthal pane in the panel colours; the find and organise dialogs take its colours.
constexpr int kPickthalPanel = 2;
constexpr int kNumberedBookmarks = 9;  // the first ones are chosen with their digit

// Size and time of change of each translation archive: the index is built again when they differ.
std::string archiveStamps(const QString& dataFolder) {
    std::string stamps;
    for (const find::TranslationArchive& archive : find::kTranslationArchives) {
        const std::filesystem::path path = std::filesystem::path(dataFolder.toStdString()) / archive.file;
        std::error_code sizeError, timeError;
        const auto size = std::filesystem::file_size(path, sizeError);
        const auto changed = std::filesystem::last_write_time(path, timeError);
        stamps += std::string(archive.file) + ':' + (sizeError ? "-" : std::to_string(size)) + ':' +
                  (timeError ? "-" : std::to_string(changed.time_since_epoch().count())) + ';';
    }
    return stamps;
}

// A bookmark's name as a menu shows it: its "&" kept, the first nine numbered.
QString menuText(std::size_t index, const QString& name) {
    QString text = name;
    // Doubled so a "&" in the name shows as itself instead of marking a mnemonic. Index 0 shows
    // "&1  name" with 1 as its accelerator, index 8 shows "&9", and index 9 onwards is indented by
    // four spaces without a number.
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return index < kNumberedBookmarks ? QStringLiteral("&%1  %2").arg(index + 1).arg(text)
                                      : QStringLiteral("    ") + text;
}

}  // namespace

FindAndBookmarks::FindAndBookmarks(FindAndBookmarksParts parts) : p_(std::move(parts)) {}

FindAndBookmarks::~FindAndBookmarks() = default;

void FindAndBookmarks::runModal(QDialog& dialog) { p_.dialogs->runModal(dialog); }

const find::VerseIndex& FindAndBookmarks::currentIndex() {
    std::string stamps = archiveStamps(p_.dataFolder);
    // Built on the first call and whenever the stamps string differs from the one saved; the wait
    // cursor covers the build.
    if (!index_ || stamps != indexedFiles_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        index_ = std::make_unique<find::VerseIndex>(
            find::VerseIndex::build(p_.dataFolder.toStdString(), p_.window->state().catalogue.verseCount));
        QApplication::restoreOverrideCursor();
        indexedFiles_ = std::move(stamps);
    }
    return *index_;
}

PaneColours FindAndBookmarks::paneColours() const {
    // Without a colour source, a default-constructed PaneColours lets the dialogs use their own
    // defaults.
    if (!p_.colours) return {};
    return {toQColor(p_.colours->backColor(kPickthalPanel)), toQColor(p_.colours->textColor(kPickthalPanel))};
}

void FindAndBookmarks::findVerse() {
    find::FindDialog dialog(currentIndex(), lastQuery_, paneColours(), p_.window);
    if (p_.paneNames) dialog.setPaneNames(*p_.paneNames);
    runModal(dialog);
    // The query is kept even when the dialog is cancelled, so the next search opens with it.
    lastQuery_ = dialog.query();
    if (p_.window->isUnloaded() || !dialog.chosen()) return;
    const find::FoundVerse& found = *dialog.chosen();
    // The found entry is a position in the sura's list; verseOfEntry turns it into the verse
    // number, and the link covers that single verse.
    const auto verse = static_cast<std::int16_t>(verseOfEntry(found.sura, found.entry));
    p_.recite(VerseLink{static_cast<std::int16_t>(found.sura), verse, verse});
}

void FindAndBookmarks::loadBookmarks() {
    // The store is read only once per object; later changes are made to the list in memory.
    if (bookmarks_) return;
    StoredBookmarks stored = readBookmarks(*p_.store, p_.window->state().catalogue.verseCount);
    bookmarks_ = std::move(stored.list);
    damaged_ = std::move(stored.damaged);
    // The warning is shown once, on the first read, and only when some entries were left out.
    if (damaged_.isEmpty()) return;
    p_.dialogs->message(p_.window, QMessageBox::Warning, QStringLiteral("Sarovend"),
                        QStringLiteral("%1 of the bookmarks in %2 cannot be read and %3 left out:\n\n%4\n\n"
                                       "The others are kept. When the bookmarks are next changed, %5 moved to "
                                       "the section [%6] of that file.")
                            .arg(damaged_.size())
                            .arg(p_.store->filePath(kAppSV))
                            .arg(damaged_.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"))
                            .arg(damaged_.join(QLatin1Char('\n')))
                            .arg(damaged_.size() == 1 ? QStringLiteral("it is") : QStringLiteral("they are"))
                            .arg(kDamagedBookmarkSection));
}

const std::vector<Bookmark>& FindAndBookmarks::bookmarks() {
    loadBookmarks();
    return *bookmarks_;
}

bool FindAndBookmarks::saveBookmarks() {
    // Clearing damaged_ after the write means the damaged entries reach writeBookmarks only on the
    // first save, whether or not the sync below succeeds.
    writeBookmarks(*p_.store, *bookmarks_, damaged_);
    damaged_.clear();
    // A failed sync shows a warning and returns false; the list in memory keeps the change either
    // way.
    if (p_.store->sync()) return true;
    p_.dialogs->message(p_.window, QMessageBox::Warning, QStringLiteral("Sarovend"),
                        QStringLiteral("The bookmarks could not be saved in %1.").arg(p_.store->filePath(kAppSV)));
    return false;
}

void FindAndBookmarks::addBookmark() {
    MainWindow& w = *p_.window;
    const int sura = w.suraSelector->selectedSura();
    // Sura 0 is no selection, as in mainMenuItems; with no verses loaded there is no range to save
    // either.
    if (sura == 0 || w.state().verses.empty()) return;
    loadBookmarks();
    int begin = w.model().rangeBegin();
    int end = w.model().rangeEnd();
    // E.g. a begin of 7 and an end of 3 are saved as 3 to 7. Both are entry positions, which
    // reciteBookmark later turns into verses.
    if (begin > end) std::swap(begin, end);  // the sliders may cross; a bookmark runs forwards
    AddBookmarkDialog dialog(Bookmark{sura, begin, end, defaultBookmarkName(sura, begin, end)}, &w);
    runModal(dialog);
    if (!dialog.added()) return;
    // A new bookmark goes to the top of the list, so it takes "&1" in the menu and the others move
    // down one place.
    bookmarks_->insert(bookmarks_->begin(), dialog.bookmark());
    // Spoken only when the save succeeded; a failed save has already shown its own warning.
    if (saveBookmarks() && p_.tell) p_.tell(QStringLiteral("Bookmark saved"));
}

void FindAndBookmarks::organiseBookmarks() {
    OrganiseBookmarksDialog dialog(bookmarks(), paneColours(), p_.window);
    runModal(dialog);
    if (!dialog.confirmed()) return;
    std::vector<Bookmark> list = dialog.bookmarks();
    // An unchanged list is not written back, so confirming without edits does not touch the store.
    if (list == *bookmarks_) return;
    *bookmarks_ = std::move(list);
    saveBookmarks();
}

void FindAndBookmarks::reciteBookmark(std::size_t index) {
    // bookmarks() loads the list if needed; an index past its end does nothing.
    if (index >= bookmarks().size()) return;
    const Bookmark& b = (*bookmarks_)[index];
    p_.recite(VerseLink{static_cast<std::int16_t>(b.sura), static_cast<std::int16_t>(verseOfEntry(b.sura, b.begin)),
                        static_cast<std::int16_t>(verseOfEntry(b.sura, b.end))});
}

std::vector<MenuItem> FindAndBookmarks::mainMenuItems() {
    const bool suraOpen = p_.window->suraSelector->selectedSura() != 0;
    std::vector<MenuItem> list;
    list.push_back(
        menuItem({QStringLiteral("addBookmark")}, QStringLiteral("&Add Bookmark    Ctrl+D"), false, !suraOpen));
    // bookmarks() loads the list here, so bookmarks_ is set for the loop below.
    list.push_back(menuItem({QStringLiteral("organiseBookmarks")}, QStringLiteral("&Organise Bookmarks..."), false,
                            bookmarks().empty()));
    list.push_back(menuSeparator());
    for (std::size_t i = 0; i < bookmarks_->size(); ++i)
        list.push_back(
            menuItem({QStringLiteral("reciteBookmark"), static_cast<int>(i)}, menuText(i, (*bookmarks_)[i].name)));
    // An empty list shows one disabled placeholder, so the submenu always has an entry.
    if (bookmarks_->empty()) list.push_back(menuItem({}, QStringLiteral("(no bookmarks yet)"), false, true));
    return {menuItem({QStringLiteral("findVerse")}, QStringLiteral("&Find Verse...    Ctrl+F")),
            submenu(QStringLiteral("Boo&kmarks"), std::move(list)), menuSeparator()};
}

void FindAndBookmarks::addCommands(Commands& c) {
    c.add(
        QStringLiteral("findVerse"), QStringLiteral("Find Verse"), [this] { findVerse(); },
        QKeySequence(Qt::CTRL | Qt::Key_F));
    c.add(
        QStringLiteral("addBookmark"), QStringLiteral("Add Bookmark"), [this] { addBookmark(); },
        QKeySequence(Qt::CTRL | Qt::Key_D));
    c.add(QStringLiteral("organiseBookmarks"), QStringLiteral("Organise Bookmarks"), [this] { organiseBookmarks(); });
    // A negative argument is clamped to 0 and recites the first bookmark.
    c.add(QStringLiteral("reciteBookmark"), QStringLiteral("Recite Bookmark"),
          [this](int index) { reciteBookmark(static_cast<std::size_t>(std::max(index, 0))); });
}

}  // namespace sarovend
