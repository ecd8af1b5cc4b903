#include "views/VerseAnnouncements.h"

#include "content/VerseNumbers.h"
#include "controls/SpokenNotice.h"
#include "core/RecitationModel.h"
#include "core/SuraCatalogue.h"

#include <QApplication>

namespace sarovend {

namespace {

// "AL-IKHLAS" as a word to be spoken: "Al-Ikhlas".
QString spokenName(int sura) {
    const std::string_view name = suraName(sura);
    QString out = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())).toLower();
    for (qsizetype i = 0; i < out.size(); ++i)
        if (i == 0 || !out[i - 1].isLetter()) out[i] = out[i].toUpper();
    return out;
}

}  // namespace

VerseAnnouncements::VerseAnnouncements(const RecitationModel& model, QWidget* window, bool on)
    : model_(model), notice_(new SpokenNotice(window)), on_(on) {
    later_.setSingleShot(true);
    connect(&later_, &QTimer::timeout, this, &VerseAnnouncements::sayNow);
    connect(&model_, &RecitationModel::currentEntryChanged, this, &VerseAnnouncements::changed);
    connect(&model_, &RecitationModel::suraChanged, this, &VerseAnnouncements::changed);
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
    if (!on_ || model_.sura() == 0 || later_.isActive()) return;  // a pending one says the newest
    const qint64 since = sinceSaid_.isValid() ? sinceSaid_.elapsed() : kGapMs;
    // Said once the event that made the change is over (a sura being opened has its verse then).
    later_.start(static_cast<int>(std::max<qint64>(kGapMs - since, 0)));
}

void VerseAnnouncements::sayNow() {
    const int sura = model_.sura();
    if (!on_ || sura == 0) return;
    // A change made from a dialog (a sura or verse chosen, a bookmark, a verse found) is said
    // once it has closed: the screen reader says where the focus went back first, and would cut
    // short anything said before.
    if (QApplication::activeModalWidget()) {
        later_.start(kAfterDialogMs);
        return;
    }
    const QString text = textFor(sura, verseOfEntry(sura, model_.currentEntry()), sura != saidSura_);
    const bool same = sura == saidSura_ && text == said_;
    saidSura_ = sura;
    if (same) return;  // back where the last one was: nothing new to say
    said_ = text;
    sinceSaid_.start();
    notice_->say(text);
    emit said(text);
}

}  // namespace sarovend
