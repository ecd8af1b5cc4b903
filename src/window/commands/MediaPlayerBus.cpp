/*
 * Puts the main window's player on the session bus as an MPRIS2 media player. Two adaptors, one
 * per interface, forward each property read and method call to MediaPlayerBus. MediaPlayerBus
 * reads the window's recitation model and state, asks the audio channel for live status, and runs
 * transport actions by name through Commands. Changes go out as PropertiesChanged: model signals
 * schedule a coalesced refresh, bus commands refresh at once, and changes() compares the current
 * status, track, rate and volume with what was last sent. Nothing is announced or unregistered
 * unless the constructor got both the object and a service name.
 */
#include "window/commands/MediaPlayerBus.h"

#include "core/ReciterList.h"

#include "core/AudioChannel.h"
#include "core/RecitationModel.h"
#include "core/RecitationState.h"
#include "core/SuraCatalogue.h"
#include "window/MainWindow.h"
#include "window/commands/Commands.h"
#include "window/commands/Guarded.h"
#include "engine/RangePlayer.h"
#include "engine/RecitationSpeed.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QTimer>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace sarovend {

namespace {

// The path MPRIS reserves for "no current track"; it is the track id whenever no sura is open.
constexpr char kNoTrack[] = "/org/mpris/MediaPlayer2/TrackList/NoTrack";
// Volume positions run from 0 to this maximum, and the bus's 0.0 to 1.0 scale maps onto them.
constexpr int kVolumeSteps = RecitationModel::kMaximumVolume;
// How long an announcement waits for a sura being opened.
constexpr int kAfterOpeningMs = 20;

// org.mpris.MediaPlayer2: the program itself.
class RootAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ yes)
    Q_PROPERTY(bool CanRaise READ yes)
    Q_PROPERTY(bool HasTrackList READ no)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ none)
    Q_PROPERTY(QStringList SupportedMimeTypes READ none)
public:
    // The adaptor is parented to the bus object, so it lives and dies with it. Registering with
    // ExportAdaptors publishes its properties and slots.
    explicit RootAdaptor(MediaPlayerBus* bus) : QDBusAbstractAdaptor(bus), bus_(bus) {}
    bool yes() const { return true; }
    bool no() const { return false; }
    QString identity() const { return QStringLiteral("Sarovend"); }
    QString desktopEntry() const { return QStringLiteral("org.sarovend.Sarovend"); }  // the installed menu entry
    QStringList none() const { return {}; }

public slots:
    void Raise() { bus_->raise(); }
    void Quit() { bus_->quit(); }

private:
    MediaPlayerBus* bus_;
};

// org.mpris.MediaPlayer2.Player: the transport, the verse as the track, the volume.
class PlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(double Rate READ rate WRITE setRate)
    Q_PROPERTY(double MinimumRate READ minimumRate)
    Q_PROPERTY(double MaximumRate READ maximumRate)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(bool CanGoNext READ yes)
    Q_PROPERTY(bool CanGoPrevious READ yes)
    Q_PROPERTY(bool CanPlay READ yes)
    Q_PROPERTY(bool CanPause READ yes)
    Q_PROPERTY(bool CanSeek READ no)
    Q_PROPERTY(bool CanControl READ yes)
public:
    explicit PlayerAdaptor(MediaPlayerBus* bus) : QDBusAbstractAdaptor(bus), bus_(bus) {}
    QString playbackStatus() const { return bus_->playbackStatus(); }
    double rate() const { return bus_->rate(); }
    void setRate(double value) { bus_->setRate(value); }
    // These limits match the clamp in setRate. With a speed control they are 0.5 and 2.0; without
    // one both are 1.0, so clients see a fixed rate.
    double minimumRate() const { return bus_->canChangeRate() ? 0.5 : 1.0; }
    double maximumRate() const { return bus_->canChangeRate() ? 2.0 : 1.0; }
    QVariantMap metadata() const { return bus_->metadata(); }
    double volume() const { return bus_->volume(); }
    void setVolume(double value) { bus_->setVolume(value); }
    qlonglong position() const { return bus_->positionUs(); }
    bool yes() const { return true; }
    bool no() const { return false; }

public slots:
    void Next() { bus_->next(); }
    void Previous() { bus_->previous(); }
    void Pause() { bus_->pause(); }
    void PlayPause() { bus_->playPause(); }
    void Stop() { bus_->stop(); }
    void Play() { bus_->play(); }
    // No seeking (CanSeek is false) and no URIs to open: these do nothing.
    void Seek(qlonglong) {}
    void SetPosition(const QDBusObjectPath&, qlonglong) {}
    void OpenUri(const QString&) {}

signals:
    void Seeked(qlonglong position);

private:
    MediaPlayerBus* bus_;
};

}  // namespace

// The name arrives as a string_view and is converted with its explicit length, so it need not end
// in a null. Sura 2, verse 255 gives "2:255 " followed by that name.
QString verseTitle(int sura, std::int32_t verse) {
    const std::string_view listed = suraName(sura);
    const QString name = QString::fromUtf8(listed.data(), static_cast<qsizetype>(listed.size()));
    return QStringLiteral("%1:%2 %3").arg(sura).arg(verse).arg(name);
}

MediaPlayerBus::MediaPlayerBus(MainWindow& window, RangePlayer& player, Commands& commands, AudioChannel* audio,
                               QDBusConnection bus, RecitationSpeed* speed)
    : w_(window), player_(player), commands_(commands), audio_(audio), bus_(std::move(bus)), speed_(speed) {
    // Each failure returns before serviceName_ is set. registered() then stays false, and refresh,
    // refreshSoon and the destructor do nothing.
    if (!bus_.isConnected()) {
        qWarning("No session bus (%s): media keys and playerctl cannot reach the player",
                 qPrintable(bus_.lastError().message()));
        return;
    }
    new RootAdaptor(this);
    new PlayerAdaptor(this);
    if (!bus_.registerObject(QString::fromLatin1(kObjectPath), this, QDBusConnection::ExportAdaptors)) {
        qWarning("The session bus refused the media player object %s: media keys and playerctl cannot reach the player",
                 kObjectPath);
        return;
    }
    QString name = QString::fromLatin1(kServiceName);
    if (!bus_.registerService(name)) {
        // Another player holds the name: this one is told apart by its process id.
        name += QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid());
        if (!bus_.registerService(name)) {
            qWarning("The session bus refused the name %s (%s): media keys and playerctl cannot reach the player",
                     kServiceName, qPrintable(bus_.lastError().message()));
            // The object is already registered at this point, so it is taken back to leave no
            // object on the bus without a name.
            bus_.unregisterObject(QString::fromLatin1(kObjectPath));
            return;
        }
    }
    serviceName_ = name;
    changes();  // what a client reads first needs no announcement
    // All seven model signals go through refreshSoon and its single refreshDue_ flag, so a burst
    // of them from one event makes one announcement.
    const RecitationModel* model = &w_.model();
    const auto soon = [this] { refreshSoon(); };
    connect(model, &RecitationModel::suraChanged, this, soon);
    connect(model, &RecitationModel::currentEntryChanged, this, soon);
    connect(model, &RecitationModel::recitingChanged, this, soon);
    connect(model, &RecitationModel::pausedChanged, this, soon);
    connect(model, &RecitationModel::speedPercentChanged, this, soon);
    connect(model, &RecitationModel::volumeChanged, this, soon);
    connect(model, &RecitationModel::reciterFolderChanged, this, soon);
}

MediaPlayerBus::~MediaPlayerBus() {
    if (!registered()) return;
    bus_.unregisterService(serviceName_);
    bus_.unregisterObject(QString::fromLatin1(kObjectPath));
}

// A sura counts as open only when the selector has a selection and the state names a recording
// device.
bool MediaPlayerBus::suraOpen() const { return w_.suraSelector->currentIndex() >= 0 && !w_.state().mp3Device.empty(); }

// Sends "status <device> <item>" to the audio channel and returns the reply. The reply is empty
// when there is no channel, no device, or this device name failed before. A different device name
// is asked again. unanswered_ is mutable so that these const readers can record a failure.
std::string MediaPlayerBus::audioStatus(const char* item) const {
    const std::string& device = w_.state().mp3Device;
    if (!audio_ || device.empty() || device == unanswered_) return {};
    std::string reply = audio_->sendCommand("status " + device + " " + item);
    // A recording that did not open fails every question (and each failure is logged): it is
    // not asked again.
    if (reply.starts_with("error")) {
        unanswered_ = device;
        return {};
    }
    return reply;
}

QString MediaPlayerBus::playbackStatus() const {
    const RecitationModel& m = w_.model();
    if (!suraOpen() || !m.reciting()) return QStringLiteral("Stopped");
    if (m.paused()) return QStringLiteral("Paused");
    // Recite Verse plays one verse: the recording tells at once whether it has ended (the
    // model learns it at the player's next look).
    if (!m.recitesRange() && audioStatus("mode") != "playing") return QStringLiteral("Stopped");
    return QStringLiteral("Playing");
}

QVariantMap MediaPlayerBus::metadata() const {
    QVariantMap m;
    if (!suraOpen()) {
        m.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(QString::fromLatin1(kNoTrack))));
        return m;
    }
    const RecitationState& s = w_.state();
    const int sura = w_.suraSelector->selectedSura();
    // Sura 2 at entry 5 gives the track id /org/sarovend/verse/2_5.
    m.insert(QStringLiteral("mpris:trackid"),
             QVariant::fromValue(QDBusObjectPath(
                 QStringLiteral("/org/sarovend/verse/%1_%2").arg(sura).arg(w_.model().currentEntry()))));
    // The id uses the model's entry index, while the title goes through verseOfEntry to get the
    // verse number the window shows.
    m.insert(QStringLiteral("xesam:title"), verseTitle(sura, verseOfEntry(sura, w_.model().currentEntry())));
    // The reciter of the recordings in use.
    if (artistFolder_ != w_.model().reciterFolder() || artist_.isEmpty()) {
        artistFolder_ = w_.model().reciterFolder();
        artist_ = reciterName(artistFolder_);
    }
    m.insert(QStringLiteral("xesam:artist"), QStringList{artist_});
    // The length is in microseconds: a verse from 1200 to 4700 ms gives 3,500,000. An end before
    // the start gives 0, and an entry outside verses leaves the length out.
    if (const int entry = w_.model().currentEntry(); entry >= 0 && static_cast<std::size_t>(entry) < s.verses.size()) {
        const VerseEntry& verse = s.verses[static_cast<std::size_t>(entry)];
        m.insert(QStringLiteral("mpris:length"), qlonglong(std::max(verse.endMs - verse.startMs, 0)) * 1000);
    }
    return m;
}

double MediaPlayerBus::volume() const { return w_.model().volume() / double(kVolumeSteps); }

void MediaPlayerBus::setVolume(double value) {
    if (std::isnan(value)) return;
    // NaN was already rejected above. For example, 1.7 is clamped to 1.0 and becomes the top
    // position, and 0.5 becomes half of kVolumeSteps, rounded to nearest.
    const int position = static_cast<int>(std::lround(std::clamp(value, 0.0, 1.0) * kVolumeSteps));
    w_.model().setVolume(position);
    // Without a recording the volume alone changes; the next Play applies it.
    if (suraOpen()) guarded([&] { player_.applyVolume(); });
    // As for every command from the bus, the new Volume is announced at once.
    refresh();
}

// The player's speed is a percentage, so 125 reads as 1.25.
double MediaPlayerBus::rate() const { return player_.speed() / 100.0; }

// A rate of 0 asks for a pause; others are the speed, within what the player offers.
void MediaPlayerBus::setRate(double value) {
    if (!speed_ || std::isnan(value)) return;
    if (value == 0.0) {
        pause();
        return;
    }
    // For example, 1.254 becomes 125.4 and rounds to 125; 3.0 is clamped to 2.0 and becomes 200;
    // 0.1 is raised to 0.5 and becomes 50.
    speed_->choose(static_cast<int>(std::lround(std::clamp(value, 0.5, 2.0) * 100)));
    refresh();
}

qlonglong MediaPlayerBus::positionUs() const {
    if (!suraOpen()) return 0;
    const RecitationState& s = w_.state();
    const int entry = w_.model().currentEntry();
    if (entry < 0 || static_cast<std::size_t>(entry) >= s.verses.size()) return 0;
    const VerseEntry& verse = s.verses[static_cast<std::size_t>(entry)];
    // An empty reply can come from having no channel, no device, or a device that failed before.
    const std::string reply = audioStatus("position");
    long ms = 0;
    // The parse result is not checked. A non-numeric or empty reply leaves ms at 0, and
    // subtracting the verse start then clamps to 0.
    [[maybe_unused]] const auto parsed = std::from_chars(reply.data(), reply.data() + reply.size(), ms);
    // For a verse from 61000 to 64500 ms, the reply "62250" gives 1250 ms, that is 1,250,000 µs.
    // The reply "70000" is clamped to 3500 ms.
    return qlonglong(std::clamp<long>(ms - verse.startMs, 0, std::max(verse.endMs - verse.startMs, 0))) * 1000;
}

void MediaPlayerBus::play() {
    commands_.trigger(QStringLiteral("play"));
    refresh();
}

void MediaPlayerBus::pause() {
    // "pause" runs only while Playing, so Pause on a paused or stopped player changes nothing but
    // still refreshes.
    if (playbackStatus() == QLatin1String("Playing")) commands_.trigger(QStringLiteral("pause"));
    refresh();
}

void MediaPlayerBus::playPause() {
    // Any status other than Playing, including a single verse that has ended, runs "play".
    commands_.trigger(playbackStatus() == QLatin1String("Playing") ? QStringLiteral("pause") : QStringLiteral("play"));
    refresh();
}

void MediaPlayerBus::stop() {
    // Without an open sura no command runs, but the refresh still does.
    if (suraOpen()) commands_.trigger(QStringLiteral("stop"));
    refresh();
}

void MediaPlayerBus::next() {
    if (!suraOpen()) return;
    // Recite Verse steps by verse and otherwise by range. Without an open sura the method returns
    // before refreshing.
    commands_.trigger(player_.recitesVerse() ? QStringLiteral("nextVerse") : QStringLiteral("nextRange"));
    refresh();
}

void MediaPlayerBus::previous() {
    if (!suraOpen()) return;
    commands_.trigger(player_.recitesVerse() ? QStringLiteral("previousVerse") : QStringLiteral("previousRange"));
    refresh();
}

void MediaPlayerBus::raise() {
    // A window being unloaded is not shown again.
    if (w_.isUnloaded()) return;
    // Back from the task bar.
    if (w_.isMinimized())
        w_.showNormal();
    else
        w_.show();
    w_.raise();
    w_.activateWindow();
}

void MediaPlayerBus::quit() {
    // After the reply has gone: closing ends the program.
    MainWindow* window = &w_;
    // The window is the timer's context object, so the call is dropped if the window is destroyed
    // first. isUnloaded covers a window already shutting down.
    QTimer::singleShot(0, window, [window] {
        if (!window->isUnloaded()) window->close();
    });
}

void MediaPlayerBus::refreshSoon(int delayMs) {
    // While one refresh is pending, further calls are dropped along with their delayMs. The flag
    // is cleared before refresh runs, so refresh can schedule another one.
    if (!registered() || refreshDue_) return;
    refreshDue_ = true;
    QTimer::singleShot(delayMs, this, [this] {
        refreshDue_ = false;
        refresh();
    });
}

void MediaPlayerBus::refresh() {
    if (!registered() || w_.isUnloaded()) return;
    // A sura being opened shows its new number before its first verse: looked at afterwards.
    if (w_.state().opening) {
        refreshSoon(kAfterOpeningMs);
        return;
    }
    // changes() updates the announced values as it compares them, so the same change is never sent
    // twice.
    const QVariantMap changed = changes();
    if (changed.isEmpty()) return;
    QDBusMessage signal =
        QDBusMessage::createSignal(QString::fromLatin1(kObjectPath), QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"));
    // The PropertiesChanged arguments are the interface name, the changed properties and an empty
    // list of invalidated ones.
    signal << QString::fromLatin1(kPlayerInterface) << changed << QStringList();
    bus_.send(signal);
}

QVariantMap MediaPlayerBus::changes() {
    QVariantMap changed;
    const QString status = playbackStatus();
    if (status != announcedStatus_) {
        announcedStatus_ = status;
        changed.insert(QStringLiteral("PlaybackStatus"), status);
    }
    const QVariantMap track = metadata();
    // The key joins the id, title and artist with newlines; the length is not part of it. Metadata
    // is resent only when the sura, entry, title or reciter differs.
    const QString trackKey = track.value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>().path() + '\n' +
                             track.value(QStringLiteral("xesam:title")).toString() + '\n' +
                             track.value(QStringLiteral("xesam:artist")).toStringList().join(QLatin1Char('\n'));
    if (trackKey != announcedTrack_) {
        announcedTrack_ = trackKey;
        changed.insert(QStringLiteral("Metadata"), track);
    }
    // announcedSpeed_ starts at 100, so a speed still at 100 percent is never announced. The
    // construction-time call records every other value first.
    if (player_.speed() != announcedSpeed_) {
        announcedSpeed_ = player_.speed();
        changed.insert(QStringLiteral("Rate"), rate());
    }
    const int volumePosition = w_.model().volume();
    if (volumePosition != announcedVolume_) {
        announcedVolume_ = volumePosition;
        changed.insert(QStringLiteral("Volume"), volume());
    }
    return changed;
}

}  // namespace sarovend

#include "MediaPlayerBus.moc"
