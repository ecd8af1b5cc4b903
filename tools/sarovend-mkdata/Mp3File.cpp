#include "Mp3File.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace mkdata {
namespace {

constexpr int kBitRate = 64;
constexpr int kQuality = 7;  // 0 best, 9 fastest: speech at 64 kbit/s gains nothing from more
constexpr int kChunk = 1 << 16;

struct EncoderDeleter {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

void put(std::FILE* file, const unsigned char* bytes, std::size_t size, const fs::path& path) {
    if (size > 0 && std::fwrite(bytes, 1, size, file) != size) throw std::runtime_error("cannot write " + path.string());
}

void encode(std::FILE* file, const std::vector<std::int16_t>& samples, int sampleRate, const fs::path& path) {
    const std::unique_ptr<lame_global_flags, EncoderDeleter> lame(lame_init());
    if (!lame) throw std::runtime_error("the MP3 encoder cannot start");
    lame_set_num_channels(lame.get(), 1);
    lame_set_mode(lame.get(), MONO);
    lame_set_in_samplerate(lame.get(), sampleRate);
    lame_set_brate(lame.get(), kBitRate);
    lame_set_quality(lame.get(), kQuality);
    lame_set_findReplayGain(lame.get(), 0);
    lame_set_bWriteVbrTag(lame.get(), 1);  // the info frame, written last in the first frame's place
    if (lame_init_params(lame.get()) < 0) throw std::runtime_error("the MP3 encoder takes no " + std::to_string(sampleRate) + " Hz");

    // The encoder's own bound for one call's output: 1.25 times the samples, and 7200 bytes.
    std::vector<unsigned char> out(kChunk + kChunk / 4 + 7200);
    auto* pcm = const_cast<short*>(reinterpret_cast<const short*>(samples.data()));
    for (std::size_t at = 0; at < samples.size(); at += kChunk) {
        const int count = static_cast<int>(std::min<std::size_t>(kChunk, samples.size() - at));
        const int bytes = lame_encode_buffer(lame.get(), pcm + at, nullptr, count, out.data(), static_cast<int>(out.size()));
        if (bytes < 0) throw std::runtime_error("the MP3 encoder failed (" + std::to_string(bytes) + ") for " + path.string());
        put(file, out.data(), static_cast<std::size_t>(bytes), path);
    }
    const int last = lame_encode_flush(lame.get(), out.data(), static_cast<int>(out.size()));
    if (last < 0) throw std::runtime_error("the MP3 encoder failed (" + std::to_string(last) + ") for " + path.string());
    put(file, out.data(), static_cast<std::size_t>(last), path);

    const std::size_t tag = lame_get_lametag_frame(lame.get(), out.data(), out.size());
    if (tag > 0) {
        if (std::fseek(file, 0, SEEK_SET) != 0) throw std::runtime_error("cannot write " + path.string());
        put(file, out.data(), tag, path);
    }
}

}  // namespace

void writeMp3(const fs::path& path, const std::vector<std::int16_t>& samples, int sampleRate) {
    const fs::path partial = path.string() + ".part";
    std::error_code ignored;
    try {
        {
            std::unique_ptr<std::FILE, FileCloser> file(std::fopen(partial.c_str(), "wb"));
            if (!file) throw std::runtime_error("cannot write " + partial.string());
            encode(file.get(), samples, sampleRate, partial);
            if (std::fclose(file.release()) != 0) throw std::runtime_error("cannot write " + partial.string());
        }
        std::error_code renamed;
        fs::rename(partial, path, renamed);
        if (renamed) throw std::runtime_error("cannot write " + path.string() + ": " + renamed.message());
    } catch (...) {
        fs::remove(partial, ignored);
        throw;
    }
}

}  // namespace mkdata
