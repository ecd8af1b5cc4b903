/*
 * Wraps espeak-ng in synchronous mode. The constructor starts the library and registers collect,
 * which appends each sample block to whichever vector the file-level pointer `collecting` names.
 * speak points it at a local vector, synthesises, waits, then clears it. That shared pointer and
 * the library's global state are why only one object on one thread may use it.
 */
#include "Speech.h"

#include <espeak-ng/speak_lib.h>

#include <stdexcept>

namespace mkdata {
namespace {

constexpr int kWordsPerMinute = 190;
// Non-null only while speak runs.
std::vector<std::int16_t>* collecting = nullptr;

int collect(short* samples, int count, espeak_EVENT*) {
    if (collecting && samples && count > 0) collecting->insert(collecting->end(), samples, samples + count);
    return 0;
}

}  // namespace

Speech::Speech(const char* voice) {
    // espeak_Initialize returns the output sample rate, or zero or less on failure.
    sampleRate_ = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
    if (sampleRate_ <= 0) throw std::runtime_error("espeak-ng cannot start (is espeak-ng-data installed?)");
    espeak_SetSynthCallback(collect);
    // A constructor that throws runs no destructor, so the library is shut down here before
    // rethrowing.
    try {
        setVoice(voice);
    } catch (...) {
        espeak_Terminate();
        throw;
    }
}

void Speech::setVoice(const char* voice) {
    if (espeak_SetVoiceByName(voice) != EE_OK)
        throw std::runtime_error(std::string("espeak-ng has no voice ") + voice + " (is espeak-ng-data installed?)");
    espeak_SetParameter(espeakRATE, kWordsPerMinute, 0);
}

Speech::~Speech() { espeak_Terminate(); }

std::vector<std::int16_t> Speech::speak(const std::string& text) {
    std::vector<std::int16_t> samples;
    collecting = &samples;
    const espeak_ERROR result =
        espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    espeak_Synchronize();
    // Cleared before the result is checked, so the pointer never outlives the local vector.
    collecting = nullptr;
    if (result != EE_OK) throw std::runtime_error("espeak-ng failed to speak: " + text);
    return samples;
}

}  // namespace mkdata
