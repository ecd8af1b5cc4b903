/*
 * Handles the three "C" labels and the Index button. Label clicks are recognised in eventFilter
 * from raw mouse and key events and go to companionLinkClicked. That method makes sure the
 * companion's folder is known, asking once and storing it in the state and the settings, then
 * opens the pane's help file through HelpService and jumps to the current sura and verse with a
 * macro. Every message goes through inform, which takes the window out of the top-most layer while
 * the message shows.
 */
#include "views/HelpLinks.h"

#include "controls/FocusMark.h"
#include "controls/StyledButton.h"
#include "core/RecitationState.h"
#include "core/SettingsTable.h"
#include "views/SuraSelector.h"
#include "platform/Dialogs.h"
#include "platform/HelpService.h"
#include "platform/Shell.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>

namespace sarovend {

namespace {

// The companion's help file of each pane.
constexpr std::array<const char*, 3> kHelpFiles = {"MorvP.hlp", "MorvY.hlp", "MorvS.hlp"};

// The title of the messages about the companion.
const QString kProgramTitle = QStringLiteral("Sarovend");

// The name of the folder's file that is a help file's name in any letter case; "" for none.
QString helpFileIn(const QDir& folder, std::size_t helpFile) {
    // The comparison returns the folder's own spelling, such as "morvs.HLP", so a path built from
    // it names a file that exists even on a case-sensitive file system; the first match in the
    // listing wins.
    const QStringList names = folder.entryList(QDir::Files);
    const auto found = std::find_if(names.begin(), names.end(), [helpFile](const QString& name) {
        return name.compare(QLatin1StringView(kHelpFiles[helpFile]), Qt::CaseInsensitive) == 0;
    });
    return found == names.end() ? QString() : *found;
}

}  // namespace

// Example: C:\Morv\MorvP.hlp becomes C:\\Morv\\MorvP.hlp.
QString escapeBackslashes(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\\')
            result += QLatin1StringView("\\\\");
        else
            result += c;
    }
    return result;
}

// Example: file /m/MorvP.hlp and topic 2:255 give JI("/m/MorvP.hlp","2:255"). Only the file is
// escaped; the topic goes in as it stands.
QString jumpMacro(const QString& file, const QString& topic) {
    QString macro = QStringLiteral("JI");
    macro += u'(';
    macro += u'"';
    macro += escapeBackslashes(file);
    macro += u'"';
    macro += u',';
    macro += u'"';
    macro += topic;
    macro += u'"';
    macro += u')';
    return macro;
}

bool holdsCompanionFiles(const QString& folder) {
    if (folder.isEmpty()) return false;
    const QDir dir(folder);
    // Only the Shakir file (index 2) decides; the other two panes' files are not checked.
    return dir.exists() && !helpFileIn(dir, 2).isEmpty();
}

HelpLinks::HelpLinks(HelpLinkParts parts) : p_(std::move(parts)) {
    // Null labels are skipped, and the filter reacts only to the labels in the array.
    for (QLabel* label : p_.companionLinks)
        if (label) label->installEventFilter(this);
    if (p_.helpIndexButton) connect(p_.helpIndexButton, &StyledButton::clicked, this, [this] { helpIndexClicked(); });
}

bool HelpLinks::eventFilter(QObject* watched, QEvent* event) {
    const auto found = std::find(p_.companionLinks.begin(), p_.companionLinks.end(), watched);
    if (found == p_.companionLinks.end()) return QObject::eventFilter(watched, event);
    const int index = static_cast<int>(found - p_.companionLinks.begin());
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A press with another button clears any earlier left press, so its later release makes no
        // click; returning true for a left press keeps the label from handling it.
        pressedLabel_ = mouse->button() == Qt::LeftButton ? index : -1;
        return mouse->button() == Qt::LeftButton;
    }
    // Space or Enter on a label that has the keyboard acts as a click.
    if (event->type() == QEvent::KeyPress && pressesButton(*static_cast<QKeyEvent*>(event))) {
        companionLinkClicked(index);
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || pressedLabel_ != index) return false;
        pressedLabel_ = -1;
        // A click is a press and a release on the same label.
        if ((*found)->rect().contains(mouse->position().toPoint())) companionLinkClicked(index);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void HelpLinks::inform(const QString& title, const QString& text) {
    if (p_.setTopMost) p_.setTopMost(false);
    p_.dialogs->message(p_.window, QMessageBox::Information, title, text, QMessageBox::Ok);
    // The window goes back to the stored alwaysOnTop choice, not to whatever layer it was in
    // before.
    if (p_.setTopMost) p_.setTopMost(p_.state->alwaysOnTop);
}

bool HelpLinks::findCompanion() {
    RecitationState& s = *p_.state;
    // A known folder is used as it is, without checking that its files are still there.
    if (!s.companionPath.empty()) return true;
    inform(kProgramTitle, QStringLiteral("Clicking C will open this verse in Morvantel.\n"
                                         "You need to have Morvantel software installed in your computer.\n"
                                         "If you already have Morvantel installed then please locate the "
                                         "Morvantel installed folder ."));
    QString folder = p_.dialogs->chooseFolder(
        p_.window, QStringLiteral("Locate the folder where you installed Morvantel"), QDir::homePath());
    // A cancelled folder browser stores nothing, so the next click asks again.
    if (folder.isEmpty()) return false;
    // Kept without a trailing separator (the root folder stays "/").
    folder = QDir::cleanPath(folder);
    if (!holdsCompanionFiles(folder)) {
        inform(kProgramTitle, QStringLiteral("Morvantel files not found. Please reinstall Morvantel 2.0"));
        return false;
    }
    // The folder is kept in the state and written and synced to the settings, so later clicks,
    // even after a restart, skip the question.
    s.companionPath = folder.toStdString();
    writeCompanionPath(*p_.store, folder);
    p_.store->sync();
    return true;
}

void HelpLinks::companionLinkClicked(int index) {
    if (index < 0 || index >= static_cast<int>(kHelpFiles.size())) return;
    const int sura = p_.suraSelector->selectedSura();
    // A selected sura of 0 ends the click before any question is asked.
    if (sura == 0) return;
    if (!findCompanion()) return;
    // The pane's own file as the folder spells it. Only the Shakir file was looked for: the
    // pane's may be missing, which the help viewer tells.
    const QDir folder(QString::fromStdString(p_.state->companionPath));
    const auto helpFile = static_cast<std::size_t>(index);
    const QString found = helpFileIn(folder, helpFile);
    const QString file = folder.filePath(found.isEmpty() ? QString::fromLatin1(kHelpFiles[helpFile]) : found);
    if (!p_.help) return;
    p_.help->showContents(file);
    // Example: sura 2, verse 255 gives the topic 2:255.
    const QString topic = QString::number(sura) + u':' + QString::number(p_.state->verseNumber);
    p_.help->runMacro(file, jumpMacro(file, topic));
}

void HelpLinks::helpIndexClicked() {
    const QString index = QDir(p_.programFolder).filePath(QStringLiteral("Ayalist.chm"));
    if (QFileInfo(index).isFile()) {
        // With no Shell, the found file is not opened and no message shows.
        if (p_.shell) p_.shell->openFile(index);
        return;
    }
    inform(QStringLiteral("Ayatome not found"), QStringLiteral("Ayatome Addin for Sarovend is not installed, Visit ") +
                                                    QStringLiteral(SAROVEND_MAKER_WEB_ADDRESS) +
                                                    QStringLiteral(" to install this Addin."));
}

}  // namespace sarovend
