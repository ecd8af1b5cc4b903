// loadGif of a 40-frame Arabic page (which splits the file and decodes and paints frame 0
// only), loadGif followed by the first painting of another frame (its decoding included), and
// paintGif of frames already decoded, with baselines: giflib decoding the same file whole
// (DGifSlurp) and a plain QImage copy of a frame.

#include "GifBuilder.h"
#include "controls/AnimatedGifView.h"
#include "controls/ControlDialogs.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <cstring>

using namespace sarovend;

namespace {

// A page like the program's: 535 px wide, one frame per verse, 16 greys, black text on a
// transparent white, heights from one to six lines.
QByteArray makePage(int frames) {
    gifbuild::Picture p;
    p.width = 535;
    for (int i = 0; i < 16; ++i) {
        const auto v = static_cast<std::uint8_t>(i * 17);
        p.globalTable.push_back({v, v, v});
    }
    QFont font(QStringLiteral("Amiri Quran"));
    font.setPixelSize(30);
    QRandomGenerator rng(7);
    const QString letters = QStringLiteral("ابتثجحخدذرزسشصضطظعغفقكلمنهوي");
    int tallest = 0;
    for (int f = 0; f < frames; ++f) {
        const int lines = 1 + static_cast<int>(rng.bounded(6));
        const int height = 16 + lines * 52;
        tallest = std::max(tallest, height);
        QImage page(535, height, QImage::Format_Grayscale8);
        page.fill(Qt::white);
        QPainter painter(&page);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(font);
        painter.setPen(Qt::black);
        for (int l = 0; l < lines; ++l) {
            QString text;
            while (text.size() < 48) {
                const int len = 2 + static_cast<int>(rng.bounded(5));
                for (int k = 0; k < len; ++k) text += letters.at(static_cast<int>(rng.bounded(letters.size())));
                text += QLatin1Char(' ');
            }
            painter.drawText(QRect(10, 8 + l * 52, 515, 52), Qt::AlignRight | Qt::AlignVCenter, text);
        }
        painter.end();
        gifbuild::Frame frame;
        frame.width = 535;
        frame.height = height;
        frame.transparentIndex = 15;
        frame.disposal = 2;
        frame.pixels.resize(static_cast<std::size_t>(535 * height));
        for (int y = 0; y < height; ++y) {
            const uchar* line = page.constScanLine(y);
            for (int x = 0; x < 535; ++x)
                frame.pixels[static_cast<std::size_t>(y * 535 + x)] = static_cast<std::uint8_t>(line[x] >> 4);
        }
        p.frames.push_back(std::move(frame));
    }
    p.height = tallest;
    return gifbuild::build(p);
}

const QByteArray& page() {
    static const QByteArray bytes = makePage(40);
    return bytes;
}

struct Quiet : ControlDialogs {
    ColorAnswer chooseColor(QWidget*, const QColor&) override { return {}; }
    void showMessage(QWidget*, const QString&, const QString&) override {}
};

// state.range(0): 0 = loadGif alone, 1 = loadGif and then paintGif of a frame not yet painted.
void loadGif(benchmark::State& state) {
    Quiet quiet;
    AnimatedGifView ctl;
    ctl.setDialogs(&quiet);
    ctl.setBackColor(0xB9B900);
    ctl.resize(535, 667);
    const bool paintOne = state.range(0) != 0;
    for (auto _ : state) {
        ctl.setGifData(page(), QStringLiteral("002a.gif"));
        ctl.loadGif();
        if (paintOne) ctl.paintGif(20);
        benchmark::DoNotOptimize(ctl.canvas().constBits());
    }
    if (ctl.numberOfFrames() != 39 || !ctl.lastError().isEmpty()) state.SkipWithError("the page did not load whole");
    state.counters["bytes"] = static_cast<double>(page().size());
}

int readMemory(GifFileType* gif, GifByteType* out, int n) {
    auto* src = static_cast<std::pair<const QByteArray*, qsizetype>*>(gif->UserData);
    const qsizetype count = std::min<qsizetype>(n, src->first->size() - src->second);
    std::memcpy(out, src->first->constData() + src->second, static_cast<std::size_t>(count));
    src->second += count;
    return static_cast<int>(count);
}

void Baseline_DGifSlurp(benchmark::State& state) {
    for (auto _ : state) {
        std::pair<const QByteArray*, qsizetype> src{&page(), 0};
        int error = 0;
        GifFileType* gif = DGifOpen(&src, readMemory, &error);
        DGifSlurp(gif);
        benchmark::DoNotOptimize(gif->ImageCount);
        DGifCloseFile(gif, &error);
    }
}

// Every frame is painted once before the timing starts, so the timed paints only draw.
void paintGif(benchmark::State& state) {
    Quiet quiet;
    AnimatedGifView ctl;
    ctl.setDialogs(&quiet);
    ctl.setBackColor(0xB9B900);
    ctl.setGifData(page(), QStringLiteral("002a.gif"));
    ctl.loadGif();
    for (long f = 0; f < 40; ++f) ctl.paintGif(f);
    long frame = 0;
    for (auto _ : state) {
        ctl.paintGif(frame);
        frame = (frame + 1) % 40;
        benchmark::DoNotOptimize(ctl.canvas().constBits());
    }
}

// The same, with the control shown: each frame is also painted onto the window's surface.
void PaintGifShown(benchmark::State& state) {
    Quiet quiet;
    AnimatedGifView ctl;
    ctl.setDialogs(&quiet);
    ctl.setBackColor(0xB9B900);
    ctl.resize(535, 667);
    ctl.show();
    QCoreApplication::processEvents();
    ctl.setGifData(page(), QStringLiteral("002a.gif"));
    ctl.loadGif();
    for (long f = 0; f < 40; ++f) ctl.paintGif(f);
    long frame = 0;
    for (auto _ : state) {
        ctl.paintGif(frame);
        ctl.repaint();
        frame = (frame + 1) % 40;
    }
}

void Baseline_QImageCopy(benchmark::State& state) {
    Quiet quiet;
    AnimatedGifView ctl;
    ctl.setDialogs(&quiet);
    ctl.setGifData(page(), QStringLiteral("002a.gif"));
    ctl.loadGif();
    for (long f = 0; f < 40; ++f) ctl.paintGif(f);  // every frame decoded
    QImage canvas = ctl.canvas();
    long frame = 0;
    for (auto _ : state) {
        const QImage& src = ctl.gif().frames[static_cast<std::size_t>(frame)].bitmap;
        QPainter painter(&canvas);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, src);
        painter.end();
        frame = (frame + 1) % 40;
        benchmark::DoNotOptimize(canvas.constBits());
    }
}

}  // namespace

BENCHMARK(loadGif)->ArgName("paint_another_frame")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Baseline_DGifSlurp)->Unit(benchmark::kMillisecond);
BENCHMARK(paintGif)->Unit(benchmark::kMicrosecond);
BENCHMARK(PaintGifShown)->Unit(benchmark::kMicrosecond);
BENCHMARK(Baseline_QImageCopy)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
