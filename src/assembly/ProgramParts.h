#pragma once
// The main window's collaborators, built for one window and wired to it in one place.

#include "engine/RangePlayer.h"

#include <QString>

#include <memory>

namespace sarovend {

class AudioChannel;
class ClipboardLink;
class Commands;
class DialogFocus;
class VerseAnnouncements;
class Clock;
class DialogLauncher;
class FindAndBookmarks;
class Dialogs;
class HelpLinks;
class HelpService;
class KeyboardShortcuts;
class MediaPlayerBus;
class MenuPicker;
class PaneNames;
class PanelColours;
class PanelLayout;
class PopupMenus;
class ReciterMenu;
class RecitationSpeed;
class RecordingTimes;
class SessionRequests;
class Shell;
class QuickSelect;
class RangeSliders;
class SuraOpener;
class SuraViews;
class TransportPanel;
class VerseRecordings;
class MainWindow;

class SuraSelector;

// The sura selector as the range player uses it.
class SelectorChoice final : public SuraChoice {
public:
    explicit SelectorChoice(SuraSelector* selector) : selector_(selector) {}
    int selectedIndex() const override;
    int selectedSura() const override;
    int count() const override;
    void select(int index) override;

private:
    SuraSelector* selector_;
};

struct ProgramServices {
    QString dataFolder{};
    AudioChannel* audio = nullptr;
    Dialogs* dialogs = nullptr;
    const Clock* clock = nullptr;  // required
    // Shows the pop-up menus; null: Qt's menus at the cursor.
    MenuPicker* menuPicker = nullptr;
    Shell* shell = nullptr;  // the file browser; null: folders open nowhere
    // Offers the player to the desktop's media controls on the session bus (MPRIS2); off for
    // tests that do not ask for it.
    bool mediaBus = false;
    HelpService* help = nullptr;  // the companion's help files; null: they open nowhere
    // Holds the index add-in (Ayalist.chm); empty: the folder that holds the data folder.
    QString programFolder{};
    // Times the verses of suras recorded one verse a file; null: lengths measured for this run
    // only (it should be what the audio channel's recordings are opened with).
    RecordingTimes* recordingTimes = nullptr;
};

class ProgramParts {
public:
    ProgramParts(MainWindow& window, const ProgramServices& services);
    ~ProgramParts();

    SuraViews& views() { return *views_; }
    VerseAnnouncements& announcements() { return *announcements_; }
    SuraOpener& opening() { return *opening_; }
    RangePlayer& player() { return *player_; }
    RecitationSpeed& speed() { return *speed_; }
    TransportPanel& transport() { return *transport_; }
    QuickSelect& quickSelect() { return *quick_; }
    PanelLayout& panels() { return *panels_; }
    PanelColours& colours() { return *colours_; }
    PopupMenus& menus() { return *menus_; }
    KeyboardShortcuts& keyboard() { return *keyboard_; }
    // Every command of the keys and the media controls, by name.
    Commands& commands() { return *commands_; }
    // What a second start of the player asks of this one.
    SessionRequests& sessionRequests() { return *requests_; }
    MediaPlayerBus* mediaBus() { return mediaBus_.get(); }  // null unless asked for
    HelpLinks& helpLinks() { return *helpLinks_; }
    FindAndBookmarks& findAndBookmarks() { return *verses_; }
    ReciterMenu& reciters() { return *reciters_; }

    const PaneNames& paneNames() const { return *paneNames_; }

private:
    std::unique_ptr<VerseRecordings> ownRecordings_;  // when the services bring no recording times
    std::unique_ptr<PaneNames> paneNames_;
    std::unique_ptr<SuraViews> views_;
    std::unique_ptr<SuraOpener> opening_;
    std::unique_ptr<RangeSliders> rangeSliders_;
    std::unique_ptr<SelectorChoice> suras_;
    std::unique_ptr<RangePlayer> player_;
    std::unique_ptr<RecitationSpeed> speed_;
    std::unique_ptr<TransportPanel> transport_;
    std::unique_ptr<QuickSelect> quick_;
    std::unique_ptr<PanelLayout> panels_;
    std::unique_ptr<PanelColours> colours_;
    std::unique_ptr<DialogLauncher> dialogs_;
    std::unique_ptr<MenuPicker> ownPicker_;
    std::unique_ptr<ReciterMenu> reciters_;
    std::unique_ptr<FindAndBookmarks> verses_;
    std::unique_ptr<PopupMenus> menus_;
    std::unique_ptr<Commands> commands_;
    std::unique_ptr<DialogFocus> dialogFocus_;
    std::unique_ptr<VerseAnnouncements> announcements_;
    Dialogs* bracketed_ = nullptr;  // the dialogs service whose bracket reaches these parts
    std::unique_ptr<KeyboardShortcuts> keyboard_;
    std::unique_ptr<ClipboardLink> clipboard_;
    std::unique_ptr<SessionRequests> requests_;
    std::unique_ptr<MediaPlayerBus> mediaBus_;
    std::unique_ptr<HelpLinks> helpLinks_;
};

}  // namespace sarovend
