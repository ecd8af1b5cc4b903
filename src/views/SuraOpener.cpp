#include "views/SuraOpener.h"

#include "content/Archive.h"
#include "content/ContentError.h"
#include "controls/AnimatedGifView.h"
#include "controls/PictureBox.h"
#include "controls/VerseRuler.h"
#include "core/AudioChannel.h"
#include "core/RecitationModel.h"
#include "core/RecitationState.h"
#include "core/RecordingTimes.h"
#include "core/SuraCatalogue.h"
#include "views/SuraSelector.h"
#include "platform/Dialogs.h"

#include <QLabel>
#include <QSignalBlocker>

#include <algorithm>
#include <filesystem>

namespace sarovend {

SuraOpener::SuraOpener(OpeningControls controls) : c_(std::move(controls)) {
    if (!c_.letEventsRun) c_.letEventsRun = [] {};
}

QString SuraOpener::shadeTitle(const QString& itemText) {
    QString title = QStringLiteral("S a r o v e n d  3.1 - S u r a ");
    for (QChar c : itemText) {
        title += c;
        title += QLatin1Char(' ');
    }
    return title;
}

QString SuraOpener::shadeTitleWords(const QString& itemText) {
    return QStringLiteral("Sarovend 3.1 - Sura ") + itemText;
}

std::optional<std::vector<PosRecord>> SuraOpener::folderTimings(int sura, std::string* problem) {
    if (!c_.recordingTimes) return std::nullopt;
    const int count = c_.state->catalogue.verseCount[static_cast<std::size_t>(sura)];
    FolderTimings timings = c_.recordingTimes->timesOf(c_.model->reciterPath(), sura, count);
    if (!timings.perVerse) return std::nullopt;
    if (!timings.problem.empty()) {
        *problem = std::move(timings.problem);
        return std::nullopt;
    }
    return std::move(timings.entries);
}

VerseTable SuraOpener::readVerseTable(int sura) {
    const int count = c_.state->catalogue.verseCount[static_cast<std::size_t>(sura)];
    recordingProblem_.clear();
    const std::optional<std::vector<PosRecord>> timings = folderTimings(sura, &recordingProblem_);
    return buildVerseTable(c_.dataFolder.toStdString(), sura, count, c_.letEventsRun, timings ? &*timings : nullptr);
}

SuraOpener::SuraMembers SuraOpener::readMembers(int sura) {
    const std::filesystem::path data = c_.dataFolder.toStdString();
    const std::string number = threeDigitSuraNumber(sura);
    const int count = c_.state->catalogue.verseCount[static_cast<std::size_t>(sura)];
    SuraMembers m;
    m.verses = readVerseTable(sura);
    if (suraHasFrameHeights(sura))
        m.heights = readHeights(readMember(data / "hgt.dat", number + ".hgt", MemberKind::Raw), count);
    m.commentary = readCommentaryLine(readMember(data / "com.dat", number + ".com", MemberKind::Raw));
    if (suraHasWordMap(sura)) {
        const ByteVector words = readMemberKeepingDamage(data / "wm.dat", number + ".qwf");
        c_.letEventsRun();
        m.words = readWordMap(words);
    }
    return m;
}

void SuraOpener::applyVerseTable(VerseTable table) {
    RecitationState& s = *c_.state;
    s.verses = std::move(table.verses);
    s.translationEncodings = table.encodings;
    s.positionTable = std::move(table.positionTable);
}

void SuraOpener::openSelectedSura() {
    RecitationState& s = *c_.state;
    // Nothing selected, or an opening already running.
    if (c_.suraSelector->currentIndex() < 0 || s.opening) return;
    s.opening = true;
    const int index = c_.suraSelector->currentIndex();
    const int n = c_.suraSelector->selectedSura();

    // Pending events run once.
    c_.letEventsRun();

    // Every member is read before anything changes (events run between the
    // translations and before the word map is read).
    SuraMembers m;
    try {
        m = readMembers(n);
    } catch (const ContentError& error) {
        // The sura that was open stays; so does its item in the selector. A sura chosen while
        // the members were read is opened after the message.
        const int chosenMeanwhile = c_.suraSelector->currentIndex();
        {
            const QSignalBlocker block(c_.suraSelector);
            c_.suraSelector->setCurrentIndex(openIndex_);
        }
        s.opening = false;
        showError(QString::fromStdString(error.description()));
        if (chosenMeanwhile != index && chosenMeanwhile >= 0) c_.suraSelector->choose(chosenMeanwhile);
        return;
    }

    // A selection made while the members were read is honoured once this opening is over.
    const int chosenMeanwhile = c_.suraSelector->currentIndex();
    if (chosenMeanwhile != index) {
        const QSignalBlocker block(c_.suraSelector);
        c_.suraSelector->setCurrentIndex(index);
    }

    // The verse table and the range sliders. The page table.
    applyVerseTable(std::move(m.verses));
    c_.views->fillGifPositions();
    // The three-digit number.
    s.suraNumber = threeDigitSuraNumber(n);
    // Frame heights (suras 2 to 77; others keep theirs). The commentary line.
    if (m.heights) s.verseHeights = std::move(*m.heights);
    s.commentaryVerses = std::move(m.commentary);
    // No word box.
    c_.views->hideWordBox();
    // Current Verse spans the range; the ruler's ticks, at most 100. Current Verse at
    // the first entry; no remembered range step. The opening entry.
    c_.model->openSura(n, static_cast<int>(s.verses.size()) - 1);
    c_.verseRuler->setVerses(std::min(c_.model->lastEntry(), 100));
    // The Arabic page.
    QString pageError;
    try {
        if (s.multiPage) {
            std::int32_t first = 0;
            c_.views->showVersePage(first);
        } else {
            c_.views->loadGifFile("");
        }
    } catch (const ContentError& error) {
        pageError = QString::fromStdString(error.description());
    }
    // The recording.
    s.mp3Device = "\"" + recordingFile(c_.model->reciterPath(), s.suraNumber) + "\"";
    // No word boxes yet; the page arrows hidden.
    s.wordCount = 0;
    c_.arabicUpArrow->hide();
    c_.arabicDownArrow->hide();
    // The word map.
    if (suraHasFrameHeights(n)) {
        s.words.clear();
        c_.wordHint->hide();
    } else {
        s.words = std::move(m.words);
        s.wordCount = static_cast<std::int16_t>(std::min<std::size_t>(s.words.size(), INT16_MAX));
        c_.wordHint->show();
    }
    // The shade title names the sura.
    if (c_.isShadeMode && c_.isShadeMode()) {
        c_.shadeTitle->setText(shadeTitle(c_.suraSelector->currentText()));
        c_.shadeTitle->setAccessibleName(shadeTitleWords(c_.suraSelector->currentText()));
        c_.shadeTitle->adjustSize();
    }
    // Every view shows entry 0.
    c_.views->setText();
    // The recording is opened, not played.
    openRecording();
    // The opening is over.
    openIndex_ = index;
    s.opening = false;
    if (c_.opened) c_.opened();

    if (!pageError.isEmpty()) showError(pageError);
    if (!recordingProblem_.empty()) showRecordingProblem(n, recordingProblem_);
    if (chosenMeanwhile != index && chosenMeanwhile >= 0) c_.suraSelector->setCurrentIndex(chosenMeanwhile);
}

void SuraOpener::reopenRecording() {
    RecitationState& s = *c_.state;
    if (openIndex_ < 0 || s.suraNumber.empty()) return;
    const int sura = std::stoi(s.suraNumber);
    const std::size_t count = s.verses.size();
    // The entries timed for the new folder: by its files, or by the data set for one recording.
    std::string problem;
    std::optional<std::vector<PosRecord>> timings = folderTimings(sura, &problem);
    if (!timings) {
        try {
            timings = readSuraTimings(c_.dataFolder.toStdString(), sura, static_cast<int>(count));
        } catch (const ContentError& error) {
            showError(QString::fromStdString(error.description()));
        }
    }
    if (timings && timings->size() == count) {
        for (std::size_t i = 0; i < count; ++i) {
            s.verses[i].startMs = (*timings)[i].start;
            s.verses[i].endMs = (*timings)[i].end;
        }
        s.positionTable = std::move(*timings);
    }
    s.mp3Device = "\"" + recordingFile(c_.model->reciterPath(), s.suraNumber) + "\"";
    openRecording();
    if (!problem.empty()) showRecordingProblem(sura, problem);
}

void SuraOpener::openRecording() {
    const std::string& device = c_.state->mp3Device;
    sendAudio("close all");
    sendAudio("open " + device + " type MPEGVideo");
    sendAudio("set " + device + " time format milliseconds");
}

void SuraOpener::showRecordingProblem(int sura, const std::string& problem) {
    if (!c_.dialogs) return;
    const std::string_view name = suraName(sura);
    c_.dialogs->message(c_.dialogParent, QMessageBox::Warning, QStringLiteral("Sarovend"),
                        QStringLiteral("Sura %1 (%2) cannot be recited from %3: %4.")
                            .arg(sura)
                            .arg(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())),
                                 c_.model->reciterFolder(), QString::fromStdString(problem)));
}

void SuraOpener::showError(const QString& description) {
    if (c_.dialogs)
        c_.dialogs->message(c_.dialogParent, QMessageBox::Critical, QStringLiteral("Sarovend"), description);
}

void SuraOpener::sendAudio(const std::string& command) {
    if (c_.audio) c_.audio->sendCommand(command);
}

}  // namespace sarovend
