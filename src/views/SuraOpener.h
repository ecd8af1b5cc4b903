#pragma once
// Opening the sura selected in suraSelector: its verse table, frame heights, commentary list and
// word map are read, the range, current verse and ruler are reset to the whole sura, the
// Arabic page is prepared, the views show the opening entry and the recording is opened.
//
// Every member is read before anything is changed: when a required one is missing or damaged
// its description is shown in a message box and the sura that was open stays exactly as it
// was. The page images are optional (the Arabic pane says when they are not installed), and a
// damaged word map keeps its whole records.

#include "content/SuraContent.h"
#include "core/MainWindowParts.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QWidget;

namespace sarovend {

class AnimatedGifView;
class AudioChannel;
class Dialogs;
class PictureBox;
class RecitationModel;
class RecordingTimes;
class SuraSelector;
class VerseRuler;
struct RecitationState;

struct OpeningControls {
    RecitationState* state = nullptr;
    SuraSelector* suraSelector = nullptr;
    RecitationModel* model = nullptr;  // the range and the current entry
    VerseRuler* verseRuler = nullptr;
    PictureBox* wordBox = nullptr;
    AnimatedGifView* arabicUpArrow = nullptr;    // the page's up arrow
    AnimatedGifView* arabicDownArrow = nullptr;  // the page's down arrow
    QLabel* wordHint = nullptr;                  // captionLabels[5]
    QLabel* shadeTitle = nullptr;                // captionLabels[0]
    std::function<bool()> isShadeMode;           // the control panel shows its closed picture
    TextViews* views = nullptr;
    AudioChannel* audio = nullptr;  // null: commands go nowhere
    // Times the verse entries of a sura the recordings folder holds one verse a file; null: the
    // data set's timings serve every folder.
    RecordingTimes* recordingTimes = nullptr;
    Dialogs* dialogs = nullptr;
    QWidget* dialogParent = nullptr;
    QString dataFolder;
    // Lets pending window events run once.
    std::function<void()> letEventsRun;
    // Told after every opening that succeeded (a failed one leaves the open sura as it was).
    std::function<void()> opened;
};

class SuraOpener final : public SuraOpening {
public:
    explicit SuraOpener(OpeningControls controls);

    void openSelectedSura() override;

    // The open sura's recording opened again from the recordings folder now chosen (the state's
    // mp3Folder), not played, and its verse entries timed for it; nothing when no sura is open.
    void reopenRecording();

    // The caption the control panel shows in window-shade mode for a selector item's text.
    static QString shadeTitle(const QString& itemText);
    // The same in plain words, as a screen reader says it: "Sarovend 3.1 - Sura 2. Al-Baqarah".
    static QString shadeTitleWords(const QString& itemText);

private:
    // What one sura's members hold, read before anything is changed.
    struct SuraMembers {
        VerseTable verses;
        std::optional<std::vector<std::int16_t>> heights;  // suras 2 to 77
        std::string commentary;
        std::vector<WordBox> words;  // sura 1 and 78 to 114
    };
    VerseTable readVerseTable(int sura);
    // The entries' timings the recordings folder gives for the sura, when it holds the sura one
    // verse a file and every file can be read; else none, and *problem tells why where it holds
    // the sura so but not whole.
    std::optional<std::vector<PosRecord>> folderTimings(int sura, std::string* problem);
    // Tells that the recordings folder's verse files of the sura cannot be played, and why.
    void showRecordingProblem(int sura, const std::string& problem);
    SuraMembers readMembers(int sura);
    void applyVerseTable(VerseTable table);
    void showError(const QString& description);
    void sendAudio(const std::string& command);
    // Closes whatever recording is open and opens the state's mp3Device.
    void openRecording();

    OpeningControls c_;
    int openIndex_ = -1;            // the selector item of the sura now open
    std::string recordingProblem_;  // why the sura being opened cannot be played from its folder
};

}  // namespace sarovend
