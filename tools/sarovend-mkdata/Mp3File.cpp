/*
 * Turns mono samples into one MP3 byte vector with libmp3lame: the encoder is set up for one
 * channel at a constant 64 kbit/s, fed in chunks of up to 65536 samples, then flushed. The info
 * frame the encoder builds at the end is copied over the file's first bytes. A unique_ptr with
 * EncoderDeleter closes the encoder on every return and throw. Negative byte counts from the
 * encoder become std::runtime_error through checked.
 */
#include "Mp3File.h"

#include <lame/lame.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

namespace mkdata {
namespace {

constexpr int kBitRate = 64;
constexpr int kQuality = 7;  // 0 best, 9 fastest: speech at 64 kbit/s gains nothing from more
// Samples per encode call; the output buffer below is sized from it.
constexpr int kChunk = 1 << 16;

struct EncoderDeleter {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};

// libmp3lame reports failure as a negative byte count; the count is kept in the message.
std::size_t checked(int bytes) {
    if (bytes < 0) throw std::runtime_error("the MP3 encoder failed (" + std::to_string(bytes) + ")");
    return static_cast<std::size_t>(bytes);
}

}  // namespace

sarovend::ByteVector encodeMp3(const std::vector<std::int16_t>& samples, int sampleRate) {
    const std::unique_ptr<lame_global_flags, EncoderDeleter> lame(lame_init());
    if (!lame) throw std::runtime_error("the MP3 encoder cannot start");
    lame_set_num_channels(lame.get(), 1);
    lame_set_mode(lame.get(), MONO);
    lame_set_in_samplerate(lame.get(), sampleRate);
    lame_set_brate(lame.get(), kBitRate);
    lame_set_quality(lame.get(), kQuality);
    lame_set_findReplayGain(lame.get(), 0);
    lame_set_bWriteVbrTag(lame.get(), 1);  // the info frame, written last in the first frame's place
    if (lame_init_params(lame.get()) < 0)
        throw std::runtime_error("the MP3 encoder takes no " + std::to_string(sampleRate) + " Hz");

    sarovend::ByteVector file;
    // The encoder's own bound for one call's output: 1.25 times the samples, and 7200 bytes.
    std::vector<unsigned char> out(kChunk + kChunk / 4 + 7200);
    const auto append = [&](std::size_t bytes) {
        file.insert(file.end(), out.begin(), out.begin() + static_cast<std::ptrdiff_t>(bytes));
    };
    // The right channel is passed as nullptr because the encoder is set to one channel.
    auto* pcm = const_cast<short*>(reinterpret_cast<const short*>(samples.data()));
    for (std::size_t at = 0; at < samples.size(); at += kChunk) {
        // The last chunk is shorter: 100000 samples go in as 65536 and then 34464.
        const int count = static_cast<int>(std::min<std::size_t>(kChunk, samples.size() - at));
        append(checked(
            lame_encode_buffer(lame.get(), pcm + at, nullptr, count, out.data(), static_cast<int>(out.size()))));
    }
    append(checked(lame_encode_flush(lame.get(), out.data(), static_cast<int>(out.size()))));
    // Because the info frame was requested, the file already holds a first frame of the same size;
    // this overwrites it in place.
    const std::size_t tag = lame_get_lametag_frame(lame.get(), out.data(), out.size());
    // Keeps copy_n from writing past the end of a file shorter than the frame.
    if (tag > file.size()) throw std::runtime_error("the MP3 encoder's info frame does not fit");
    std::copy_n(out.begin(), tag, file.begin());
    return file;
}

}  // namespace mkdata
