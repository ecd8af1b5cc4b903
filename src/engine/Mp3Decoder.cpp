#include "engine/Mp3Decoder.h"

#include <mpg123.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string_view>
#include <sys/stat.h>

namespace sarovend {

namespace {

void initLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

std::uint32_t littleEndian(const unsigned char* p, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = value << 8 | p[i];
    }
    return value;
}

// What kind of recording the file's first bytes say it is when that is not MP3: "a WAV
// recording", ...; empty when they say nothing against MP3. libmpg123 searches a file for
// anything that looks like an MP3 frame, and the quiet stretches of PCM sound are full of such
// look-alikes: a WAV file would "decode" as a few frames of noise, or of nothing.
std::string otherKindOfRecording(const std::string& path) {
    unsigned char head[4096] = {};
    std::size_t got = 0;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        got = std::fread(head, 1, sizeof head, f);
        std::fclose(f);
    }
    auto starts = [&](std::size_t at, std::string_view magic) {
        return got >= at + magic.size() && std::memcmp(head + at, magic.data(), magic.size()) == 0;
    };
    if (starts(0, "RIFF") && starts(8, "WAVE")) {
        // A WAV file may hold MP3 frames (format 0x55, or 0x50 for MPEG audio), and those play.
        for (std::size_t at = 12; at + 10 <= got;) {
            const std::uint32_t size = littleEndian(head + at + 4, 4);
            if (std::memcmp(head + at, "fmt ", 4) == 0) {
                const std::uint32_t tag = littleEndian(head + at + 8, 2);
                return tag == 0x55 || tag == 0x50 ? std::string() : "a WAV recording";
            }
            if (size > got) {
                break;
            }
            at += 8 + size + (size & 1);
        }
        return "a WAV recording";
    }
    static const struct {
        std::size_t at;
        std::string_view magic;
        const char* kind;
    } kinds[] = {
        {0, "RIFF", "a RIFF file"},
        {0, "fLaC", "a FLAC recording"},
        {0, "OggS", "an Ogg recording"},
        {0, "FORM", "an AIFF recording"},
        {4, "ftyp", "an MP4 recording"},
        {0, "#!AMR", "an AMR recording"},
        {0, "\x30\x26\xB2\x75\x8E\x66\xCF\x11", "a WMA recording"},
        {0, "\x1A\x45\xDF\xA3", "a Matroska or WebM file"},
        {0, ".snd", "an AU recording"},
    };
    for (const auto& kind : kinds) {
        if (starts(kind.at, kind.magic)) {
            return kind.kind;
        }
    }
    return {};
}

}  // namespace

std::unique_ptr<Mp3Decoder> Mp3Decoder::open(const std::string& path, std::string* error) {
    return open(path, error, -1);
}

std::unique_ptr<Mp3Decoder> Mp3Decoder::open(const std::string& path, std::string* error,
                                             std::int64_t knownLengthFrames) {
    auto fail = [&](const std::string& why) {
        if (error) {
            *error = why;
        }
        return std::unique_ptr<Mp3Decoder>();
    };

    // A clear reason for the common cases before the decoder sees the file.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return fail(std::strerror(errno));
    }
    if (!S_ISREG(st.st_mode)) {
        return fail("not a regular file");
    }
    if (st.st_size == 0) {
        return fail("the file is empty");
    }

    if (const std::string kind = otherKindOfRecording(path); !kind.empty()) {
        return fail("not an MP3 recording: it is " + kind);
    }

    initLibrary();
    int err = MPG123_OK;
    std::unique_ptr<Mp3Decoder> dec(new Mp3Decoder);
    dec->handle_ = mpg123_new(nullptr, &err);
    if (!dec->handle_) {
        return fail(std::string("decoder: ") + mpg123_plain_strerror(err));
    }
    mpg123_handle* mh = dec->handle_;
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
    // Every rate, mono or stereo, always 16-bit output.
    mpg123_format_none(mh);
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (std::size_t i = 0; i < rateCount; ++i) {
        mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }

    if (mpg123_open(mh, path.c_str()) != MPG123_OK) {
        return fail(std::string("cannot read: ") + mpg123_strerror(mh));
    }
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(mh, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 ||
        (channels != 1 && channels != 2)) {
        return fail("not an MP3 recording");
    }
    if (knownLengthFrames < 0 && mpg123_scan(mh) != MPG123_OK) {
        return fail(std::string("not an MP3 recording: ") + mpg123_strerror(mh));
    }
    const std::int64_t length =
        knownLengthFrames < 0 ? static_cast<std::int64_t>(mpg123_length(mh)) : knownLengthFrames;
    if (length <= 0) {
        return fail("the recording holds no sound");
    }
    dec->format_ = AudioFormat{static_cast<int>(rate), channels};
    dec->lengthFrames_ = length;
    // Frames that only look like MP3 (in a file of another kind) often give no sound at all.
    std::int16_t first[1152 * 2];
    if (!dec->seekFrame(0) || dec->read(first, 1152) == 0) {
        return fail("not an MP3 recording: no sound decodes from it");
    }
    if (!dec->seekFrame(0)) {
        return fail("cannot seek in the recording");
    }
    return dec;
}

Mp3Decoder::~Mp3Decoder() {
    if (handle_) {
        mpg123_close(handle_);
        mpg123_delete(handle_);
    }
}

bool Mp3Decoder::seekFrame(std::int64_t frame) {
    if (frame < 0 || frame > lengthFrames_) {
        return false;
    }
    const off_t at = mpg123_seek(handle_, static_cast<off_t>(frame), SEEK_SET);
    broken_ = at < 0;
    return !broken_;
}

std::size_t Mp3Decoder::read(std::int16_t* out, std::size_t maxFrames) {
    const std::size_t frameBytes = sizeof(std::int16_t) * static_cast<std::size_t>(format_.channels);
    auto* bytes = reinterpret_cast<unsigned char*>(out);
    std::size_t filled = 0;
    const std::size_t wanted = maxFrames * frameBytes;
    while (!broken_ && filled < wanted) {
        std::size_t done = 0;
        const int rc = mpg123_read(handle_, bytes + filled, wanted - filled, &done);
        filled += done;
        if (rc == MPG123_NEW_FORMAT) {
            // A recording whose format changes midway ends where it changes.
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            if (mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK || rate != format_.rate ||
                channels != format_.channels) {
                broken_ = true;
                break;
            }
            continue;
        }
        if (rc == MPG123_OK) {
            if (done == 0) {
                break;
            }
            continue;
        }
        // MPG123_DONE at the end; anything else is damage that ends decoding here.
        if (rc != MPG123_DONE) {
            broken_ = true;
        }
        break;
    }
    // Never hand out part of a frame.
    return filled / frameBytes;
}

}  // namespace sarovend
