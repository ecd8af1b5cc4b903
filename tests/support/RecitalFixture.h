#pragma once
// The real window and its collaborators on the small demo data set (<build>/demo-small, made by
// tst_mkdata), offscreen: the audio service plays on the silent sink by a hand-moved clock, so
// the position a tick reads is exact; dialogs and menus answer at once. Ticks are run by hand; a
// tick that leaves the player in the pause between repetitions is followed through it at once:
// the clock is moved past the pause and events run until the step after it has run.

#include "assembly/ProgramParts.h"
#include "window/MainWindow.h"
#include "engine/AudioService.h"
#include "engine/NullSink.h"
#include "engine/RangePlayer.h"
#include "window/commands/MenuPicker.h"
#include "platform/Shell.h"
#include "support/CommandLog.h"
#include "support/ManualClock.h"

#include "content/Archive.h"
#include "fakes/FakeDialogs.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <fstream>

namespace sarovend {

// Menus answered with queued commands (none, dismissed, when none is queued); every menu shown
// is kept.
class FakeMenus final : public MenuPicker {
public:
    MenuCommand pick(QWidget*, const std::vector<MenuItem>& items) override {
        shown.push_back(items);
        if (next.empty()) return {};
        MenuCommand chosen = next.front();
        next.pop_front();
        return chosen;
    }
    std::deque<MenuCommand> next;
    std::vector<std::vector<MenuItem>> shown;
};

// The folders handed to the file browser and the files handed to the desktop.
class FolderShell final : public Shell {
public:
    void openFolder(const QString& folder) override { opened << folder; }
    void openFile(const QString& file) override { openedFiles << file; }
    QStringList opened;
    QStringList openedFiles;
};

// A copy of the demo data set in folder whose Yusuf Ali archive holds only suras 1, 2, 78 and
// 114: sura 9 cannot be opened. False when the copy failed.
inline bool copyDemoDataWithoutSura9(const QString& folder) {
    for (const QString& file : QDir(kDemo + "/data").entryList(QDir::Files))
        if (file != "y.dat" && !QFile::copy(kDemo + "/data/" + file, folder + "/" + file)) return false;
    std::vector<PackInput> members;
    for (const char* member : {"001.txt", "002.txt", "078.txt", "114.txt"})
        members.push_back({member, readStoredMember((kDemo + "/data/y.dat").toStdString(), member)});
    const ByteVector archive = buildArchive(members);
    std::ofstream out((folder + "/y.dat").toStdString(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
    return bool(out.flush());
}

struct Recital {
    // configFolder: the settings of an earlier run; empty: a fresh folder. dataFolder: the data
    // folder; empty: the demo set's.
    explicit Recital(const QString& configFolder = {}, const QString& dataFolder = {})
        : service(std::make_unique<NullSink>(clock), clock), audio(service),
          store(configFolder.isEmpty() ? config.path() : configFolder) {
        store.writeText(kAppSV, QStringLiteral("About"), QStringLiteral("Show3"), QStringLiteral("0"));
        MainWindowServices s;
        s.store = &store;
        s.dialogs = &dialogs;
        s.audio = &audio;
        const QString data = dataFolder.isEmpty() ? kDemo + "/data" : dataFolder;
        s.dataFolder = data;
        s.applicationFolder = kDemo;
        s.endProgram = [] {};
        window = std::make_unique<MainWindow>(std::move(s));
        ProgramServices ps{.dataFolder = data, .audio = &audio, .dialogs = &dialogs, .clock = &clock};
        ps.menuPicker = &menus;
        ps.shell = &shell;
        parts = std::make_unique<ProgramParts>(*window, ps);
        window->startUp();
    }
    RangePlayer& player() { return parts->player(); }
    RecitationState& state() { return window->state(); }
    PictureSlider* slider(int i) { return window->rangeSliders[static_cast<std::size_t>(i)]; }
    void open(int sura) { window->suraSelector->setCurrentIndex(sura - 1); }
    RecitationModel& model() { return window->model(); }
    void range(int begin, int end) {
        model().setRangeBegin(begin);
        model().setRangeEnd(end);
    }
    int current() { return model().currentEntry(); }
    long position() { return std::stol(service.send("status " + state().mp3Device + " position")); }
    std::int32_t endOf(int entry) { return state().verses[static_cast<std::size_t>(entry)].endMs; }
    QString span(int from, int to) {
        return QString::number(state().verses[static_cast<std::size_t>(from)].startMs) + "-" +
               QString::number(endOf(to));
    }
    // The clock moved until the recording reaches ms (it must be playing), then one tick, and
    // the pause between repetitions it may have led to.
    void tickAt(long ms) {
        const long now = position();
        if (ms > now) clock.advance(ms - now);
        player().tick();
        throughThePause();
    }
    // In the pause between repetitions: the pause is noted in waits, duringWait runs, the clock
    // moves just past the pause and events run until the step after it has run or was dropped
    // (a step held by the pause toggle waits for the resume, 10 s at most).
    void throughThePause() {
        if (!player().waitingBetweenRepetitions()) return;
        const std::int32_t sec = state().pauseSeconds;
        waits << sec;
        if (duringWait) std::exchange(duringWait, {})();
        clock.advance(std::int64_t(sec) * 1000 + 1);
        (void)QTest::qWaitFor([this] { return !player().waitingBetweenRepetitions(); }, 10000);
    }
    // Ticks at the end of every entry of the range being played, until it ends.
    void playThrough(int end) {
        while (current() < end) tickAt(endOf(current()));
        tickAt(endOf(end));
    }

    ManualClock clock;
    AudioService service;
    ServiceChannel audio;
    QTemporaryDir config;
    SettingsStore store;
    FakeDialogs dialogs;
    FakeMenus menus;
    FolderShell shell;
    QList<int> waits;
    std::function<void()> duringWait;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<ProgramParts> parts;
};

}  // namespace sarovend
