#include "views/VerseAnnouncements.h"

#include "content/VerseNumbers.h"
#include "controls/SpokenNotice.h"
#include "core/RecitationModel.h"
#include "core/SuraCatalogue.h"

#include <QApplication>
#include <QDateTime>
#include <QLoggingCategory>

#include <chrono>

namespace sarovend {

namespace {

// Off unless asked for (QT_LOGGING_RULES="sarovend.announcements.debug=true"): each change and
// each text said, with the wall-clock time to the microsecond, as the screen reader's own log
// has it, so that the two can be paired (scripts/orca/speech-delays.py).
Q_LOGGING_CATEGORY(lcAnnouncements, "sarovend.announcements", QtWarningMsg)

QString wallClock() {
    const qint64 us =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    return QDateTime::fromMSecsSinceEpoch(us / 1000).toString(QStringLiteral("hh:mm:ss.")) +
           QStringLiteral("%1").arg(us % 1000000, 6, 10, QLatin1Char('0'));
}

// "AL-IKHLAS" as a word to be spoken: "Al-Ikhlas".
QString spokenName(int sura) {
    const std::string_view name = suraName(sura);
    QString out = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())).toLower();
    for (qsizetype i = 0; i < out.size(); ++i)
        if (i == 0 || !out[i - 1].isLetter()) out[i] = out[i].toUpper();
    return out;
}

}  // namespace

VerseAnnouncements::VerseAnnouncements(const RecitationModel& model, QWidget* window, bool on,
                                       const QWidget* volumeSlider)
    : model_(model), notice_(new SpokenNotice(window)), on_(on), volumeSlider_(volumeSlider) {
    later_.setSingleShot(true);
    connect(&later_, &QTimer::timeout, this, &VerseAnnouncements::sayNow);
    connect(&model_, &RecitationModel::currentEntryChanged, this, &VerseAnnouncements::changed);
    connect(&model_, &RecitationModel::suraChanged, this, &VerseAnnouncements::changed);
    connect(&model_, &RecitationModel::pausedChanged, this, [this] {
        pauseChanged_ = true;
        changed();
    });
    connect(&model_, &RecitationModel::modeChanged, this, [this] {
        modeChanged_ = true;
        changed();
    });
    connect(&model_, &RecitationModel::volumeChanged, this, [this] {
        volumeChanged_ = !volumeSlider_ || !volumeSlider_->hasFocus();
        changed();
    });
}

QString VerseAnnouncements::results() const {
    QStringList out;
    // Stop and another sura end a pause too; only the pause toggle's own result is told.
    if (pauseChanged_ && (model_.paused() || model_.reciting()))
        out << (model_.paused() ? QStringLiteral("Paused") : QStringLiteral("Resumed"));
    if (modeChanged_)
        out << (model_.mode() == RecitationModel::Mode::ReciteVerse ? QStringLiteral("Recite Verse")
                                                                    : QStringLiteral("Recite Range"));
    if (volumeChanged_) out << QStringLiteral("Volume %1 %").arg(model_.volume() / 10);
    out << told_;
    return out.join(QStringLiteral(". "));
}

void VerseAnnouncements::tell(const QString& result) {
    if (!on_ || result.isEmpty()) return;
    told_ << result;
    changed();
}

void VerseAnnouncements::setOn(bool on) {
    on_ = on;
    if (!on_) later_.stop();
}

QString VerseAnnouncements::textFor(int sura, int verse, bool withSura) {
    // Entry 0 of a sura that opens with the invocation has no verse number.
    const QString where = verse == 0 ? QStringLiteral("the invocation") : QStringLiteral("verse %1").arg(verse);
    if (!withSura) return where.at(0).toUpper() + where.mid(1);
    return QStringLiteral("Sura %1, %2, %3").arg(sura).arg(spokenName(sura), where);
}

void VerseAnnouncements::changed() {
    qCDebug(lcAnnouncements, "%s ANNOUNCE change '%d:%d'", qPrintable(wallClock()), model_.sura(),
            model_.currentEntry());
    if (!on_ || model_.sura() == 0 || later_.isActive()) return;  // a pending one says the newest
    const qint64 since = sinceSaid_.isValid() ? sinceSaid_.elapsed() : kGapMs;
    // Said once the event that made the change is over (a sura being opened has its verse then).
    later_.start(static_cast<int>(std::max<qint64>(kGapMs - since, 0)));
}

void VerseAnnouncements::sayNow() {
    const int sura = model_.sura();
    if (!on_ || sura == 0) {
        pauseChanged_ = modeChanged_ = volumeChanged_ = false;  // the settings read at start-up
        told_.clear();
        return;
    }
    // A change made from a dialog (a sura or verse chosen, a bookmark, a verse found) is said
    // once it has closed: the screen reader says where the focus went back first, and would cut
    // short anything said before.
    if (QApplication::activeModalWidget()) {
        later_.start(kAfterDialogMs);
        return;
    }
    const int entry = model_.currentEntry();
    QString verse = textFor(sura, verseOfEntry(sura, entry), sura != saidSura_);
    if (sura != saidSura_ && recorded_ && !recorded_(sura)) verse += QStringLiteral(". No recording");
    const QString results = this->results();
    pauseChanged_ = modeChanged_ = volumeChanged_ = false;
    told_.clear();
    // Back where the last one was: the verse is not new.
    const bool sameVerse = sura == saidSura_ && entry == saidEntry_;
    saidSura_ = sura;
    saidEntry_ = entry;
    const QString text = sameVerse ? results : results.isEmpty() ? verse : results + QStringLiteral(". ") + verse;
    if (text.isEmpty()) return;
    sinceSaid_.start();
    qCDebug(lcAnnouncements, "%s ANNOUNCE said '%s'", qPrintable(wallClock()), qPrintable(text));
    notice_->say(text);
    emit said(text);
}

}  // namespace sarovend
