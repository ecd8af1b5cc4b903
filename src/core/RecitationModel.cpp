/*
 * Stores the recitation values and emits a change signal only when a setter really alters one.
 * Every verse position is clamped into 0..lastEntry by one helper. Changing lastEntry re-clamps
 * the range ends and the current entry through their own setters, so their signals report any
 * shift.
 */
#include "core/RecitationModel.h"

#include <algorithm>

namespace sarovend {

namespace {

// Sets value and emits through signal when it changes.
template <typename T, typename Signal>
void change(RecitationModel* model, T& field, const T& value, Signal signal) {
    if (field == value) return;
    field = value;
    // Reaching the signal through a member pointer lets one helper serve every property; it is
    // emitted after the field is stored, so a slot reading the getter already sees the new value.
    emit(model->*signal)(value);
}

}  // namespace

int RecitationModel::held(int entry) const { return std::clamp(entry, 0, lastEntry_); }

void RecitationModel::setLastEntry(int lastEntry) {
    // With lastEntry going from 7 to 3 and Range End at 7, this emits lastEntryChanged(3) and then
    // rangeEndChanged(3); a lastEntry of 0 or less becomes 1.
    change(this, lastEntry_, std::max(1, lastEntry), &RecitationModel::lastEntryChanged);
    setRangeBegin(rangeBegin_);
    setRangeEnd(rangeEnd_);
    setCurrentEntry(currentEntry_);
}

void RecitationModel::openSura(int sura, int lastEntry) {
    spanEntries(lastEntry);
    setCurrentEntry(0);
    setRangeStep(0);
    // suraChanged comes last, so its slots find the new sura's range, current entry and step
    // already in place.
    change(this, sura_, sura, &RecitationModel::suraChanged);
}

void RecitationModel::spanEntries(int lastEntry) {
    setLastEntry(lastEntry);
    setRangeBegin(0);
    setRangeEnd(lastEntry_);
}

void RecitationModel::setRangeBegin(int entry) {
    change(this, rangeBegin_, held(entry), &RecitationModel::rangeBeginChanged);
}
void RecitationModel::setRangeEnd(int entry) {
    change(this, rangeEnd_, held(entry), &RecitationModel::rangeEndChanged);
}
void RecitationModel::setCurrentEntry(int entry) {
    change(this, currentEntry_, held(entry), &RecitationModel::currentEntryChanged);
}
void RecitationModel::setRangeStep(int length) {
    change(this, rangeStep_, std::max(0, length), &RecitationModel::rangeStepChanged);
}
void RecitationModel::setMode(Mode mode) { change(this, mode_, mode, &RecitationModel::modeChanged); }
void RecitationModel::setReciting(bool reciting) {
    change(this, reciting_, reciting, &RecitationModel::recitingChanged);
}
void RecitationModel::setSpeedPercent(int percent) {
    change(this, speedPercent_, std::clamp(percent, kMinimumSpeed, kMaximumSpeed),
           &RecitationModel::speedPercentChanged);
}
void RecitationModel::setVolume(int volume) {
    change(this, volume_, std::clamp(volume, 0, kMaximumVolume), &RecitationModel::volumeChanged);
}
void RecitationModel::setReciterFolder(const QString& folder) {
    change(this, reciterFolder_, folder, &RecitationModel::reciterFolderChanged);
}
void RecitationModel::setPaused(bool paused) { change(this, paused_, paused, &RecitationModel::pausedChanged); }
void RecitationModel::setRepeatsLeft(int count) {
    change(this, repeatsLeft_, std::max(0, count), &RecitationModel::repeatsLeftChanged);
}

}  // namespace sarovend
