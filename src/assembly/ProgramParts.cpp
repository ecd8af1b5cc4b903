/*
 * Builds every collaborator of the main window in one pass and hands the window the ones it drives
 * through `wire`. The parts are built in dependency order: each receives pointers to the parts
 * already built. Lambdas that capture `this` read `player_`, `reciters_`, `clipboard_` or
 * `announcements_` only when called, so they may name parts built later in the constructor.
 * Members are destroyed in reverse declaration order, so `ownRecordings_` and `ownPicker_` outlive
 * the parts that point at them. The destructor clears the modal bracket so the dialogs service
 * cannot call into destroyed parts.
 */
#include "assembly/ProgramParts.h"

#include "core/PaneNames.h"
#include "views/SuraOpener.h"
#include "window/MainWindow.h"
#include "views/SuraSelector.h"
#include "dialogs/QuickSelect.h"
#include "dialogs/QuickSuraDialog.h"
#include "dialogs/QuickVerseDialog.h"
#include "engine/RangePlayer.h"
#include "engine/RecitationSpeed.h"
#include "window/commands/TransportPanel.h"
#include "engine/VerseRecordings.h"
#include "window/commands/AccessibleNames.h"
#include "core/SettingsTable.h"
#include "views/VerseAnnouncements.h"
#include "window/commands/Commands.h"
#include "window/commands/DialogFocus.h"
#include "window/commands/DialogLauncher.h"
#include "window/commands/FindAndBookmarks.h"
#include "window/commands/KeyboardShortcuts.h"
#include "window/commands/MediaPlayerBus.h"
#include "window/commands/MenuPicker.h"
#include "window/commands/PanelColours.h"
#include "window/commands/PaneTitles.h"
#include "window/commands/PanelLayout.h"
#include "window/commands/PopupMenus.h"
#include "window/commands/ReciterMenu.h"
#include "window/commands/SessionRequests.h"
#include "views/ClipboardLink.h"
#include "views/HelpLinks.h"
#include "views/RangeSliders.h"
#include "views/SuraViews.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>

#include "platform/Dialogs.h"

namespace sarovend {

// Adapts the window's sura selector to the `SuraChoice` interface used by the range player; each
// method forwards to the selector unchanged.
int SelectorChoice::selectedIndex() const { return selector_->currentIndex(); }
int SelectorChoice::selectedSura() const { return selector_->selectedSura(); }
int SelectorChoice::count() const { return selector_->count(); }
void SelectorChoice::select(int index) { selector_->setCurrentIndex(index); }

ProgramParts::ProgramParts(MainWindow& w, const ProgramServices& services) {
    // Every modal dialog takes the window off the top layer while it is up (not once shut-down
    // has run), and gives the keyboard back to the control of the main window that had it.
    dialogFocus_ = std::make_unique<DialogFocus>(w);
    // Remembered so the destructor can clear exactly the bracket installed here.
    bracketed_ = services.dialogs;
    if (services.dialogs)
        services.dialogs->setModalBracket([&w, focus = dialogFocus_.get()](bool visible) {
            if (w.isUnloaded()) return;
            if (!visible) focus->dialogOpens();
            w.modalDialogShown(!visible);
            if (visible) focus->dialogClosed();
        });
    // An empty program folder falls back to the parent of the data folder, e.g. /opt/sv/data gives
    // /opt/sv; the reciter menu and help links both use this result.
    const QString programFolder =
        services.programFolder.isEmpty() ? QFileInfo(services.dataFolder).absolutePath() : services.programFolder;
    // The panes' names, from the data set where it gives them.
    QString namesProblem;
    // The pane names are built whatever `ofDataSet` reports; a problem it reports is only shown
    // when a dialogs service exists.
    paneNames_ = std::make_unique<PaneNames>(PaneNames::ofDataSet(services.dataFolder, &namesProblem));
    if (!namesProblem.isEmpty() && services.dialogs)
        services.dialogs->message(&w, QMessageBox::Warning, QStringLiteral("Sarovend"), namesProblem);
    showPaneTitles(w, *paneNames_);
    nameControls(w, *paneNames_);
    // The view parts get the window's own widgets; the indexed entries pick particular members of
    // the window's arrays and must match how the window fills them.
    ViewControls v;
    v.state = &w.state();
    v.model = &w.model();
    v.suraSelector = w.suraSelector;
    v.currentVerseSlider = w.rangeSliders[2];
    v.arabicPanel = w.panelBoxes[1];
    v.arabicViewport = w.arabicViewport;
    v.arabicPage = w.arabicPage;
    v.arabicUpArrow = w.arabicUpArrow;
    v.arabicDownArrow = w.arabicDownArrow;
    v.notInstalledNotice = w.notInstalledNotice;
    v.wordBox = w.wordBox;
    // Translation panes in a fixed order, each paired with its scroll arrows and `companionLinks`
    // entry 0, 1 or 2.
    v.panes = {TranslationPane{w.pickthalText, w.pickthalUpArrow, w.pickthalDownArrow, w.companionLinks[0]},
               TranslationPane{w.yusufText, w.yusufUpArrow, w.yusufDownArrow, w.companionLinks[1]},
               TranslationPane{w.shakirText, w.shakirUpArrow, w.shakirDownArrow, w.companionLinks[2]}};
    v.activeColorLabel = w.captionLabels[1];
    v.tooltip = &w.balloonTip;
    v.dataFolder = services.dataFolder;
    v.dialogs = services.dialogs;
    v.dialogParent = &w;
    views_ = std::make_unique<SuraViews>(v);

    OpeningControls o;
    o.state = &w.state();
    o.suraSelector = w.suraSelector;
    o.model = &w.model();
    o.verseRuler = w.verseRuler;
    o.wordBox = w.wordBox;
    o.arabicUpArrow = w.arabicUpArrow;
    o.arabicDownArrow = w.arabicDownArrow;
    o.wordHint = w.captionLabels[5];
    o.shadeTitle = w.captionLabels[0];
    o.isShadeMode = [&w] { return w.isShadeMode(); };
    o.views = views_.get();
    o.audio = services.audio;
    o.recordingTimes = services.recordingTimes;
    // `ownRecordings_` is declared first among the members, so it is destroyed last, after
    // `opening_` which points at it.
    if (!o.recordingTimes) {
        ownRecordings_ = std::make_unique<VerseRecordings>();
        o.recordingTimes = ownRecordings_.get();
    }
    o.dialogs = services.dialogs;
    o.dialogParent = &w;
    o.dataFolder = services.dataFolder;
    // Runs pending Qt events whenever the opener asks for it.
    o.letEventsRun = [] { QCoreApplication::processEvents(); };
    // `player_` is built after `opening_`, so a sura opened before the player exists is simply not
    // reported.
    o.opened = [this] {
        if (player_) player_->suraOpened();
    };
    opening_ = std::make_unique<SuraOpener>(std::move(o));

    rangeSliders_ = std::make_unique<RangeSliders>(w.model(), w.rangeSliders);
    suras_ = std::make_unique<SelectorChoice>(w.suraSelector);
    RangePlayerParts r;
    r.state = &w.state();
    r.model = &w.model();
    r.audio = services.audio;
    r.clock = services.clock;
    r.views = views_.get();
    r.suras = suras_.get();
    r.trackingTimer = w.trackingTimer;
    r.letEventsRun = [] { QCoreApplication::processEvents(); };
    r.shuttingDown = [&w] { return w.isUnloaded(); };
    // Retiming goes back through the opener, which exists by now, to reopen the current recording.
    r.retime = [this] { opening_->reopenRecording(); };
    player_ = std::make_unique<RangePlayer>(std::move(r));
    // The speed setting acts on the player and keeps its value in the window's settings store.
    speed_ = std::make_unique<RecitationSpeed>(*player_, &w.settingsStore());

    TransportControls t;
    t.playButton = w.playButton;
    t.pauseButton = w.pauseButton;
    t.stopButton = w.stopButton;
    t.previousButton = w.previousButton;
    t.nextButton = w.nextButton;
    t.reciteModeOptions = w.reciteModeOptions;
    t.rangeSliders = w.rangeSliders;
    t.volumeSlider = w.volumeSlider;
    t.arabicPage = w.arabicPage;
    t.wordBox = w.wordBox;
    t.suraSelector = w.suraSelector;
    transport_ = std::make_unique<TransportPanel>(t, w.model(), *player_);

    // Quick selection works through the window's sura selector and moves to a verse through the
    // player, not through the widgets.
    QuickSelectInputs q;
    q.dialogs = services.dialogs;
    q.parent = &w;
    q.catalogue = &w.state().catalogue;
    q.openSura = [&w] { return w.suraSelector->selectedSura(); };
    q.selectSura = [&w](int listIndex) { w.suraSelector->choose(listIndex); };
    q.moveToVerse = [this](int verse) { player_->moveToVerse(verse); };
    quick_ = std::make_unique<QuickSelect>(std::move(q));

    panels_ = std::make_unique<PanelLayout>(w, *views_);
    colours_ = std::make_unique<PanelColours>(w, *views_);
    // The callback reads `reciters_` when it runs; the reciter menu is built two statements below.
    dialogs_ = std::make_unique<DialogLauncher>(
        DialogLauncherParts{&w, &w.settingsStore(), services.dialogs, quick_.get(), services.dataFolder,
                            [this](const QString& folder) { reciters_->use(folder); }});
    ReciterMenuParts rm;
    rm.window = &w;
    rm.store = &w.settingsStore();
    rm.dialogs = services.dialogs;
    rm.folderDialog = dialogs_.get();
    rm.programFolder = programFolder;
    rm.reopenRecording = [this] { opening_->reopenRecording(); };
    // Counts as reciting only while tracking is on and the model is not paused.
    rm.reciting = [this, &w] { return player_->trackingOn() && !w.model().paused(); };
    // The volume is applied before reciting restarts from the current verse.
    rm.reciteFromCurrent = [this] {
        player_->applyVolume();
        player_->reciteFromCurrent();
    };
    reciters_ = std::make_unique<ReciterMenu>(std::move(rm));
    commands_ = std::make_unique<Commands>();
    // A picker from the services is used as given; otherwise this object owns a Qt one, declared
    // before `menus_` so it outlives the menus.
    MenuPicker* picker = services.menuPicker;
    if (!picker) {
        ownPicker_ = std::make_unique<QtMenuPicker>();
        picker = ownPicker_.get();
    }
    // Find Verse and the bookmarks recite what they open the way the clipboard link does.
    FindAndBookmarksParts f;
    f.window = &w;
    f.store = &w.settingsStore();
    f.dialogs = services.dialogs;
    f.colours = colours_.get();
    f.dataFolder = services.dataFolder;
    f.paneNames = paneNames_.get();
    // Both callbacks use parts built further down (`clipboard_`, `announcements_`), so they work
    // only once the constructor has finished.
    f.recite = [this](const VerseLink& link) { clipboard_->follow(link); };
    f.tell = [this](const QString& result) { announcements_->tell(result); };
    verses_ = std::make_unique<FindAndBookmarks>(std::move(f));
    // Verse and sura changes spoken to a screen reader.
    announcements_ =
        std::make_unique<VerseAnnouncements>(w.model(), &w, readAnnouncements(w.settingsStore()), w.volumeSlider);
    // The announcer asks the selector, per sura, whether that sura is recorded.
    announcements_->setRecordingCheck([&w](int sura) { return w.suraSelector->isRecorded(sura); });
    MenuTargets m;
    m.window = &w;
    m.panels = panels_.get();
    m.colours = colours_.get();
    m.dialogs = dialogs_.get();
    m.chooser = services.dialogs;
    m.shell = services.shell;
    m.store = &w.settingsStore();
    m.picker = picker;
    m.speed = speed_.get();
    m.verses = verses_.get();
    m.reciters = reciters_.get();
    m.paneNames = paneNames_.get();
    m.announcements = announcements_.get();
    m.commands = commands_.get();
    menus_ = std::make_unique<PopupMenus>(m);
    KeyboardTargets k;
    k.window = &w;
    k.player = player_.get();
    k.transport = transport_.get();
    k.views = views_.get();
    k.panels = panels_.get();
    k.dialogs = dialogs_.get();
    k.store = &w.settingsStore();
    k.commands = commands_.get();
    k.menus = menus_.get();
    keyboard_ = std::make_unique<KeyboardShortcuts>(k);
    // The clipboard verse link, on the desktop's clipboard.
    ClipboardLinkInputs c;
    c.state = &w.state();
    // Reports false when the selector's index after the call differs from the one asked for.
    c.selectSura = [&w](int listIndex) {
        w.suraSelector->setCurrentIndex(listIndex);
        return w.suraSelector->currentIndex() == listIndex;
    };
    // The verse bounds are passed by reference, so the window's call can change them for the link.
    c.callSetTextAndRange = [&w](std::int16_t& verseBegin, std::int16_t& verseEnd) {
        w.callSetTextAndRange(verseBegin, verseEnd);
    };
    c.shuttingDown = [&w] { return w.isUnloaded(); };
    clipboard_ = std::make_unique<ClipboardLink>(std::move(c), QGuiApplication::clipboard());
    // A verse from a second start of the player is followed as a copied one is.
    requests_ = std::make_unique<SessionRequests>(w, [link = clipboard_.get()](const QString& text) {
        link->clipboardTextChanged(text);
        return true;
    });

    HelpLinkParts h;
    h.state = &w.state();
    h.suraSelector = w.suraSelector;
    h.companionLinks = w.companionLinks;
    h.helpIndexButton = w.helpIndexButton;
    h.window = &w;
    h.setTopMost = [&w](bool topMost) { setTopMost(&w, topMost); };
    h.dialogs = services.dialogs;
    h.store = &w.settingsStore();
    h.help = services.help;
    h.shell = services.shell;
    h.programFolder = programFolder;
    helpLinks_ = std::make_unique<HelpLinks>(std::move(h));

    // Only once every part exists is the window given the ones it calls into.
    MainWindowParts parts;
    parts.opening = opening_.get();
    parts.views = views_.get();
    parts.transport = transport_.get();
    parts.keyboard = keyboard_.get();
    parts.menus = menus_.get();
    w.wire(parts);

    // The media bus is built only when asked for, on the session bus, so `mediaBus()` stays null
    // otherwise.
    if (services.mediaBus)
        mediaBus_ = std::make_unique<MediaPlayerBus>(w, *player_, *commands_, services.audio,
                                                     QDBusConnection::sessionBus(), speed_.get());
}

// Runs before any member is destroyed, so the bracket is cleared while `dialogFocus_` still
// exists.
ProgramParts::~ProgramParts() {
    // The dialogs service may outlive the parts: its bracket must not reach them then.
    if (bracketed_) bracketed_->setModalBracket({});
}

}  // namespace sarovend
