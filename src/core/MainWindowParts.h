#pragma once
// The collaborators the main window forwards to, one per subsystem. Each is built elsewhere
// with the narrow interfaces it needs and attached in MainWindow::wire; a part not attached yet
// makes its entry points do nothing.

#include <QKeyCombination>

#include <cstdint>
#include <string>

namespace sarovend {

// Opening the sura selected in suraSelector, run on every change of its selection.
class SuraOpening {
public:
    virtual ~SuraOpening() = default;
    virtual void openSelectedSura() = 0;
};

// setText and the translation panes; the Arabic page view.
class TextViews {
public:
    virtual ~TextViews() = default;
    // Brings every view to the current verse entry; never fails as a whole.
    virtual void setText() = 0;
    // The page table of the open sura.
    virtual void fillGifPositions() = 0;
    // Shows the frame of an entry of a multi-page sura, loading its page when needed.
    virtual void showVersePage(std::int32_t& verse) = 0;
    // Loads the open sura's page image ("" for a single-image sura); throws ContentError when
    // its archive is there but the member cannot be read.
    virtual void loadGifFile(const std::string& letter) = 0;
    // Shrinks the word-meaning box to nothing.
    virtual void hideWordBox() = 0;
};

// Play, stop, pause, the range sliders and the two verse entry points.
class TransportCommands {
public:
    virtual ~TransportCommands() = default;
    virtual void callSetTextAndRange(std::int16_t& verseBegin, std::int16_t& verseEnd) = 0;
};

// The window's key handler: it sees every key first (letters and digits by the key's place).
class KeyboardCommands {
public:
    virtual ~KeyboardCommands() = default;
    // True when the handler acted on the key: it goes no further.
    virtual bool keyPressed(QKeyCombination key) = 0;
};

// The pop-up menus.
class MenuCommands {
public:
    virtual ~MenuCommands() = default;
    virtual void mainMenu(bool calledFromSystemMenu) = 0;
    // The menu of content panel 1..4.
    virtual void panelMenu(int index) = 0;
};

struct MainWindowParts {
    SuraOpening* opening = nullptr;
    TextViews* views = nullptr;
    TransportCommands* transport = nullptr;
    KeyboardCommands* keyboard = nullptr;
    MenuCommands* menus = nullptr;
};

}  // namespace sarovend
