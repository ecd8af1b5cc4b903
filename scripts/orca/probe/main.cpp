// orca-probe: a tiny Qt 6 Widgets window whose "Play" button keeps the keyboard focus while a
// timer, every --interval ms, announces "Sura 112, verse N" through one accessibility mechanism
// chosen on the command line. Run it under run-orca.sh and read which ones Orca speaks.
//
//   orca-probe MODE [--count N] [--interval MS] [--start-delay MS]
//
// Each announcement is logged on stdout as "HH:MM:SS.ffffff PROBE <mode> '<text>'" (the clock
// format of Orca's debug log) so the delay to Orca's "SPEECH OUTPUT" line can be measured.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QMainWindow>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <cstdio>

namespace {

// A label whose accessible role is chosen by the program (Qt 6.4 offers no other way to give
// a plain widget the Notification, AlertMessage or StatusBar role).
class RoleLabel : public QLabel {
    Q_OBJECT
public:
    RoleLabel(QAccessible::Role role, const QString& text, QWidget* parent = nullptr)
        : QLabel(text, parent), role_(role) {}
    QAccessible::Role role() const { return role_; }

private:
    QAccessible::Role role_;
};

// Its accessible: name = the label text; exposes a text interface so text-changed events can
// be sent from it.
class RoleLabelAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit RoleLabelAccessible(RoleLabel* w) : QAccessibleWidget(w, w->role()) {}
    RoleLabel* label() const { return static_cast<RoleLabel*>(widget()); }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return label()->text();
        return QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    // QAccessibleTextInterface, read-only.
    void selection(int, int* s, int* e) const override { *s = *e = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int s, int e) const override {
        const QString t = label()->text();
        if (e < 0 || e > t.size()) e = t.size();
        return t.mid(s, e - s);
    }
    int characterCount() const override { return label()->text().size(); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* s, int* e) const override {
        *s = offset;
        *e = offset;
        return {};
    }
};

// The recommended mechanism, as the report's sketch has it (mode "announcer"): a hidden widget
// inside the status bar, role Notification, no name, the text in a child QLabel.
class VerseAnnouncer : public QWidget {
    Q_OBJECT
public:
    explicit VerseAnnouncer(QWidget* parent = nullptr) : QWidget(parent), text_(new QLabel(this)) { hide(); }
    void announce(const QString& text) {
        text_->setText(text);
        QAccessibleEvent ev(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&ev);
    }

private:
    QLabel* text_;
};

QAccessibleInterface* factory(const QString&, QObject* o) {
    if (auto* w = qobject_cast<RoleLabel*>(o)) return new RoleLabelAccessible(w);
    if (auto* w = qobject_cast<VerseAnnouncer*>(o)) return new QAccessibleWidget(w, QAccessible::Notification);
    return nullptr;
}

void stamp(const QString& mode, const QString& text) {
    std::printf("%s PROBE %s '%s'\n", qPrintable(QTime::currentTime().toString("HH:mm:ss.zzz000")), qPrintable(mode),
                qPrintable(text));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QAccessible::installFactory(factory);
    const QStringList args = app.arguments();
    const QString mode = args.value(1, "notification-event");
    auto opt = [&](const char* name, int def) {
        const int i = args.indexOf(name);
        return i > 0 ? args.value(i + 1).toInt() : def;
    };
    const int count = opt("--count", 4), interval = opt("--interval", 2000);
    const int startDelay = opt("--start-delay", 4000);

    QMainWindow win;
    win.setWindowTitle("Probe");
    auto* central = new QWidget;
    auto* v = new QVBoxLayout(central);
    auto* row = new QHBoxLayout;
    auto* play = new QPushButton("Play");
    auto* stop = new QPushButton("Stop");
    row->addWidget(play);
    row->addWidget(stop);
    v->addLayout(row);
    // The on-screen "current verse" line, with the role the mode asks for.
    QAccessible::Role role = QAccessible::StaticText;
    if (mode.startsWith("notification"))
        role = QAccessible::Notification;
    else if (mode.startsWith("alert"))
        role = QAccessible::AlertMessage;
    else if (mode.startsWith("statusbar-role"))
        role = QAccessible::StatusBar;
    auto* verse = new RoleLabel(role, "Sura 112, verse 1");
    v->addWidget(verse);
    // notification-hidden: an announcer that is never shown (no pixel on screen).
    auto* hiddenAnnouncer = new RoleLabel(QAccessible::Notification, "", central);
    hiddenAnnouncer->hide();
    // notification-statusbar: a hidden, nameless Notification inside the status bar holding the
    // text in a child label (so Orca also files the text in its notification history).
    auto* sbAnnouncer = new RoleLabel(QAccessible::Notification, "");
    auto* sbText = new QLabel(sbAnnouncer);
    win.statusBar()->addWidget(sbAnnouncer);
    sbAnnouncer->hide();
    auto* announcer = new VerseAnnouncer;
    win.statusBar()->addWidget(announcer);
    announcer->hide();
    // A status bar of its own in the window (not the main window's), hidden or of no size.
    auto* ownBar = new QStatusBar(central);
    auto* ownAnnouncer = new VerseAnnouncer;
    ownBar->addWidget(ownAnnouncer);
    ownAnnouncer->hide();
    if (mode == "announcer-hiddenbar") ownBar->hide();
    if (mode == "announcer-zerobar") ownBar->setGeometry(0, 0, 0, 0);
    // alert-window / notification-window: a small top-level window shown without activation.
    RoleLabel* toast = nullptr;
    if (mode == "alert-window" || mode == "notification-window") {
        toast = new RoleLabel(mode == "alert-window" ? QAccessible::AlertMessage : QAccessible::Notification, "");
        toast->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
        toast->setAttribute(Qt::WA_ShowWithoutActivating);
    }
    auto* progress = new QProgressBar;
    progress->setRange(0, 100);
    v->addWidget(progress);
    win.setCentralWidget(central);
    auto* statusLabel = new QLabel("Ready");
    win.statusBar()->addWidget(statusLabel);
    win.resize(420, 200);
    win.show();
    win.activateWindow();
    play->setFocus();

    int n = 1;
    QTimer timer;
    timer.setInterval(interval);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (n > count) {
            app.quit();
            return;
        }
        ++n;
        const QString text = QStringLiteral("Sura 112, verse %1").arg(n);
        QWidget* focus = QApplication::focusWidget();
        stamp(mode, text);
        if (mode == "focus-name") {
            focus->setAccessibleName(text);  // sends NameChanged itself
        } else if (mode == "focus-desc") {
            focus->setAccessibleDescription(text);  // sends DescriptionChanged itself
        } else if (mode == "frame-title") {
            win.setWindowTitle(text + " - Probe");  // NameChanged on the frame
        } else if (mode == "frame-title-event") {
            win.setWindowTitle(text + " - Probe");
            QAccessibleEvent ev(&win, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&ev);
        } else if (mode == "notification-hidden") {
            hiddenAnnouncer->setText(text);  // never visible
            QAccessibleEvent ev(hiddenAnnouncer, QAccessible::ObjectShow);
            QAccessible::updateAccessibility(&ev);
        } else if (mode == "notification-statusbar") {
            sbText->setText(text);
            QAccessibleEvent ev(sbAnnouncer, QAccessible::ObjectShow);
            QAccessible::updateAccessibility(&ev);
        } else if (mode == "announcer") {
            announcer->announce(text);
        } else if (mode == "announcer-hiddenbar" || mode == "announcer-zerobar") {
            ownAnnouncer->announce(text);
        } else if (mode == "alert-window" || mode == "notification-window") {
            toast->hide();
            toast->setText(text);
            toast->move(win.geometry().bottomLeft());
            toast->show();
        } else if (mode == "notification-event" || mode == "alert-event" || mode == "statusbar-role-event") {
            verse->setText(text);  // stays visible; just re-announce it
            QAccessibleEvent ev(verse, QAccessible::ObjectShow);
            QAccessible::updateAccessibility(&ev);
        } else if (mode == "notification-show" || mode == "alert-show" || mode == "statusbar-role-show") {
            verse->hide();  // a real hide/show of the widget
            verse->setText(text);
            verse->show();
        } else if (mode == "statusbar-role-text" || mode == "label-text") {
            const QString old = verse->text();
            verse->setText(text);
            QAccessibleTextUpdateEvent ev(verse, 0, old, text);
            QAccessible::updateAccessibility(&ev);
        } else if (mode == "statusbar-message") {
            statusLabel->setText(text);  // QLabel in a QStatusBar
        } else if (mode == "tooltip") {
            QToolTip::showText(play->mapToGlobal(QPoint(5, 5)), text, play);
        } else if (mode == "progress") {
            progress->setValue(n * 10);
        } else if (mode == "fake-focus") {
            verse->setText(text);
            QAccessible::State st;
            st.focused = true;
            QAccessibleStateChangeEvent ev(verse, st);
            QAccessible::updateAccessibility(&ev);
        } else {
            std::fprintf(stderr, "orca-probe: unknown mode %s\n", qPrintable(mode));
            app.exit(2);
        }
        if (QApplication::focusWidget() != play)
            stamp("FOCUS-LOST",
                  QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    });
    QTimer::singleShot(startDelay, [&] { timer.start(); });
    return app.exec();
}

#include "main.moc"
