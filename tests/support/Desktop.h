#pragma once
// Driving the real program on the headless desktop: xdotool and the windows it finds.

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRect>
#include <QtTest>

namespace sarovend::desktop {

// Runs a command; its output, trimmed ("" when it did not finish in time).
inline QString run(const QString& program, const QStringList& arguments, int timeoutMs = 10000) {
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

inline QString xdotool(const QStringList& arguments, int timeoutMs = 10000) {
    return run(QStringLiteral("xdotool"), arguments, timeoutMs);
}

// The first visible window whose name matches, or "" after the timeout (generous: a program
// started on a loaded machine may take seconds to show its first window).
inline QString findWindow(const QString& namePattern, int timeoutMs = 30000) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        const QString ids = xdotool({"search", "--onlyvisible", "--name", namePattern});
        if (!ids.isEmpty()) return ids.split('\n').first();
        QTest::qWait(50);
    }
    return {};
}

// Waits until no visible window's name matches; false when one still does after the timeout.
inline bool waitUntilGone(const QString& namePattern, int timeoutMs = 10000) {
    QElapsedTimer timer;
    timer.start();
    while (!xdotool({"search", "--onlyvisible", "--name", namePattern}).isEmpty()) {
        if (timer.elapsed() > timeoutMs) return false;
        QTest::qWait(50);
    }
    return true;
}

// Presses a key in a window until the window has gone (a dialog just shown may not take keys yet);
// false when it is still there after the timeout. The key goes through the server's test
// extension to the window while it has the focus, press and release alike: with "--window",
// xdotool sends the release of a key whose press closed the dialog as an event of its own, the
// server never sees the key go up, and its auto-repeat then closes every dialog that follows.
// The key is pressed again only when the window stays a while, so that a second press never
// lands on the dialog that comes next.
inline bool pressUntilClosed(const QString& window, const QString& key, int timeoutMs = 15000) {
    const auto shown = [&] { return xdotool({"search", "--onlyvisible", "--name", "."}).split('\n').contains(window); };
    QElapsedTimer timer;
    timer.start();
    while (shown()) {
        if (timer.elapsed() > timeoutMs) return false;
        xdotool({"windowfocus", "--sync", window});
        if (xdotool({"getwindowfocus"}) == window) xdotool({"key", key});
        QElapsedTimer pressed;
        pressed.start();
        while (pressed.elapsed() < 3000 && shown()) QTest::qWait(50);
    }
    return true;
}

// For a failure message when a started program shows no window: whether it still runs or how it
// ended, what it wrote on standard error, and the named windows the display holds ("+" visible).
inline QString noWindowReport(QProcess& program) {
    QStringList windows;
    const QStringList visible = xdotool({"search", "--onlyvisible", "--name", "."}).split('\n', Qt::SkipEmptyParts);
    for (const QString& id : xdotool({"search", "--name", "."}).split('\n', Qt::SkipEmptyParts))
        windows << xdotool({"getwindowname", id}) + (visible.contains(id) ? "+" : "");
    return QStringLiteral("no window; the program %1; it said: %2; the display's windows: %3")
        .arg(program.state() == QProcess::NotRunning ? QStringLiteral("ended with status %1").arg(program.exitCode())
                                                     : QStringLiteral("runs"),
             QString::fromLocal8Bit(program.readAllStandardError()).trimmed(), windows.join(QStringLiteral(", ")));
}

inline QRect geometryOf(const QString& window) {
    // "WINDOW=..", "X=..", "Y=..", "WIDTH=..", "HEIGHT=.." lines.
    QMap<QString, int> v;
    for (const QString& line : xdotool({"getwindowgeometry", "--shell", window}).split('\n')) {
        const auto parts = line.split('=');
        if (parts.size() == 2) v[parts[0]] = parts[1].toInt();
    }
    return {v.value("X"), v.value("Y"), v.value("WIDTH"), v.value("HEIGHT")};
}

inline void click(const QPoint& at) {
    xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
}

// A part of the screen as it shows it, saved as folder/name.png.
inline QImage screenshot(const QRect& area, const QString& folder, const QString& name) {
    QDir().mkpath(folder);
    const QString file = folder + "/" + name + ".png";
    run(QStringLiteral("import"),
        {"-window", "root", "-crop",
         QStringLiteral("%1x%2+%3+%4").arg(area.width()).arg(area.height()).arg(area.x()).arg(area.y()), "+repage",
         file});
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

// The 548 x 448 window at origin.
inline QImage screenshot(const QPoint& origin, const QString& folder, const QString& name) {
    return screenshot(QRect(origin, QSize(548, 448)), folder, name);
}

}  // namespace sarovend::desktop
