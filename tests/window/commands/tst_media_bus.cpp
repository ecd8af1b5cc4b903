// The player on a private session bus (dbus-run-session) as a desktop media player sees it: a
// client on its own connection reads the properties, calls the methods and hears the
// PropertiesChanged signals of the real window on the small demo data set.

#include "window/commands/MediaPlayerBus.h"
#include "window/commands/TransportPanel.h"
#include "window/commands/PanelLayout.h"
#include "window/commands/PopupMenus.h"
#include "support/RecitalFixture.h"
#include "core/ReciterList.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QtTest>

using namespace sarovend;

namespace {

const QString kRoot = QStringLiteral("org.mpris.MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
constexpr int kSlowMs = 15000;  // how long a signal may take on a loaded machine

// A media controller on a connection of its own. Its calls wait with the window's events
// running, since the player answers from this same thread.
class Client : public QObject {
    Q_OBJECT
public:
    explicit Client(const QString& service = QString::fromLatin1(MediaPlayerBus::kServiceName))
        : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("client"))),
          service_(service) {
        bus_.connect(service_, QString::fromLatin1(MediaPlayerBus::kObjectPath), kProperties,
                     QStringLiteral("PropertiesChanged"), this,
                     SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    }
    ~Client() override {
        bus_.disconnect(service_, QString::fromLatin1(MediaPlayerBus::kObjectPath), kProperties,
                        QStringLiteral("PropertiesChanged"), this,
                        SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    }

    QDBusMessage call(const QString& interface, const QString& method, const QVariantList& arguments = {}) {
        QDBusMessage m = QDBusMessage::createMethodCall(service_, QString::fromLatin1(MediaPlayerBus::kObjectPath),
                                                        interface, method);
        m.setArguments(arguments);
        return bus_.call(m, QDBus::BlockWithGui);
    }
    void player(const QString& method) {
        const QDBusMessage reply = call(kPlayer, method);
        QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(method + ": " + reply.errorMessage()));
    }
    QVariant get(const QString& interface, const QString& name) {
        const QDBusMessage reply = call(kProperties, QStringLiteral("Get"), {interface, name});
        if (reply.type() != QDBusMessage::ReplyMessage) return QStringLiteral("error: ") + reply.errorMessage();
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }
    QVariant get(const QString& name) { return get(kPlayer, name); }
    QString status() { return get(QStringLiteral("PlaybackStatus")).toString(); }
    QVariantMap metadata() { return qdbus_cast<QVariantMap>(get(QStringLiteral("Metadata"))); }
    bool set(const QString& name, const QVariant& value) {
        return call(kProperties, QStringLiteral("Set"), {kPlayer, name, QVariant::fromValue(QDBusVariant(value))})
                   .type() == QDBusMessage::ReplyMessage;
    }

    // The last value announced for a property of the player ("" when none was).
    QVariant announced(const QString& name) const { return announced_.value(name); }
    QString announcedTitle() const {
        return qdbus_cast<QVariantMap>(announced_.value(QStringLiteral("Metadata"))).value("xesam:title").toString();
    }

private slots:
    void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList&) {
        if (interface != kPlayer) return;
        for (auto it = changed.begin(); it != changed.end(); ++it) announced_.insert(it.key(), it.value());
    }

private:
    QDBusConnection bus_;
    QString service_;
    QVariantMap announced_;
};

// The window of the demo set on the session bus.
struct OnBus {
    OnBus()
        : bus(*r.window, r.player(), r.parts->commands(), &r.audio, QDBusConnection::sessionBus(), &r.parts->speed()) {}
    Recital r;
    MediaPlayerBus bus;
};

void verseMode(Recital& r, bool on) {
    r.model().setMode(on ? RecitationModel::Mode::ReciteVerse : RecitationModel::Mode::ReciteRange);
}

}  // namespace

class TestMediaBus : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (qEnvironmentVariableIsEmpty("SAROVEND_PRIVATE_BUS"))
            QSKIP("needs a private session bus: the test runs under dbus-run-session");
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "the private session bus does not answer");
        QVERIFY2(QFile::exists(kDemo + "/data/p.dat"), "needs the small demo data set (tst_mkdata makes it)");
    }

    // What never changes, read through the bus from the registered name.
    void fixedProperties() {
        const struct {
            const QString& interface;
            const char* name;
            QVariant value;
        } properties[] = {
            {kRoot, "Identity", QStringLiteral("Sarovend")},
            {kRoot, "DesktopEntry", QStringLiteral("org.sarovend.Sarovend")},
            {kRoot, "CanQuit", true},
            {kRoot, "CanRaise", true},
            {kRoot, "HasTrackList", false},
            {kRoot, "SupportedUriSchemes", QStringList()},
            {kRoot, "SupportedMimeTypes", QStringList()},
            {kPlayer, "CanPlay", true},
            {kPlayer, "CanPause", true},
            {kPlayer, "CanGoNext", true},
            {kPlayer, "CanGoPrevious", true},
            {kPlayer, "CanControl", true},
            {kPlayer, "CanSeek", false},
            {kPlayer, "Rate", 1.0},
        };
        OnBus p;
        QCOMPARE(p.bus.serviceName(), QString::fromLatin1(MediaPlayerBus::kServiceName));
        Client client;
        for (const auto& property : properties) {
            const QVariant value = client.get(property.interface, property.name);
            QVERIFY2(value == property.value,
                     qPrintable(QStringLiteral("%1: %2").arg(property.name, value.toString())));
        }
    }

    // Rate is the recitation speed: set through the bus it is the menu's choice (kept in the
    // settings, clamped to 50..200 %; 0 pauses), and a choice from the menu is announced.
    void rateIsTheSpeed() {
        OnBus p;
        Client client;
        QCOMPARE(client.get(QStringLiteral("MinimumRate")).toDouble(), 0.5);
        QCOMPARE(client.get(QStringLiteral("MaximumRate")).toDouble(), 2.0);
        QVERIFY(client.set(QStringLiteral("Rate"), 0.75));
        QCOMPARE(p.r.player().speed(), 75);
        QCOMPARE(SettingsStore(p.r.config.path()).readText(kAppSV, "Speed", "Percent", {}), QStringLiteral("75"));
        QTRY_COMPARE_WITH_TIMEOUT(client.announced(QStringLiteral("Rate")).toDouble(), 0.75, kSlowMs);
        QVERIFY(client.set(QStringLiteral("Rate"), 3.0));
        QCOMPARE(client.get(QStringLiteral("Rate")).toDouble(), 2.0);
        p.r.menus.next = {{"recitationSpeed", 50}};
        p.r.parts->menus().mainMenu(false);
        QTRY_COMPARE_WITH_TIMEOUT(client.announced(QStringLiteral("Rate")).toDouble(), 0.5, kSlowMs);

        p.r.open(1);
        p.r.player().play();
        QVERIFY(client.set(QStringLiteral("Rate"), 0.0));
        QCOMPARE(client.status(), QStringLiteral("Paused"));
        QCOMPARE(p.r.player().speed(), 50);
    }

    // The status through Play, Pause, PlayPause and Stop in Recite Range, as read and as
    // announced; each command reaches the recording as the window's buttons send it.
    void statusFollowsTheCommands() {
        OnBus p;
        Client client;
        QCOMPARE(client.status(), QStringLiteral("Stopped"));
        client.player("Play");  // no sura open: nothing happens
        QCOMPARE(client.status(), QStringLiteral("Stopped"));
        QVERIFY(p.r.audio.plays().isEmpty());

        p.r.open(1);
        p.r.range(0, 6);
        const struct {
            const char* method;
            const char* status;
            const char* sent;  // the verbs the recording was sent
        } steps[] = {
            {"Pause", "Stopped", ""},  // nothing recites: no pause
            {"Play", "Playing", "set play setaudio"},
            {"Pause", "Paused", "pause"},
            {"Pause", "Paused", ""},  // a second Pause does not resume
            {"Play", "Playing", "resume"},
            {"PlayPause", "Paused", "pause"},
            {"PlayPause", "Playing", "resume"},
            {"Stop", "Stopped", "stop"},
            {"PlayPause", "Playing", "set play setaudio"},
        };
        for (const auto& step : steps) {
            const QString what = QStringLiteral("after %1").arg(step.method);
            const qsizetype before = p.r.audio.commands.size();
            const QString statusBefore = client.status();
            client.player(step.method);
            QStringList verbs;
            for (const QString& c : p.r.audio.commands.mid(before)) verbs << c.section(' ', 0, 0);
            QCOMPARE(verbs.join(' '), QString::fromLatin1(step.sent));
            QVERIFY2(client.status() == step.status, qPrintable(what + ": " + client.status()));
            if (statusBefore != QLatin1String(step.status))
                QTRY_VERIFY2_WITH_TIMEOUT(client.announced("PlaybackStatus").toString() == step.status,
                                          qPrintable(what), kSlowMs);
        }
        QCOMPARE(p.r.audio.plays(), QStringList({p.r.span(0, 6), p.r.span(0, 6)}));
    }

    // In Recite Verse one verse plays without tracking: the recording tells when it has ended,
    // and the timer announces it.
    void verseEndsOnItsOwn() {
        OnBus p;
        Client client;
        p.r.open(9);
        verseMode(p.r, true);
        client.player("Play");
        QCOMPARE(client.status(), QStringLiteral("Playing"));
        QVERIFY(!p.r.player().trackingOn());
        p.r.clock.advance(p.r.endOf(0) + 1);
        QCOMPARE(client.status(), QStringLiteral("Stopped"));
        QTRY_COMPARE_WITH_TIMEOUT(client.announced("PlaybackStatus").toString(), QStringLiteral("Stopped"), kSlowMs);
    }

    // A sura whose recording is missing recites nothing; the looks at its status do not fill the
    // log between the tracking's own failing questions.
    void missingRecording() {
        static QStringList statusLines;
        statusLines.clear();
        static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (text.contains(" status ")) statusLines << text;
            previous(type, context, text);
        });
        {
            OnBus p;
            Client client;
            QTemporaryDir empty;
            p.r.model().setReciterFolder(empty.path() + "/");
            p.r.open(1);
            client.player("Play");
            for (int look = 0; look < 4; ++look) {
                QTest::qWait(750);  // the tracking asks meanwhile
                QCOMPARE(client.status(), QStringLiteral("Playing"));
            }
        }
        qInstallMessageHandler(previous);
        QVERIFY2(statusLines.size() <= 2, qPrintable(statusLines.join('\n')));
    }

    // Next and Previous: the verse keys in Recite Verse (wrapping inside the range), the range
    // keys in Recite Range; the new verse is the track.
    void nextAndPrevious_data() {
        QTest::addColumn<bool>("verse");
        QTest::addColumn<int>("sura");
        QTest::addColumn<int>("begin");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("played");  // entries F-T
        QTest::addColumn<int>("newBegin");
        QTest::addRow("verse: next") << true << 9 << 0 << 2 << "Next"
                                     << "9:2 AT-TAWBA"
                                     << "1-1" << 0;
        QTest::addRow("verse: previous wraps to the range end") << true << 9 << 0 << 2 << "Previous"
                                                                << "9:3 AT-TAWBA"
                                                                << "2-2" << 0;
        QTest::addRow("range: next range") << false << 2 << 0 << 2 << "Next"
                                           << "2:3 AL-BAQARA"
                                           << "3-5" << 3;
        QTest::addRow("range: previous range") << false << 2 << 3 << 5 << "Previous"
                                               << "2:0 AL-BAQARA"
                                               << "0-2" << 0;
    }
    void nextAndPrevious() {
        QFETCH(bool, verse);
        QFETCH(int, sura);
        QFETCH(int, begin);
        QFETCH(int, end);
        QFETCH(QString, method);
        QFETCH(QString, title);
        QFETCH(QString, played);
        QFETCH(int, newBegin);
        OnBus p;
        Client client;
        p.r.open(sura);
        p.r.range(begin, end);
        p.r.model().setCurrentEntry(begin);
        verseMode(p.r, verse);
        client.player(method);
        QCOMPARE(client.metadata().value("xesam:title").toString(), title);
        QTRY_COMPARE_WITH_TIMEOUT(client.announcedTitle(), title, kSlowMs);
        QCOMPARE(p.r.audio.plays().last(), p.r.span(played.section('-', 0, 0).toInt(), played.section('-', 1).toInt()));
        QCOMPARE(p.r.slider(0)->curPosition(), newBegin);
    }

    void titles_data() {
        QTest::addColumn<int>("sura");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("title");
        QTest::addRow("2:255") << 2 << 255 << "2:255 AL-BAQARA";
        QTest::addRow("a name ending in a blank") << 82 << 5 << "82:5 AL-INFITAR";
        QTest::addRow("three digits") << 114 << 6 << "114:6 AN-NAS";
        QTest::addRow("sura 9 has no opening line") << 9 << 0 << "9:1 AT-TAWBA";
        QTest::addRow("sura 1 counts its opening line as verse 1") << 1 << 0 << "1:1 AL-FATIHA";
    }
    void titles() {
        QFETCH(int, sura);
        QFETCH(int, entry);
        QFETCH(QString, title);
        QCOMPARE(verseTitle(sura, verseOfEntry(sura, entry)), title);
    }

    // The track is the verse shown: none before a sura opens; the verse's id, title and length
    // after; the place in the verse as the recording plays it; a verse moved by hand is announced.
    void trackOfTheVerse() {
        OnBus p;
        Client client;
        QVariantMap m = client.metadata();
        QCOMPARE(m.value("mpris:trackid").value<QDBusObjectPath>().path(),
                 QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"));
        QVERIFY(!m.contains("xesam:title"));
        QCOMPARE(client.get("Position").toLongLong(), 0);

        p.r.open(9);
        m = client.metadata();
        const VerseEntry first = p.r.state().verses[0];
        QCOMPARE(m.value("xesam:title").toString(), QStringLiteral("9:1 AT-TAWBA"));
        // The artist is the reciter of the recordings folder in use.
        const QString reciter = reciterName(p.r.model().reciterFolder());
        QVERIFY(!reciter.isEmpty());
        QCOMPARE(m.value("xesam:artist").toStringList(), QStringList{reciter});
        QCOMPARE(m.value("mpris:length").toLongLong(), qlonglong(first.endMs - first.startMs) * 1000);
        const QString firstId = m.value("mpris:trackid").value<QDBusObjectPath>().path();
        QVERIFY(firstId.startsWith("/org/sarovend/"));

        client.player("Play");
        p.r.clock.advance(400);
        QCOMPARE(client.get("Position").toLongLong(), 400 * 1000);

        p.r.slider(2)->moveTo(4);  // as a drag of Current Verse ends
        QTRY_COMPARE_WITH_TIMEOUT(client.announcedTitle(), QStringLiteral("9:5 AT-TAWBA"), kSlowMs);
        QVERIFY(client.metadata().value("mpris:trackid").value<QDBusObjectPath>().path() != firstId);
    }

    // Volume is the volume slider over 1000: set from the bus it moves the slider and reaches
    // the recording at once; the keypad's change is announced.
    void volume_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("position");
        QTest::addRow("a quarter") << 0.25 << 250;
        QTest::addRow("above 1") << 1.7 << 1000;
        QTest::addRow("below 0") << -0.5 << 0;
    }
    void volume() {
        QFETCH(double, value);
        QFETCH(int, position);
        OnBus p;
        Client client;
        p.r.open(1);
        p.r.model().setVolume(600);
        QTRY_COMPARE_WITH_TIMEOUT(client.announced("Volume").toDouble(), 0.6, kSlowMs);
        QCOMPARE(client.get("Volume").toDouble(), 0.6);
        QVERIFY(client.set("Volume", value));
        QCOMPARE(p.r.window->volumeSlider->curPosition(), position);
        QCOMPARE(p.r.audio.commands.last(), QStringLiteral("setaudio %1 volume to %2")
                                                .arg(QString::fromStdString(p.r.state().mp3Device))
                                                .arg(position));
        QTRY_COMPARE_WITH_TIMEOUT(client.announced("Volume").toDouble(), position / 1000.0, kSlowMs);
    }

    // Raise brings the window back from its task-bar entry; Quit shuts down.
    void raiseAndQuit() {
        OnBus p;
        Client client;
        p.r.parts->panels().minimise();
        QVERIFY(p.r.window->isMinimized());
        QCOMPARE(client.call(kRoot, "Raise").type(), QDBusMessage::ReplyMessage);
        QVERIFY(p.r.window->isVisible());
        QVERIFY(!p.r.window->isMinimized());
        QCOMPARE(client.call(kRoot, "Quit").type(), QDBusMessage::ReplyMessage);
        QTRY_VERIFY_WITH_TIMEOUT(p.r.window->isUnloaded(), kSlowMs);
    }

    // A second player on the same bus is told apart by its process id; without a bus the player
    // stays off it with one line in the log.
    void registration() {
        OnBus first;
        Recital second;
        const QDBusConnection other =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("second"));
        MediaPlayerBus bus(*second.window, second.player(), second.parts->commands(), &second.audio, other);
        QCOMPARE(bus.serviceName(),
                 QStringLiteral("org.mpris.MediaPlayer2.sarovend.instance%1").arg(QCoreApplication::applicationPid()));
        QCOMPARE(Client(bus.serviceName()).get(kRoot, "Identity").toString(), QStringLiteral("Sarovend"));

        const QDBusConnection none = QDBusConnection::connectToBus(
            QStringLiteral("unix:path=/nonexistent/sarovend-bus"), QStringLiteral("none"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^No session bus"));
        QTest::failOnWarning(QRegularExpression(".*"));
        MediaPlayerBus off(*second.window, second.player(), second.parts->commands(), &second.audio, none);
        QVERIFY(!off.registered());
        off.refresh();
    }
};

QTEST_MAIN(TestMediaBus)
#include "tst_media_bus.moc"
