// The volume as a gain, and the queued sound a volume change rewrites: the ramp, the rewrite
// from a frame, and the ring that keeps the unscaled frames.

#include "engine/QueuedSound.h"

#include <QtTest>

#include <cmath>
#include <vector>

using namespace sarovend;

namespace {

constexpr int kRate = 44100;
constexpr int kRampFrames = kRate * 5 / 1000;

// Stereo frames whose left sample tells the frame apart and whose right sample is constant, so
// that a gain reads back as right / 20000.
std::vector<std::int16_t> frames(std::int64_t first, std::int64_t count) {
    std::vector<std::int16_t> out;
    for (std::int64_t f = first; f < first + count; ++f) {
        out.push_back(static_cast<std::int16_t>(f % 30000));
        out.push_back(20000);
    }
    return out;
}

std::vector<std::int16_t> appendFrames(QueuedSound& q, std::int64_t count) {
    std::vector<std::int16_t> buf = frames(q.endFrame(), count);
    q.append(buf.data(), static_cast<std::size_t>(count));
    return buf;
}

float gainOf(const std::vector<std::int16_t>& out, std::size_t frame) {
    return static_cast<float>(out[frame * 2 + 1]) / 20000.0F;
}

}  // namespace

class TestQueuedSound : public QObject {
    Q_OBJECT

private slots:
    void volumeGain_data();
    void volumeGain();
    void changeRampsThenHolds();
    void rewriteKeepsTheFrames_data();
    void rewriteKeepsTheFrames();
    void rewriteRampsFromTheGainHeard();
    void newRequestStartsAtTheGain();
};

void TestQueuedSound::volumeGain_data() {
    QTest::addColumn<int>("volume");
    QTest::addColumn<float>("gain");
    QTest::newRow("full") << 1000 << 1.0F;
    QTest::newRow("half the slider") << 500 << 0.125F;
    QTest::newRow("silent") << 0 << 0.0F;
    QTest::newRow("below the range") << -5 << 0.0F;
    QTest::newRow("above the range") << 2000 << 1.0F;
}

void TestQueuedSound::volumeGain() {
    QFETCH(int, volume);
    QFETCH(float, gain);
    QCOMPARE(gainForVolume(volume), gain);
}

// At full gain the frames pass untouched; after a change the gain only moves toward the new one,
// reaches it within the ramp and holds it exactly.
void TestQueuedSound::changeRampsThenHolds() {
    QueuedSound q(kRate, 2, kRate);
    q.restart();
    std::vector<std::int16_t> out = appendFrames(q, 1000);
    QCOMPARE(out, frames(0, 1000));
    q.setGain(0.125F);
    out = appendFrames(q, 4000);
    float last = 1.0F;
    for (std::size_t i = 0; i < 4000; ++i) {
        const float g = gainOf(out, i);
        QVERIFY2(g <= last && g >= 0.125F, qPrintable(QString::number(g)));
        if (i >= kRampFrames) {
            QCOMPARE(out[i * 2 + 1], std::int16_t{2500});
            QCOMPARE(out[i * 2], static_cast<std::int16_t>(std::round((1000.0F + static_cast<float>(i)) * 0.125F)));
        }
        last = g;
    }
    QVERIFY(gainOf(out, kRampFrames / 2) < 0.7F && gainOf(out, kRampFrames / 2) > 0.4F);
}

// A rewrite gives back the frames it was asked for, from the ring, once it has wrapped as well:
// from is clamped to what is kept and to the end.
void TestQueuedSound::rewriteKeepsTheFrames_data() {
    QTest::addColumn<int>("appended");
    QTest::addColumn<int>("keep");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("start");
    QTest::newRow("all of it") << 3000 << 5000 << 0 << 0;
    QTest::newRow("from the middle") << 3000 << 5000 << 1234 << 1234;
    QTest::newRow("the last frame") << 3000 << 5000 << 2999 << 2999;
    QTest::newRow("nothing left") << 3000 << 5000 << 3000 << 3000;
    QTest::newRow("beyond the end") << 3000 << 5000 << 4000 << 3000;
    QTest::newRow("before what is kept") << 12000 << 5000 << 100 << 7000;
    QTest::newRow("before the start") << 300 << 5000 << -50 << 0;
    QTest::newRow("across the wrap") << 12000 << 5000 << 9000 << 9000;
}

void TestQueuedSound::rewriteKeepsTheFrames() {
    QFETCH(int, appended);
    QFETCH(int, keep);
    QFETCH(int, from);
    QFETCH(int, start);
    QueuedSound q(kRate, 2, keep);
    q.restart();
    for (int done = 0; done < appended; done += 700) {
        appendFrames(q, std::min(700, appended - done));
    }
    QCOMPARE(q.endFrame(), std::int64_t{appended});
    std::vector<std::int16_t> out;
    QCOMPARE(q.rescaleFrom(from, out), std::int64_t{start});
    QCOMPARE(out, frames(start, appended - start));  // the gain stayed 1: the frames come back as sent
}

// A change while the sound is queued starts from the gain the first rewritten frame's neighbour
// had, so the rewrite joins what was heard; a second change inside the ramp joins the first.
// Frames appended afterwards go on from the rewrite's gain.
void TestQueuedSound::rewriteRampsFromTheGainHeard() {
    QueuedSound q(kRate, 2, kRate);
    q.restart();
    appendFrames(q, 8000);
    q.setGain(0.0F);
    std::vector<std::int16_t> first;
    QCOMPARE(q.rescaleFrom(2000, first), std::int64_t{2000});
    QCOMPARE(first.size(), std::size_t{6000 * 2});
    QVERIFY(gainOf(first, 0) > 0.99F);
    QCOMPARE(first[kRampFrames * 2 + 1], std::int16_t{0});

    q.setGain(1.0F);
    std::vector<std::int16_t> second;
    const std::size_t into = kRampFrames / 2;  // halfway down the first ramp
    QCOMPARE(q.rescaleFrom(2000 + static_cast<std::int64_t>(into), second), std::int64_t{2000} + std::int64_t(into));
    const float before = gainOf(first, into - 1);
    QVERIFY2(std::abs(gainOf(second, 0) - before) <= 1.0F / kRampFrames + 0.001F,
             qPrintable(QStringLiteral("%1 after %2").arg(gainOf(second, 0)).arg(before)));
    QVERIFY(gainOf(second, 0) > before);
    QCOMPARE(second[kRampFrames * 2 + 1], std::int16_t{20000});

    q.setGain(0.125F);
    const std::vector<std::int16_t> later = appendFrames(q, 10);
    QVERIFY(gainOf(later, 0) > 0.99F);  // ramping down from 1, not jumping
}

void TestQueuedSound::newRequestStartsAtTheGain() {
    QueuedSound q(kRate, 2, kRate);
    q.restart();
    appendFrames(q, 500);
    q.setGain(0.125F);
    q.restart();
    QCOMPARE(q.endFrame(), std::int64_t{0});
    const std::vector<std::int16_t> out = appendFrames(q, 10);
    QCOMPARE(out[1], std::int16_t{2500});
}

QTEST_GUILESS_MAIN(TestQueuedSound)
#include "tst_queued_sound.moc"
