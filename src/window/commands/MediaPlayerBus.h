#pragma once
// The running player as a desktop media player on the session bus (MPRIS2), so that media keys,
// desktop widgets and playerctl control it: the service org.mpris.MediaPlayer2.sarovend with the
// object /org/mpris/MediaPlayer2 and its two interfaces, org.mpris.MediaPlayer2 (Raise, Quit,
// identity) and org.mpris.MediaPlayer2.Player (transport, status, the current verse as the
// track, volume).
//
// The commands go the ways the window's own controls go: Play is the Play button (a paused
// recitation resumes), Pause is the pause key while reciting, Next and Previous are the verse keys
// C and Z in Recite Verse and the range keys M and N in Recite Range, Volume is the volume slider
// (0.0 to 1.0 for positions 0 to 1000) applied as the keypad's plus and minus apply it, Quit
// closes the window (shut-down saves the settings), Raise shows it, also from its task-bar entry.
//
// The track is the verse shown: its title "S:V NAME" (sura number, the verse number the window
// shows, the sura's name without its number), its length the verse's stretch of the recording,
// and Position the place in that stretch. Seeking, a track list and opening URIs are not offered.
//
// The bus follows the recitation model: a change of the sura, the verse, the recitation or its
// pause, the speed, the volume or the reciter is announced (PropertiesChanged, for what differs
// from the last announcement) once the event that made it has run; a command that came over the
// bus is announced at once.

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <string>

namespace sarovend {

class AudioChannel;
class Commands;
class RangePlayer;
class RecitationSpeed;
class MainWindow;

// The track title of a verse: "2:255 AL-BAQARA" (the sura's name as the selector lists it, without
// its number and the blank some names end in).
QString verseTitle(int sura, std::int32_t verse);

class MediaPlayerBus : public QObject {
    Q_OBJECT
public:
    static constexpr char kServiceName[] = "org.mpris.MediaPlayer2.sarovend";
    static constexpr char kObjectPath[] = "/org/mpris/MediaPlayer2";
    static constexpr char kPlayerInterface[] = "org.mpris.MediaPlayer2.Player";

    // Registers on bus. A bus that is not connected, or a name that cannot be had, leaves the
    // player off the bus with one warning in the log. (A second player on the same bus takes the
    // name with ".instance<pid>" appended, as media players do.)
    // commands: what Play, Pause, Stop, Next and Previous run, by name. speed: the recitation
    // speed as Rate (0.5 to 2); null: Rate stays 1.
    MediaPlayerBus(MainWindow& window, RangePlayer& player, Commands& commands, AudioChannel* audio,
                   QDBusConnection bus, RecitationSpeed* speed = nullptr);
    ~MediaPlayerBus() override;

    bool registered() const { return !serviceName_.isEmpty(); }
    const QString& serviceName() const { return serviceName_; }

    // What the properties read.
    QString playbackStatus() const;
    QVariantMap metadata() const;
    double volume() const;
    void setVolume(double value);
    double rate() const;
    void setRate(double value);
    bool canChangeRate() const { return speed_ != nullptr; }
    qlonglong positionUs() const;

    // The methods.
    void play();
    void pause();
    void playPause();
    void stop();
    void next();
    void previous();
    void raise();
    void quit();

    // Announces what changed since the last announcement (status, track, volume, rate).
    void refresh();
    // Announces them once the running event is over, or delayMs later (several changes make one
    // announcement).
    void refreshSoon(int delayMs = 0);

private:
    // What differs from the last announcement, which it becomes.
    QVariantMap changes();
    bool suraOpen() const;
    std::string audioStatus(const char* item) const;

    MainWindow& w_;
    RangePlayer& player_;
    Commands& commands_;
    AudioChannel* audio_;
    QDBusConnection bus_;
    RecitationSpeed* speed_;
    QString serviceName_;
    bool refreshDue_ = false;
    // What was last announced.
    QString announcedStatus_;
    QString announcedTrack_;  // the track id, the title and the artist
    // The reciter named for the recordings folder, read once per folder.
    mutable QString artistFolder_;
    mutable QString artist_;
    int announcedVolume_ = -1;
    int announcedSpeed_ = 100;
    // The recording that failed to answer (it did not open): not asked again.
    mutable std::string unanswered_;
};

}  // namespace sarovend
