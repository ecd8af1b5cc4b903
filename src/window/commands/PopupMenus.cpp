#include "window/commands/PopupMenus.h"

#include "core/PaneNames.h"
#include "core/SettingsStore.h"
#include "window/MainWindow.h"
#include "engine/RecitationSpeed.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "window/commands/PanelColours.h"
#include "window/commands/PanelLayout.h"
#include "window/commands/ShellDialogs.h"

#include <QMouseEvent>

#include <algorithm>
#include <iterator>

namespace sarovend {

namespace {

MenuItem item(int id, const QString& text, bool checked = false, bool grayed = false) {
    return MenuItem{id, text, checked, grayed, {}};
}
MenuItem separator(int id) { return MenuItem{id, QString(), false, false, {}}; }

// The speed submenu's commands: this plus the speed in per cent.
constexpr int kSpeedCommands = 3000;

}  // namespace

PopupMenus::PopupMenus(const MenuTargets& targets) : t_(targets) {
    MainWindow& w = *t_.window;
    for (int i = 1; i <= 4; ++i)
        connect(w.menuIcons[static_cast<std::size_t>(i)], &QLabel::linkActivated, this, [this, i] { panelMenu(i); });
    connect(w.aboutButton, &StyledButton::clicked, this, [this] { t_.dialogs->about(); });
    w.aboutIcon->installEventFilter(this);
}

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

std::vector<MenuItem> PopupMenus::mainMenuItems(bool full) const {
    const PanelLayout& panels = *t_.panels;
    std::vector<MenuItem> items;
    if (full) {
        items.push_back(item(1010, QStringLiteral("A&bout")));
        items.push_back(separator(1009));
        items.push_back(item(1008, QStringLiteral("&Arabic"), panels.isShown(1)));
        const PaneNames usual;
        const PaneNames& names = t_.paneNames ? *t_.paneNames : usual;
        items.push_back(item(1007, names.menuText(Translation::Pickthal), panels.isShown(2)));
        items.push_back(item(1006, names.menuText(Translation::Shakir), panels.isShown(4)));
        items.push_back(item(1005, names.menuText(Translation::Yusuf), panels.isShown(3)));
        items.push_back(separator(1004));
    }
    items.push_back(item(2001, QStringLiteral("&Range Mode Settings    Ctrl+R")));
    if (t_.speed) {
        MenuItem speed = item(2006, QStringLiteral("Recitation Spee&d"));
        for (const int percent : RecitationSpeed::kChoices)
            speed.submenu.push_back(
                item(kSpeedCommands + percent, QStringLiteral("%1 %").arg(percent), t_.speed->percent() == percent));
        items.push_back(speed);
    }
    items.push_back(item(2004, QStringLiteral("&Open MP3 Folder")));
    items.push_back(item(2002, QStringLiteral("&Set MP3 Folder")));
    if (t_.reciters) std::ranges::move(t_.reciters->mainMenuItems(), std::back_inserter(items));
    items.push_back(separator(2000));
    if (t_.verses) std::ranges::move(t_.verses->mainMenuItems(), std::back_inserter(items));
    if (full) items.push_back(item(1003, QStringLiteral("&Minimize")));
    items.push_back(item(1002, QStringLiteral("&WindowShade Mode"), t_.window->isShadeMode()));
    items.push_back(item(2005, QStringLiteral("&Always on Top"), t_.window->state().alwaysOnTop));
    if (full) {
        items.push_back(separator(1001));
        items.push_back(item(1000, QStringLiteral("&Close")));
    }
    makeAccessKeysDistinct(items);
    return items;
}

std::vector<MenuItem> PopupMenus::panelMenuItems(int panel) const {
    const int tag = t_.panels->tagOf(panel);
    MenuItem text = item(1010, QStringLiteral("&Text Color"));
    text.submenu = {item(1003, QStringLiteral("&Set")), item(1002, QStringLiteral("&Reset"))};
    MenuItem back = item(1009, QStringLiteral("&Background Color"));
    back.submenu = {item(1001, QStringLiteral("&Set")), item(1000, QStringLiteral("&Reset"))};
    return {text,
            back,
            separator(1008),
            item(1007, QStringLiteral("Move &Up"), false, tag == 2),
            item(1006, QStringLiteral("Move &Down"), false, tag == t_.panels->shownCount()),
            separator(1005),
            item(1004, QStringLiteral("&Close"))};
}

void PopupMenus::mainMenu(bool calledFromSystemMenu) {
    const int id = t_.picker->pick(t_.window, mainMenuItems(calledFromSystemMenu));
    runMainCommand(id);
}

void PopupMenus::panelMenu(int panel) {
    if (panel < 1 || panel > 4) return;
    const int id = t_.picker->pick(t_.window, panelMenuItems(panel));
    runPanelCommand(panel, id);
}

void PopupMenus::runMainCommand(int id) {
    if (t_.verses && t_.verses->runMainCommand(id)) return;
    if (t_.reciters && t_.reciters->runMainCommand(id)) return;
    MainWindow& w = *t_.window;
    switch (id) {
        case 1010:
            t_.dialogs->about();
            break;
        case 1008:
            t_.panels->togglePanel(1);
            break;
        case 1007:
            t_.panels->togglePanel(2);
            break;
        case 1006:
            t_.panels->togglePanel(4);
            break;
        case 1005:
            t_.panels->togglePanel(3);
            break;
        case 2001:
            t_.dialogs->rangeModeSettings();
            break;
        case 2004:
            if (t_.shell) t_.shell->openFolder(w.model().reciterFolder());
            break;
        case 2002:
            t_.dialogs->mp3Folder();
            break;
        case 1003:
            t_.panels->minimise();
            break;
        case 1002:
            t_.panels->toggleShade();
            break;
        case 2005:
            toggleAlwaysOnTop();
            break;
        case 1000:
            w.close();
            break;
        default:
            if (t_.speed && id > kSpeedCommands && id <= kSpeedCommands + 200) t_.speed->choose(id - kSpeedCommands);
            break;  // else dismissed
    }
}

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

void PopupMenus::runPanelCommand(int panel, int id) {
    PanelColours& colours = *t_.colours;
    const auto choose = [&](ColorValue initial) -> std::optional<ColorValue> {
        const std::optional<QColor> chosen = t_.chooser->chooseColor(t_.window, toQColor(initial));
        if (!chosen) return std::nullopt;
        const ColorValue value = fromQColor(*chosen);
        return value != initial ? std::optional<ColorValue>(value) : std::nullopt;
    };
    switch (id) {
        case 1004:
            t_.panels->closePanel(panel);
            break;
        case 1007:
            t_.panels->moveUp(panel);
            break;
        case 1006:
            t_.panels->moveDown(panel);
            break;
        case 1003:
            if (const auto color = choose(colours.textColor(panel))) colours.applyTextColor(panel, *color);
            break;
        case 1002:
            colours.applyTextColor(panel, PanelColours::kDefaultText);
            break;
        case 1001:
            if (const auto color = choose(colours.backColor(panel))) colours.applyBackColor(panel, *color);
            break;
        case 1000:
            colours.applyBackColor(panel, PanelColours::kDefaultBack);
            break;
        default:
            break;
    }
}

}  // namespace sarovend
