#pragma once
// The real program as the end-to-end tests start it on the headless desktop: settings in a
// folder of the test's own, the demo data, and its sound into the test's null sink.

#include "core/SettingsStore.h"
#include "core/SettingsTable.h"
#include "support/Desktop.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

#include <functional>

namespace sarovend::desktop {

// The program as built, the small demo data set (tst_mkdata makes it) and where screenshots go.
inline const QString kProgram = QStringLiteral(SAROVEND_BINARY_DIR "/src/app/sarovend");
inline const QString kDemo = QStringLiteral(SAROVEND_BINARY_DIR "/demo-small");
inline const QString kShots = QStringLiteral(SAROVEND_BINARY_DIR "/screenshots");

// What every end-to-end test of the program needs before it starts: the headless desktop of
// scripts/with-desktop.sh (skipped without it), the program as built, and the small demo data set,
// of which `demoFile` is one file the test uses.
#define SAROVEND_NEED_PLAYER_RUN(demoFile)                                                                          \
    do {                                                                                                            \
        if (qEnvironmentVariableIsEmpty("DISPLAY")) QSKIP("needs the headless desktop of scripts/with-desktop.sh"); \
        QVERIFY(QFile::exists(sarovend::desktop::kProgram));                                                        \
        QVERIFY2(QFile::exists(demoFile), "needs the small demo data set (tst_mkdata makes it)");                   \
    } while (false)

// Settings for a recital heard once: no About dialog at start, full volume (the recording's own
// level), one hearing, then the recitation stops. more: further settings, or changes to these.
inline bool writeHeardOnceSettings(const QString& configFolder, const std::function<void(SettingsStore&)>& more = {}) {
    SettingsStore store(configFolder);
    store.writeText(kAppSV, "About", "Show3", "0");
    store.writeText(kAppSV, "Vol", "Pos", "1000");
    store.writeText(kAppSV, "RangeModeSetup", "NoofTimes", "1");
    store.writeText(kAppSV, "RangeModeSetup", "NextRange", "0");
    store.writeText(kAppSV, "RangeModeSetup", "NextSura", "0");
    store.writeText(kAppSV, "RangeModeSetup", "StopRecitation", "1");
    if (more) more(store);
    return store.sync();
}

// The program's environment: on the desktop (not offscreen), its settings in configFolder, the
// data folder given, sound to the sound server's sink given.
inline QProcessEnvironment playerEnvironment(const QString& configFolder, const QString& dataFolder,
                                             const QString& sink) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    env.insert("XDG_CONFIG_HOME", configFolder);
    env.insert("SAROVEND_DATA_DIR", dataFolder);
    env.insert("SAROVEND_AUDIO_SINK", "pulse");
    env.insert("PULSE_SINK", sink);
    return env;
}

// Starts the program on the small demo set as a screen reader user has it (its accessibility tree
// on), with the heard-once settings in configFolder and its sound into sink, and waits for its
// main window: the window's id, or "" with the reason in `why`.
inline QString startAccessiblePlayer(QProcess& program, const QString& configFolder, const QString& sink,
                                     QString& why) {
    if (!writeHeardOnceSettings(configFolder)) {
        why = QStringLiteral("cannot write the settings in ") + configFolder;
        return {};
    }
    QProcessEnvironment env = playerEnvironment(configFolder, kDemo + "/data", sink);
    env.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    program.setProcessEnvironment(env);
    program.start(kProgram, {});
    const QString window = program.waitForStarted() ? findWindow("^Sarovend$") : QString();
    if (window.isEmpty()) why = noWindowReport(program);
    return window;
}

}  // namespace sarovend::desktop
