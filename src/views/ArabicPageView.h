#pragma once
// The Arabic page: one GIF frame per verse entry, shown at the top of a fixed-width viewport
// and scrolled in steps with two arrows when a verse is taller than the viewport. Long suras
// have their frames split over pages; the view loads the page that holds the verse.
//
// Page images are read from the data folder into memory: a.dat holds sura 1 and suras 67 to
// 114, NNN.dat the others. A missing image archive shows the "not installed" text instead.

#include "views/ViewControls.h"

#include <QObject>

#include <cstdint>
#include <string>

namespace sarovend {

class ArabicPageView : public QObject {
    Q_OBJECT
public:
    explicit ArabicPageView(const ViewControls& controls);

    // The page table of the open sura (none for a single-image sura); no page loaded yet.
    void fillGifPositions();
    // Shows the frame of verse entry verse of a multi-page sura, loading its page first
    // when another one is loaded. A page that cannot be read leaves the view empty.
    void showVersePage(std::int32_t& verse);
    // Loads the open sura's image, or page letter of it, into the page control. Throws
    // ContentError when the archive is there but the member cannot be read; the view is then
    // empty.
    void loadGifFile(const std::string& letter);

    // The page steps of bringing the views to the current verse: back to the top of the frame
    // with the up arrow hidden; the verse's frame; the down arrow for a verse taller than the
    // viewport. The down arrow is decided again for where the page stands whenever the viewport
    // changes height.
    void scrollToTop();
    void showFrame(std::int32_t currentEntry);
    void decideDownArrow(long verseNumber);

    // The arrows act when pressed and again when released: one click moves two steps.
    void downArrowStep();
    void upArrowStep();
    // The up and down keys: a smaller step, only in suras 2 to 77; down stops once the current
    // verse's height is reached and hides the down arrow.
    void keyStep(bool down);

    // Where the page stands in the viewport, twips (0 at the top, negative scrolled down).
    int topTwips() const { return topTwips_; }
    static constexpr int kStepTwips = 200;
    static constexpr int kKeyStepTwips = 100;

private:
    int openSura() const;
    bool arrowsIgnored() const;
    void setTop(int twips);
    int viewportHeightTwips() const;
    int verseHeightTwips() const;  // of the current verse number, 0 without one
    void showNotInstalled();
    void clearPage();

    ViewControls controls_;
    int topTwips_ = 0;
};

// "The Arabic text for this Sura is not installed ..." with the maker's web address.
QString notInstalledText();

}  // namespace sarovend
