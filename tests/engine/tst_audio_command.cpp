// Parsing of the audio channel's command strings.

#include "engine/AudioCommand.h"

#include <QtTest>

using namespace sarovend;

// Registers AudioVerb with Qt's type system, so it can be a column type for QTest::addColumn and
// be read back with QFETCH.
Q_DECLARE_METATYPE(sarovend::AudioVerb)

class TestAudioCommand : public QObject {
    Q_OBJECT

private slots:
    // Each _data slot fills a table; QtTest then runs the slot of the same name once for each row.
    void accepted_data();
    void accepted();
    void refused_data();
    void refused();
};

// Each row gives a command line and what the parser must return: the verb, the device between the
// quotes, and up to two numbers.
void TestAudioCommand::accepted_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<AudioVerb>("verb");
    QTest::addColumn<QByteArray>("device");
    QTest::addColumn<qint64>("a");  // from, volume or speed
    QTest::addColumn<qint64>("b");  // to

    // "close all" names no device, so the device must come back empty.
    QTest::newRow("close all") << QByteArray("close all") << AudioVerb::CloseAll << QByteArray() << 0LL << 0LL;
    QTest::newRow("close device") << QByteArray("close \"/m/001.mp3\"") << AudioVerb::Close << QByteArray("/m/001.mp3")
                                  << 0LL << 0LL;
    QTest::newRow("open") << QByteArray("open \"/home/u/My Recitations/002.mp3\" type MPEGVideo") << AudioVerb::Open
                          << QByteArray("/home/u/My Recitations/002.mp3") << 0LL << 0LL;
    // Keywords match in any letter case. Blanks and tabs may repeat, and may also come before the
    // verb and after the last word.
    QTest::newRow("keywords in any case, runs of blanks") << QByteArray("  OPEN   \"/m/002.mp3\"\tTYPE  mpegvideo  ")
                                                          << AudioVerb::Open << QByteArray("/m/002.mp3") << 0LL << 0LL;
    QTest::newRow("set") << QByteArray("set \"/m/002.mp3\" time format milliseconds") << AudioVerb::SetTimeFormat
                         << QByteArray("/m/002.mp3") << 0LL << 0LL;
    QTest::newRow("set speed") << QByteArray("SET \"/m/002.mp3\"  Speed 75") << AudioVerb::SetSpeed
                               << QByteArray("/m/002.mp3") << 75LL << 0LL;
    QTest::newRow("play") << QByteArray("play \"/m/002.mp3\" from 1500 to 62000") << AudioVerb::Play
                          << QByteArray("/m/002.mp3") << 1500LL << 62000LL;
    // A leading minus or plus is taken as a sign, so "+7" must come back as 7.
    QTest::newRow("play, negative and signed numbers")
        << QByteArray("play \"/m/a.mp3\" from -20 to +7") << AudioVerb::Play << QByteArray("/m/a.mp3") << -20LL << 7LL;
    // Both ends of the signed 32-bit range are accepted. The refused rows check that one past the
    // top is turned down.
    QTest::newRow("play, 32-bit limits") << QByteArray("play \"/m/a.mp3\" from -2147483648 to 2147483647")
                                         << AudioVerb::Play << QByteArray("/m/a.mp3") << -2147483648LL << 2147483647LL;
    // The expected device runs from the first quote to the last one, inner quotes and keywords
    // included. The numbers must come from the words after that last quote, 5 and 6, not from 1
    // and 2 inside the path.
    QTest::newRow("path with quotes, keywords and blanks")
        << QByteArray("play \"/m/x\" from 1 to 2 \"y z.mp3\" from 5 to 6") << AudioVerb::Play
        << QByteArray("/m/x\" from 1 to 2 \"y z.mp3") << 5LL << 6LL;
    // Bytes outside ASCII and shell characters in the path must come back unchanged.
    QTest::newRow("path with other bytes")
        << QByteArray("stop \"/m/\xd8\xb3\xd9\x88\xd8\xb1\xd8\xa9 $`\\'*?.mp3\"") << AudioVerb::Stop
        << QByteArray("/m/\xd8\xb3\xd9\x88\xd8\xb1\xd8\xa9 $`\\'*?.mp3") << 0LL << 0LL;
    QTest::newRow("status position") << QByteArray("status \"/m/002.mp3\" position") << AudioVerb::Status
                                     << QByteArray("/m/002.mp3") << 0LL << 0LL;
    QTest::newRow("pause") << QByteArray("pause \"/m/002.mp3\"") << AudioVerb::Pause << QByteArray("/m/002.mp3") << 0LL
                           << 0LL;
    QTest::newRow("resume") << QByteArray("resume \"/m/002.mp3\"") << AudioVerb::Resume << QByteArray("/m/002.mp3")
                            << 0LL << 0LL;
    QTest::newRow("setaudio") << QByteArray("setaudio \"/m/002.mp3\" volume to 650") << AudioVerb::SetVolume
                              << QByteArray("/m/002.mp3") << 650LL << 0LL;
}

// Parses each accepted row and compares the verb and the device. It checks the numbers only for
// the verbs that carry them, so other fields may hold anything.
void TestAudioCommand::accepted() {
    QFETCH(QByteArray, text);
    QFETCH(AudioVerb, verb);
    QFETCH(QByteArray, device);
    QFETCH(qint64, a);
    QFETCH(qint64, b);
    // The view is given the array's size, so the parser reads exactly the row's bytes.
    const ParsedAudioCommand parsed = parseAudioCommand(std::string_view(text.constData(), text.size()));
    // A null error means success. Otherwise the error text becomes the failure message.
    QVERIFY2(!parsed.error, parsed.error);
    QCOMPARE(parsed.command.verb, verb);
    // The device is compared byte for byte: it is wrapped with its explicit length rather than
    // read up to a terminator.
    QCOMPARE(QByteArray(parsed.command.device.data(), static_cast<qsizetype>(parsed.command.device.size())), device);
    if (verb == AudioVerb::Play) {
        QCOMPARE(parsed.command.from, a);
        QCOMPARE(parsed.command.to, b);
    }
    if (verb == AudioVerb::SetVolume) {
        QCOMPARE(parsed.command.volume, a);
    }
    if (verb == AudioVerb::SetSpeed) {
        QCOMPARE(parsed.command.speed, a);
    }
}

// Each row is a command the parser must turn down: missing or extra words, a bad quote, an unknown
// word, or a number that is not an integer or is out of range.
void TestAudioCommand::refused_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("blanks") << QByteArray("   ");
    QTest::newRow("unknown verb") << QByteArray("seek \"/m/a.mp3\" to 5");
    QTest::newRow("close nothing") << QByteArray("close");
    QTest::newRow("unquoted path") << QByteArray("play /m/a.mp3 from 1 to 2");
    QTest::newRow("no closing quote") << QByteArray("play \"/m/a.mp3 from 1 to 2");
    QTest::newRow("empty path") << QByteArray("stop \"\"");
    // The quoted path must stand apart from the verb and from the next word by a blank; rows 265
    // and 266 check each side.
    QTest::newRow("quote glued to verb") << QByteArray("stop\"/m/a.mp3\"");
    QTest::newRow("word glued to path") << QByteArray("play \"/m/a.mp3\"from 1 to 2");
    QTest::newRow("open without type") << QByteArray("open \"/m/a.mp3\"");
    QTest::newRow("open other type") << QByteArray("open \"/m/a.mp3\" type waveaudio");
    QTest::newRow("other time format") << QByteArray("set \"/m/a.mp3\" time format frames");
    QTest::newRow("speed without value") << QByteArray("set \"/m/a.mp3\" speed");
    QTest::newRow("speed, not a number") << QByteArray("set \"/m/a.mp3\" speed 1.5");
    QTest::newRow("speed, trailing words") << QByteArray("set \"/m/a.mp3\" speed 50 percent");
    QTest::newRow("play without to") << QByteArray("play \"/m/a.mp3\" from 1");
    QTest::newRow("play, not a number") << QByteArray("play \"/m/a.mp3\" from 1 to 2x");
    QTest::newRow("play, sign alone") << QByteArray("play \"/m/a.mp3\" from - to 2");
    // 2147483648 is one past the 32-bit maximum; the next row also has too many digits.
    QTest::newRow("play, beyond 32 bits") << QByteArray("play \"/m/a.mp3\" from 0 to 2147483648");
    QTest::newRow("play, eleven digits") << QByteArray("play \"/m/a.mp3\" from 0 to 99999999999");
    QTest::newRow("status of nothing") << QByteArray("status \"/m/a.mp3\"");
    QTest::newRow("status of other item") << QByteArray("status \"/m/a.mp3\" volume");
    QTest::newRow("trailing words") << QByteArray("pause \"/m/a.mp3\" now");
    QTest::newRow("setaudio without value") << QByteArray("setaudio \"/m/a.mp3\" volume to");
}

// Only checks that some error is set, not which one.
void TestAudioCommand::refused() {
    QFETCH(QByteArray, text);
    const ParsedAudioCommand parsed = parseAudioCommand(std::string_view(text.constData(), text.size()));
    QVERIFY(parsed.error != nullptr);
}

// Runs the slots without creating an application object.
QTEST_APPLESS_MAIN(TestAudioCommand)
#include "tst_audio_command.moc"
