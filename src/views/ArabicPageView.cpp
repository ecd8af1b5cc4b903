/*
 * Drives the Arabic page control from the shared RecitationState. fillGifPositions picks the page
 * table when a sura opens; showFrame paints the current entry's frame, and for a multi-page sura
 * showVersePage first loads the page image holding that entry out of the sura's archive. The arrow
 * and key steps move the page inside its viewport. The position is kept in twips in topTwips_ and
 * turned into pixels only when the control moves, while the arrows' visibility records whether
 * there is more to scroll to.
 */
#include "views/ArabicPageView.h"

#include "content/Twips.h"

#include "content/Archive.h"
#include "content/ContentError.h"
#include "controls/AnimatedGifView.h"
#include "core/RecitationState.h"
#include "views/SuraSelector.h"
#include "controls/PictureBox.h"
#include "views/PageTable.h"

#include <QDir>
#include <QFileInfo>
#include <QTextEdit>

#include <cmath>
#include <cstdlib>

namespace sarovend {

namespace {

constexpr int kPageWidthTwips = 8025;
constexpr int kPageHeightTwips = 10000;
// The down arrow shows when a verse is taller than the viewport by more than this.
constexpr int kDownArrowSlackTwips = 325;

// These are the suras without a row in the page table, so pagesOfSura would give them no pages
// either.
bool singleImage(int sura) { return sura == 1 || sura == 31 || sura == 32 || sura >= 44; }

}  // namespace

QString notInstalledText() {
    return QStringLiteral(
        "The Arabic text for this Sura is not installed in this computer.\n"
        "Visit " SAROVEND_MAKER_WEB_ADDRESS " to download the Arabic text for this sura.\n");
}

ArabicPageView::ArabicPageView(const ViewControls& controls) : controls_(controls) {
    controls_.arabicPage->setGeometry(0, 0, pixelsOfTwips(kPageWidthTwips), pixelsOfTwips(kPageHeightTwips));
    connect(controls_.arabicDownArrow, &AnimatedGifView::mouseDown, this, [this] { downArrowStep(); });
    connect(controls_.arabicDownArrow, &AnimatedGifView::mouseUp, this, [this] { downArrowStep(); });
    connect(controls_.arabicUpArrow, &AnimatedGifView::mouseDown, this, [this] { upArrowStep(); });
    connect(controls_.arabicUpArrow, &AnimatedGifView::mouseUp, this, [this] { upArrowStep(); });
}

int ArabicPageView::openSura() const { return controls_.suraSelector->selectedSura(); }

// currentPage is cleared so that the first showVersePage after an opening always loads a page. A
// single-image sura leaves pages as it was, but showFrame does not read it while multiPage is
// false.
void ArabicPageView::fillGifPositions() {
    RecitationState& s = *controls_.state;
    s.currentPage.clear();
    s.multiPage = true;
    const int sura = openSura();
    if (singleImage(sura)) {
        s.multiPage = false;
        return;
    }
    s.pages = pagesOfSura(sura);
}

void ArabicPageView::showVersePage(std::int32_t& verse) {
    RecitationState& s = *controls_.state;
    const PageEntry* page = nullptr;
    // The first page whose range holds the entry wins, and an entry outside every page changes
    // nothing on screen. Example: in sura 8, with pages a (0 to 39) and b (40 to 75), entry 45
    // loads page b and paints its frame 5.
    for (const PageEntry& entry : s.pages) {
        if (entry.firstEntry <= verse && verse <= entry.lastEntry) {
            page = &entry;
            break;
        }
    }
    if (!page) return;
    if (page->page != s.currentPage) {
        try {
            loadGifFile(page->page);
        } catch (const ContentError& error) {
            // The view stays empty until a page loads; the log tells why.
            qWarning("The Arabic page %s could not be shown: %s", page->page.c_str(), error.what());
        }
        // This is recorded even when loading failed, so the next entry of the same page does not
        // read the archive again.
        s.currentPage = page->page;
    }
    controls_.arabicPage->paintGif(verse - page->firstEntry);
}

void ArabicPageView::loadGifFile(const std::string& letter) {
    RecitationState& s = *controls_.state;
    // With Arabic turned off or the panel hidden, nothing is read and the shown page stays as it
    // was.
    if (s.noArabic || controls_.arabicPanel->isHidden()) return;
    const int sura = openSura();
    const QString container = QDir(controls_.dataFolder).filePath(QString::fromStdString(pageArchiveName(sura)));
    if (!QFileInfo(container).isFile()) {
        showNotInstalled();
        return;
    }
    controls_.arabicPage->show();
    controls_.notInstalledNotice->hide();
    // The member's name is the sura number text followed by the page letter.
    const std::string member = s.suraNumber + letter + ".svf";
    s.decoded = false;
    ByteVector bytes;
    try {
        bytes = readMember(container.toStdString(), member, MemberKind::Compressed);
    } catch (const ContentError&) {
        // The control is emptied before the error goes on, so no frame of an earlier page stays in
        // view.
        clearPage();
        throw;
    }
    s.decoded = true;
    controls_.arabicPage->setGifData(
        QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())),
        QString::fromStdString(member));
    controls_.arabicPage->loadGif();
}

void ArabicPageView::showNotInstalled() {
    controls_.arabicPage->hide();
    controls_.notInstalledNotice->setPlainText(notInstalledText());
    controls_.notInstalledNotice->show();
}

void ArabicPageView::clearPage() {
    controls_.arabicPage->setGifFileName(QString());
    controls_.arabicPage->loadGif();
}

void ArabicPageView::setTop(int twips) {
    topTwips_ = twips;
    controls_.arabicPage->move(controls_.arabicPage->x(), pixelsOfTwips(twips));
}

// The viewport's pixel height times kTwipsPerPixel, to compare with topTwips_ and the verse
// heights.
int ArabicPageView::viewportHeightTwips() const { return controls_.arabicViewport->height() * kTwipsPerPixel; }

void ArabicPageView::scrollToTop() {
    setTop(0);
    controls_.arabicUpArrow->hide();
}

void ArabicPageView::showFrame(std::int32_t currentEntry) {
    if (controls_.state->multiPage)
        showVersePage(currentEntry);
    else
        controls_.arabicPage->paintGif(currentEntry);
}

// Outside suras 2 to 77 the arrow is always hidden. Entry 0, or a verse number outside
// verseHeights, leaves the arrow as it was. Example: with the top at -200, a 3000-twip viewport
// and the 325 slack, the arrow shows only for a verse taller than 3525.
void ArabicPageView::decideDownArrow(long verseNumber) {
    const int sura = openSura();
    if (sura < 2 || sura > 77) {
        controls_.arabicDownArrow->hide();
        return;
    }
    if (verseNumber == 0) return;
    const auto& heights = controls_.state->verseHeights;
    if (verseNumber < 0 || static_cast<std::size_t>(verseNumber) >= heights.size()) return;
    controls_.arabicDownArrow->setVisible(std::abs(topTwips_) + viewportHeightTwips() + kDownArrowSlackTwips <
                                          heights[static_cast<std::size_t>(verseNumber)]);
}

int ArabicPageView::verseHeightTwips() const {
    const auto& heights = controls_.state->verseHeights;
    const long verse = controls_.state->verseNumber;
    return verse >= 0 && static_cast<std::size_t>(verse) < heights.size() ? heights[static_cast<std::size_t>(verse)]
                                                                          : 0;
}

void ArabicPageView::keyStep(bool down) {
    const int sura = openSura();
    if (sura < 2 || sura > 77) return;
    if (down) {
        if (controls_.state->verseNumber == 0) return;
        // Down moves only while the down arrow shows and the viewport's bottom has not passed the
        // verse height; otherwise the arrow is hidden and the page stays.
        if (!controls_.arabicDownArrow->isHidden() &&
            std::abs(topTwips_) + viewportHeightTwips() <= verseHeightTwips()) {
            setTop(topTwips_ - kKeyStepTwips);
            controls_.arabicUpArrow->show();
        } else {
            controls_.arabicDownArrow->hide();
        }
        return;
    }
    // Up moves 100 twips back toward 0 and shows the down arrow again; at 0 the up arrow is
    // hidden.
    if (topTwips_ < 0) {
        controls_.arabicDownArrow->show();
        setTop(topTwips_ + kKeyStepTwips);
        if (topTwips_ == 0) controls_.arabicUpArrow->hide();
    }
}

bool ArabicPageView::arrowsIgnored() const {
    const int sura = openSura();
    return sura == 0 || sura == 1 || sura > 78;
}

void ArabicPageView::downArrowStep() {
    if (arrowsIgnored()) return;
    // Unlike the down arrow's decision, there is no slack here: once the viewport's bottom passes
    // the verse height, the arrow is hidden instead of moving.
    if (std::abs(topTwips_) + viewportHeightTwips() > verseHeightTwips()) {
        controls_.arabicDownArrow->hide();
        return;
    }
    setTop(topTwips_ - kStepTwips);
    controls_.arabicUpArrow->show();
}

void ArabicPageView::upArrowStep() {
    if (arrowsIgnored()) return;
    if (topTwips_ >= 0) {
        controls_.arabicUpArrow->hide();
        return;
    }
    setTop(topTwips_ + kStepTwips);
    if (topTwips_ == 0) controls_.arabicUpArrow->hide();
    controls_.arabicDownArrow->show();
}

}  // namespace sarovend
