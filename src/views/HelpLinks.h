#pragma once
// The links to help: a "C" label of a translation pane opens the current verse in the
// companion program's help file for that pane (finding the companion's folder first, asking the
// user once), and the Index button opens the index add-in, Ayalist.chm in the program folder.

#include <QObject>
#include <QString>

#include <array>
#include <functional>

class QLabel;
class QWidget;

namespace sarovend {

class Dialogs;
class HelpService;
class SettingsStore;
class Shell;
class SuraSelector;
class StyledButton;
struct RecitationState;

// The text with every backslash doubled.
QString escapeBackslashes(const QString& text);
// The jump macro to a topic of a help file: JI("file","topic"), the file's backslashes doubled.
QString jumpMacro(const QString& file, const QString& topic);
// True when the folder holds the companion's Shakir help file, MorvS.hlp in any letter case.
bool holdsCompanionFiles(const QString& folder);

// What the links work with; the main window owns all of it.
struct HelpLinkParts {
    RecitationState* state = nullptr;
    SuraSelector* suraSelector = nullptr;
    std::array<QLabel*, 3> companionLinks{};  // Pickthal, Yusuf Ali, Shakir
    StyledButton* helpIndexButton = nullptr;
    QWidget* window = nullptr;  // owns the message boxes and the folder browser
    // Takes the window into (true) or out of the top-most layer.
    std::function<void(bool topMost)> setTopMost;
    Dialogs* dialogs = nullptr;
    SettingsStore* store = nullptr;  // receives the companion's folder
    HelpService* help = nullptr;     // null: the help files open nowhere
    Shell* shell = nullptr;          // null: the index add-in opens nowhere
    QString programFolder;           // holds Ayalist.chm
};

class HelpLinks : public QObject {
    Q_OBJECT
public:
    explicit HelpLinks(HelpLinkParts parts);

    // A left click on the "C" label of pane Index (0 Pickthal, 1 Yusuf Ali, 2 Shakir).
    void companionLinkClicked(int index);
    void helpIndexClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // An information message, the window out of the top-most layer while it shows.
    void inform(const QString& title, const QString& text);
    // The companion's folder, asked of the user when none is known; false when there is none.
    bool findCompanion();

    HelpLinkParts p_;
    int pressedLabel_ = -1;  // the label a left press went down on
};

}  // namespace sarovend
