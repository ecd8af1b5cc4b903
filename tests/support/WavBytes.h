#pragma once
// A small WAV file (16-bit PCM) made in memory, for tests of files that are not MP3 but carry
// its name. Its sound is quiet noise: the bytes of PCM near silence hold many patterns that look
// like MP3 frame headers, so a decoder that hunts for frames finds some in it.

#include <QByteArray>
#include <QtEndian>

#include <cstdint>

namespace sarovend::test {

inline QByteArray wavBytes(int rate, int channels, int frames, int amplitude = 2) {
    const auto dataBytes = static_cast<quint32>(frames * channels * 2);
    QByteArray out;
    auto put32 = [&out](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    auto put16 = [&out](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    out.append("RIFF");
    put32(36 + dataBytes);
    out.append("WAVEfmt ");
    put32(16);
    put16(1);  // PCM
    put16(static_cast<quint16>(channels));
    put32(static_cast<quint32>(rate));
    put32(static_cast<quint32>(rate * channels * 2));
    put16(static_cast<quint16>(channels * 2));
    put16(16);
    out.append("data");
    put32(dataBytes);
    std::uint32_t seed = 2024;
    for (int i = 0; i < frames * channels; ++i) {
        seed = seed * 1664525U + 1013904223U;
        const auto sample = static_cast<int>(seed >> 16) % (2 * amplitude + 1) - amplitude;
        put16(static_cast<quint16>(static_cast<std::int16_t>(sample)));
    }
    return out;
}

}  // namespace sarovend::test
