/*
 * Builds the item lists of the main menu and of each panel's menu, shows them through the
 * MenuPicker, and runs the returned command by name through the Commands collection. The
 * constructor registers the commands the items name, including those of the optional reciter and
 * verse sections, so that trigger can find them. Panel commands take the panel number as their
 * argument. Several MenuTargets members may be null; each is checked where it is used, and a null
 * one drops an item or skips a step. Window actions go to PanelLayout and colour actions to
 * PanelColours, while Always on Top and verse announcements are written to the store as soon as
 * they change.
 */
#include "window/commands/PopupMenus.h"

#include "core/PaneNames.h"
#include "core/SettingsStore.h"
#include "core/SettingsTable.h"
#include "window/MainWindow.h"
#include "engine/RecitationSpeed.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "views/VerseAnnouncements.h"
#include "window/commands/Commands.h"
#include "window/commands/PanelColours.h"
#include "window/commands/PanelLayout.h"
#include "window/commands/ShellDialogs.h"

#include <QMouseEvent>

#include <algorithm>
#include <iterator>

namespace sarovend {

namespace {

// Shorthand for a menu item whose command carries no argument.
MenuItem item(const char* command, const QString& text, bool checked = false, bool grayed = false) {
    return menuItem({QString::fromLatin1(command)}, text, checked, grayed);
}

}  // namespace

PopupMenus::PopupMenus(const MenuTargets& targets) : t_(targets) {
    MainWindow& w = *t_.window;
    for (int i = 1; i <= 4; ++i)
        connect(w.menuIcons[static_cast<std::size_t>(i)], &QLabel::linkActivated, this, [this, i] { panelMenu(i); });
    connect(w.aboutButton, &StyledButton::clicked, this, [this] { t_.dialogs->about(); });
    // The program icon is filtered rather than connected, so that the left and other buttons can
    // be told apart in eventFilter.
    w.aboutIcon->installEventFilter(this);
    addCommands(*t_.commands);
    for (MainMenuSection* section : {t_.reciters, t_.verses})
        if (section) section->addCommands(*t_.commands);
}

void PopupMenus::addCommands(Commands& c) {
    MainWindow& w = *t_.window;
    // The folder is read when the command runs, so it names the folder in use at that moment.
    c.add(QStringLiteral("openMp3Folder"), QStringLiteral("Open MP3 Folder"), [this, &w] {
        if (t_.shell) t_.shell->openFolder(w.model().reciterFolder());
    });
    c.add(QStringLiteral("setMp3Folder"), QStringLiteral("Set MP3 Folder"), [this] { t_.dialogs->mp3Folder(); });
    c.add(QStringLiteral("minimise"), QStringLiteral("Minimize"), [this] { t_.panels->minimise(); });
    c.add(QStringLiteral("windowShade"), QStringLiteral("WindowShade Mode"), [this] { t_.panels->toggleShade(); });
    c.add(QStringLiteral("alwaysOnTop"), QStringLiteral("Always on Top"), [this] { toggleAlwaysOnTop(); });
    if (t_.announcements)
        c.add(QStringLiteral("announceVerses"), QStringLiteral("Announce Verses"), [this] {
            t_.announcements->setOn(!t_.announcements->isOn());
            if (t_.store) {
                writeAnnouncements(*t_.store, t_.announcements->isOn());
                t_.store->sync();
            }
        });
    if (t_.speed)
        c.add(QStringLiteral("recitationSpeed"), QStringLiteral("Recitation Speed"),
              [this](int percent) { t_.speed->choose(percent); });
    // The panel menus' commands act on the panel they are given.
    c.add(QStringLiteral("setTextColour"), QStringLiteral("Set Text Color"),
          [this](int panel) { chooseColour(panel, true); });
    // Resetting applies the default without a dialog; the Set commands go through chooseColour.
    c.add(QStringLiteral("resetTextColour"), QStringLiteral("Reset Text Color"),
          [this](int panel) { t_.colours->applyTextColor(panel, PanelColours::kDefaultText); });
    c.add(QStringLiteral("setBackColour"), QStringLiteral("Set Background Color"),
          [this](int panel) { chooseColour(panel, false); });
    c.add(QStringLiteral("resetBackColour"), QStringLiteral("Reset Background Color"),
          [this](int panel) { t_.colours->applyBackColor(panel, PanelColours::kDefaultBack); });
    c.add(QStringLiteral("movePanelUp"), QStringLiteral("Move Panel Up"),
          [this](int panel) { t_.panels->moveUp(panel); });
    c.add(QStringLiteral("movePanelDown"), QStringLiteral("Move Panel Down"),
          [this](int panel) { t_.panels->moveDown(panel); });
    c.add(QStringLiteral("closePanel"), QStringLiteral("Close Panel"),
          [this](int panel) { t_.panels->closePanel(panel); });
}

// Handles only the about icon. A press with any button other than the left opens the full main
// menu. A left release opens About only while the cursor is still over the icon, so dragging off
// the icon opens nothing. A left press falls through to the default handling.
bool PopupMenus::eventFilter(QObject* watched, QEvent* event) {
    if (watched != t_.window->aboutIcon) return QObject::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (event->type() == QEvent::MouseButtonPress && mouse->button() != Qt::LeftButton) {
        mainMenu(true);
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton &&
        t_.window->aboutIcon->rect().contains(mouse->position().toPoint())) {
        t_.dialogs->about();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// full adds About, the panel toggles, Minimize and Close around the shared items. The reciter and
// verse sections add their own items in both forms.
std::vector<MenuItem> PopupMenus::mainMenuItems(bool full) const {
    const PanelLayout& panels = *t_.panels;
    std::vector<MenuItem> items;
    if (full) {
        items.push_back(item("about", QStringLiteral("A&bout")));
        items.push_back(menuSeparator());
        items.push_back(item("toggleArabic", QStringLiteral("&Arabic"), panels.isShown(1)));
        // A default PaneNames supplies the pane texts when no PaneNames was given.
        const PaneNames usual;
        const PaneNames& names = t_.paneNames ? *t_.paneNames : usual;
        // The menu lists Pickthal, Shakir, Yusuf, while their panels are 2, 4 and 3.
        items.push_back(item("togglePickthal", names.menuText(Translation::Pickthal), panels.isShown(2)));
        items.push_back(item("toggleShakir", names.menuText(Translation::Shakir), panels.isShown(4)));
        items.push_back(item("toggleYusuf", names.menuText(Translation::Yusuf), panels.isShown(3)));
        items.push_back(menuSeparator());
    }
    items.push_back(item("rangeModeSettings", QStringLiteral("&Range Mode Settings    Ctrl+R")));
    if (t_.speed) {
        std::vector<MenuItem> speeds;
        // One item for each choice in RecitationSpeed::kChoices, carrying its percent as the
        // argument of recitationSpeed; the current percent is checked.
        for (const int percent : RecitationSpeed::kChoices)
            speeds.push_back(menuItem({QStringLiteral("recitationSpeed"), percent}, QStringLiteral("%1 %").arg(percent),
                                      t_.speed->percent() == percent));
        items.push_back(submenu(QStringLiteral("Recitation Spee&d"), std::move(speeds)));
    }
    items.push_back(item("openMp3Folder", QStringLiteral("&Open MP3 Folder")));
    items.push_back(item("setMp3Folder", QStringLiteral("&Set MP3 Folder")));
    if (t_.reciters) std::ranges::move(t_.reciters->mainMenuItems(), std::back_inserter(items));
    items.push_back(menuSeparator());
    if (t_.verses) std::ranges::move(t_.verses->mainMenuItems(), std::back_inserter(items));
    if (full) items.push_back(item("minimise", QStringLiteral("&Minimize")));
    items.push_back(item("windowShade", QStringLiteral("&WindowShade Mode"), t_.window->isShadeMode()));
    items.push_back(item("alwaysOnTop", QStringLiteral("&Always on Top"), t_.window->state().alwaysOnTop));
    if (t_.announcements)
        items.push_back(item("announceVerses", QStringLiteral("Announce &Verses"), t_.announcements->isOn()));
    if (full) {
        items.push_back(menuSeparator());
        items.push_back(item("quit", QStringLiteral("&Close")));
    }
    // Runs after every item has been added, so it covers the sections' items too.
    makeAccessKeysDistinct(items);
    return items;
}

std::vector<MenuItem> PopupMenus::panelMenuItems(int panel) const {
    // Move Up is grayed at tag 2, the top content slot. Move Down is grayed when the tag equals
    // shownCount, which counts the control panel too, so that tag is the last shown slot: the
    // control panel plus three panels gives 4.
    const int tag = t_.panels->tagOf(panel);
    const auto on = [panel](const char* command) { return MenuCommand{QString::fromLatin1(command), panel}; };
    return {submenu(QStringLiteral("&Text Color"), {menuItem(on("setTextColour"), QStringLiteral("&Set")),
                                                    menuItem(on("resetTextColour"), QStringLiteral("&Reset"))}),
            submenu(QStringLiteral("&Background Color"), {menuItem(on("setBackColour"), QStringLiteral("&Set")),
                                                          menuItem(on("resetBackColour"), QStringLiteral("&Reset"))}),
            menuSeparator(),
            menuItem(on("movePanelUp"), QStringLiteral("Move &Up"), false, tag == 2),
            menuItem(on("movePanelDown"), QStringLiteral("Move &Down"), false, tag == t_.panels->shownCount()),
            menuSeparator(),
            menuItem(on("closePanel"), QStringLiteral("&Close"))};
}

// The system-menu flag chooses the full item list.
void PopupMenus::mainMenu(bool calledFromSystemMenu) {
    run(t_.picker->pick(t_.window, mainMenuItems(calledFromSystemMenu)));
}

void PopupMenus::panelMenu(int panel) {
    if (panel < 1 || panel > 4) return;
    run(t_.picker->pick(t_.window, panelMenuItems(panel)));
}

void PopupMenus::run(const MenuCommand& command) {
    if (!command.isEmpty()) t_.commands->trigger(command.name, command.argument);
}

// Flips the flag in the window state through a reference. When a store is present it saves the
// flag as "True" or "False", then applies it to the window.
void PopupMenus::toggleAlwaysOnTop() {
    MainWindow& w = *t_.window;
    bool& onTop = w.state().alwaysOnTop;
    onTop = !onTop;
    if (t_.store) {
        t_.store->writeText(QStringLiteral("SV"), QStringLiteral("AlwaysOnTop"), QStringLiteral("Value"),
                            onTop ? QStringLiteral("True") : QStringLiteral("False"));
        t_.store->sync();
    }
    setTopMost(&w, onTop);
}

// The dialog starts at the panel's current colour. A cancelled dialog or an unchanged colour
// applies nothing, so the arrows are not reloaded.
void PopupMenus::chooseColour(int panel, bool text) {
    PanelColours& colours = *t_.colours;
    const ColorValue initial = text ? colours.textColor(panel) : colours.backColor(panel);
    const std::optional<QColor> chosen = t_.chooser->chooseColor(t_.window, toQColor(initial));
    if (!chosen) return;
    const ColorValue value = fromQColor(*chosen);
    if (value == initial) return;
    if (text)
        colours.applyTextColor(panel, value);
    else
        colours.applyBackColor(panel, value);
}

}  // namespace sarovend
