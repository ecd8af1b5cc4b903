#pragma once
// The text views of the main window: the Arabic page, the word meanings and the three
// translation panes, brought into line with the current verse entry by setText. They follow the
// model: a new current entry is shown at once (while a sura opens, once it is open).

#include "core/MainWindowParts.h"
#include "views/ArabicPageView.h"
#include "views/TranslationPanes.h"
#include "views/ViewControls.h"
#include "views/WordMeaning.h"

#include <QObject>

#include <functional>

namespace sarovend {

class SuraViews final : public QObject, public TextViews {
    Q_OBJECT
public:
    explicit SuraViews(const ViewControls& controls);

    void setText() override;
    void fillGifPositions() override { page_.fillGifPositions(); }
    void showVersePage(std::int32_t& verse) override { page_.showVersePage(verse); }
    void loadGifFile(const std::string& letter) override { page_.loadGifFile(letter); }
    void hideWordBox() override { words_.hideBox(); }
    // The Arabic page drawn again from its image (after a colour change or the panel reopened),
    // then setText. A page that cannot be read leaves the view empty.
    void redrawPage();
    // Content panel 1..4 changed height: its arrows are decided again for where it stands.
    void paneResized(int panel);
    // The up (false) and down (true) keys on the Arabic page.
    void pageKey(bool down) { page_.keyStep(down); }

    ArabicPageView& page() { return page_; }
    TranslationPanes& panes() { return panes_; }
    WordMeaning& words() { return words_; }

private:
    // The Arabic pane's description, sura:verse; a change is told to a screen reader once.
    void describeArabicVerse(const QString& verse);

    ViewControls controls_;
    ArabicPageView page_;
    TranslationPanes panes_;
    WordMeaning words_;
};

}  // namespace sarovend
