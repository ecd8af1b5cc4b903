// The GIF frame viewer: frame splitting, decoding when first painted, recolouring, the
// transparent-colour adjustment, colour-keyed drawing, disposal, the canvas size, repainting,
// and damaged files.

#include "FakeDialogs.h"
#include "GifBuilder.h"
#include "controls/AnimatedGifView.h"
#include "controls/ColorValue.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace sarovend;
using gifbuild::Rgb;

namespace {

// Eight entries, a power of two as a GIF table needs. Entries 0 to 2 are black so the recolouring
// tests have black entries to find, 3 is white, 4 is the transparent entry of frame c, and 5, 6
// and 7 are red, green and blue.
const std::vector<Rgb> kGlobal = {{0, 0, 0},    {0, 0, 0},   {0, 0, 0},   {255, 255, 255},
                                  {10, 20, 30}, {200, 0, 0}, {0, 200, 0}, {0, 0, 200}};

// Turns a builder colour into the QRgb that QImage::pixel returns, so expected pixels come
// straight from the tables.
QRgb rgb(const Rgb& c) { return qRgb(c.r, c.g, c.b); }
// Turns a control colour value, such as the fixture's back colour, into the QRgb it is drawn with
// on the canvas.
QRgb rgbOf(ColorValue v) { return toQColor(v).rgb(); }

// Three frames: a tall one with the global table, one with a local table (interlaced), and
// a small offset one with a transparent entry; a looping block and a comment before them.
gifbuild::Picture threeFrames() {
    // The screen is 20 x 10. Frame a fills it, so frame 0 alone covers the whole canvas and the
    // later frames only overlap it.
    gifbuild::Picture p;
    p.width = 20;
    p.height = 10;
    p.globalTable = kGlobal;
    p.applicationBlock = true;
    p.commentBlock = true;
    gifbuild::Frame a = gifbuild::solidFrame(20, 10, 5);
    // Makes canvas pixel (0, 0) white and the rest red, so the tests can check both colour and
    // position.
    a.pixels[0] = 3;
    gifbuild::Frame b = gifbuild::solidFrame(16, 9, 1);
    b.localTable = {{0, 0, 0}, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    b.interlace = true;
    // Column 0 of row y holds local entry y % 4, so after de-interlacing each row can be matched
    // to its own colour.
    for (int y = 0; y < 9; ++y) b.pixels[static_cast<std::size_t>(y * 16)] = static_cast<std::uint8_t>(y % 4);
    gifbuild::Frame c = gifbuild::solidFrame(4, 3, 6);
    c.left = 2;
    c.top = 1;
    // Frame c covers x 2 to 5 and y 1 to 3. Its pixel (0, 0) uses the transparent entry 4, so
    // canvas pixel (2, 1) must still show frame a.
    c.transparentIndex = 4;
    c.pixels[0] = 4;
    p.frames = {a, b, c};
    return p;
}

// One 8 x 2 frame of entry 0, which is transparent, with pixel (3, 0) of entry 1.
gifbuild::Picture keyedFrame(const std::vector<Rgb>& table, std::optional<int> disposal = {}) {
    gifbuild::Picture p;
    p.width = 8;
    p.height = 2;
    p.globalTable = table;
    gifbuild::Frame f = gifbuild::solidFrame(8, 2, 0);
    // Index 3 of an 8-wide frame is pixel (3, 0), the only pixel that is not keyed out.
    f.pixels[3] = 1;
    f.transparentIndex = 0;
    f.disposal = disposal;
    p.frames = {f};
    return p;
}

// Each test gets a 64 x 32 control with answering dialogs. Its back colour (0, 185, 185) is what
// keyed and disposed pixels are compared against.
struct Fixture {
    FakeDialogs dialogs;
    AnimatedGifView ctl;
    Fixture() {
        ctl.setDialogs(&dialogs);
        ctl.resize(64, 32);
        ctl.setBackColor(rgbValue(0, 185, 185));
    }
    // Sets the bytes with a file name and then loads them. The load splits the frames and paints
    // frame 0.
    void load(const QByteArray& bytes) {
        ctl.setGifData(bytes, QStringLiteral("page.gif"));
        ctl.loadGif();
    }
};

}  // namespace

// Each slot ending in _data fills the rows for the slot of the same name, which fetches them with
// QFETCH.
class TestGifControl : public QObject {
    Q_OBJECT
private slots:
    void splitsFramesAndDecodesEach();
    void undecodableFrameIsToldOnceWhenPainted_data();
    void undecodableFrameIsToldOnceWhenPainted();
    void repaintUsesNewBackColor_data();
    void repaintUsesNewBackColor();
    void recoloursBlackGlobalEntries_data();
    void recoloursBlackGlobalEntries();
    void transparentBlackTakesTextColourAndStaysKeyed();
    void sharedTransparentColourGetsOwnColour_data();
    void sharedTransparentColourGetsOwnColour();
    void transparentIndexOutsideTableWritesNothing();
    void shortFrameLeavesTallOneUnlessDisposed_data();
    void shortFrameLeavesTallOneUnlessDisposed();
    void canvasWidthRoundsUpTo32_data();
    void canvasWidthRoundsUpTo32();
    void trailerEndsTheFrameList_data();
    void trailerEndsTheFrameList();
    void notAGifIsRefused();
    void missingFileIsLeftToTheContainer();
    void damagedFilesNeverCrash();
    void truncatedFileKeepsWholeFrames();
    void paintingFollowsStopRender();
    void userDelayAndColourComponents();
    void readsFileFromDisk();
    void setBackColorAsksTheChooser();
};

void TestGifControl::splitsFramesAndDecodesEach() {
    Fixture fx;
    const QByteArray bytes = gifbuild::build(threeFrames());
    fx.load(bytes);
    QVERIFY(fx.dialogs.messages.isEmpty());
    // numberOfFrames returns the highest frame index, not the count: three frames give 2.
    QCOMPARE(fx.ctl.numberOfFrames(), 2L);
    const GifFile& gif = fx.ctl.gif();
    QCOMPARE(gif.frames.size(), std::size_t(3));
    // Each frame's blocks start right after the previous frame's terminator.
    QCOMPARE(gif.frames[1].begin, gif.frames[0].end + 1);
    QCOMPARE(gif.frames[2].begin, gif.frames[1].end + 1);
    // A frame's end is the offset of its zero-length block terminator, so the next frame begins
    // one byte later.
    QCOMPARE(bytes.at(gif.frames[0].end), '\0');
    QVERIFY(gif.frames[1].localTable);
    QVERIFY(gif.frames[1].interlace);
    QCOMPARE(gif.frames[2].left, 2);
    QCOMPARE(gif.frames[2].top, 1);
    // Loading decodes only frame 0, which it paints.
    QVERIFY(gif.frames[1].bitmap.isNull());
    QVERIFY(gif.frames[2].bitmap.isNull());

    // Frame 0 painted at load; frame 2 keyed over it at (2, 1).
    QCOMPARE(fx.ctl.canvas().pixel(0, 0), rgb(kGlobal[3]));
    fx.ctl.paintGif(2);
    QCOMPARE(fx.ctl.currentFrame(), 2L);
    // At (2, 1) the control expects frame a's entry 5. At (3, 1) it expects frame c's entry 6, and
    // at (6, 1), one column past frame c's right edge at x 5, it expects entry 5 again.
    QCOMPARE(fx.ctl.canvas().pixel(2, 1), rgb(kGlobal[5]));  // transparent pixel: canvas stays
    QCOMPARE(fx.ctl.canvas().pixel(3, 1), rgb(kGlobal[6]));
    QCOMPARE(fx.ctl.canvas().pixel(6, 1), rgb(kGlobal[5]));  // outside the frame
    QVERIFY(gif.frames[1].bitmap.isNull());
    // Painting frame 1 decodes it, so its bitmap can be checked below.
    fx.ctl.paintGif(1);

    // Frame 0: global colours (entry 5 red, entry 3 white).
    const QImage& a = gif.frames[0].bitmap;
    QCOMPARE(a.size(), QSize(20, 10));
    QCOMPARE(a.pixel(0, 0), rgb(kGlobal[3]));
    QCOMPARE(a.pixel(5, 5), rgb(kGlobal[5]));
    // Frame 1: its own table, not recoloured, rows back in order after de-interlacing.
    const QImage& b = gif.frames[1].bitmap;
    QCOMPARE(b.size(), QSize(16, 9));
    for (int y = 0; y < 9; ++y) {
        const std::vector<Rgb> local = threeFrames().frames[1].localTable;
        QCOMPARE(b.pixel(0, y), rgb(local[static_cast<std::size_t>(y % 4)]));
    }
    // Away from column 0 the frame is filled with local entry 1, (1, 2, 3). That is not black, so
    // it keeps its exact value.
    QCOMPARE(b.pixel(5, 5), qRgb(1, 2, 3));

    // The stand-alone stream of the local-table frame carries that table as its global one.
    const QByteArray one = gif.standaloneGif(1);
    // In a GIF logical screen descriptor the packed byte at offset 10 has 0x80 for "global table
    // present", and the low bits give 2^(n+1) entries. So 0x81 means 4 entries, the size of frame
    // 1's local table.
    QCOMPARE(static_cast<unsigned char>(one[10]), 0x80 + 1);
    // The global table starts at 13, after the 6-byte header and the 7-byte screen descriptor. 4
    // entries × 3 bytes is 12 bytes copied from the local table.
    QCOMPARE(one.mid(13, 12), bytes.mid(gif.frames[1].localTablePos, 12));
    QCOMPARE(one.back(), ';');
}

// A frame whose blocks are whole but whose image data giflib refuses (an LZW code size of
// 15) is only found out when painted: it paints nothing, and each load tells it once.
void TestGifControl::undecodableFrameIsToldOnceWhenPainted_data() {
    QTest::addColumn<int>("broken");
    QTest::newRow("frame 0, painted by the load") << 0;
    QTest::newRow("a later frame") << 1;
}

void TestGifControl::undecodableFrameIsToldOnceWhenPainted() {
    QFETCH(int, broken);
    QByteArray bytes = gifbuild::build(threeFrames());
    {
        GifFile split;
        // The frames are split first only to find where the broken frame's LZW code-size byte
        // sits.
        split.parse(bytes, 0, true);
        const GifFrame& f = split.frames[static_cast<std::size_t>(broken)];
        // With a local table, the code-size byte comes right after its 3 × entries bytes. Without
        // one, it follows the 10-byte image descriptor.
        const qsizetype codeSize = f.localTable ? f.localTablePos + 3 * f.paletteEntries : f.descriptorPos + 10;
        bytes[codeSize] = 15;
    }
    Fixture fx;
    fx.load(bytes);
    QCOMPARE(fx.ctl.numberOfFrames(), 2L);
    // Frame 0 is painted by the load, so a broken frame 0 is already told once. A later broken
    // frame is told only when it is painted.
    QCOMPARE(fx.dialogs.messages.size(), broken == 0 ? 1 : 0);
    const QImage before = fx.ctl.canvas().copy();
    fx.ctl.paintGif(broken);
    QCOMPARE(fx.ctl.currentFrame(), long(broken));
    // The failed paint leaves the canvas byte for byte as it was, but still makes the broken frame
    // current.
    QCOMPARE(fx.ctl.canvas(), before);
    QCOMPARE(fx.dialogs.messages.size(), 1);
    QVERIFY2(fx.dialogs.messages[0].contains(QStringLiteral("frame %1").arg(broken)),
             qPrintable(fx.dialogs.messages[0]));
    // The message shown is also kept as lastError.
    QCOMPARE(fx.ctl.lastError(), fx.dialogs.messages[0]);

    // The other frames paint; the broken one is not tried or told again.
    fx.ctl.paintGif(2);
    QCOMPARE(fx.ctl.canvas().pixel(3, 1), rgb(kGlobal[6]));
    fx.ctl.paintGif(broken);
    // A widget repaint and a pass of the event loop must not decode or report the known-bad frame
    // again.
    fx.ctl.grab();
    QCoreApplication::processEvents();
    QCOMPARE(fx.dialogs.messages.size(), 1);

    // The next load tells it again; found by a repaint, it is told from the event loop.
    fx.load(bytes);
    if (broken != 0) {
        // A repaint finds the fault here. Right after the grab, the count has not yet grown, and
        // QTRY_COMPARE then waits for the report to arrive through the event loop.
        fx.ctl.setCurrentFrame(broken);
        fx.ctl.grab();
        QCOMPARE(fx.dialogs.messages.size(), 1);
    }
    QTRY_COMPARE(fx.dialogs.messages.size(), 2);
}

// A repaint draws the current frame again, so a page (disposal 2, transparent background)
// takes a new back colour at once, and the colour chooser's clearing does not hide it.
void TestGifControl::repaintUsesNewBackColor_data() {
    QTest::addColumn<bool>("viaChooser");
    QTest::newRow("BackColor set") << false;
    QTest::newRow("SetBackColor") << true;
}

void TestGifControl::repaintUsesNewBackColor() {
    QFETCH(bool, viaChooser);
    Fixture fx;
    // Entry 0 is white and transparent, entry 1 is blue, and disposal 2 clears the frame to the
    // back colour. So every pixel but (3, 0) should show the back colour.
    fx.load(gifbuild::build(keyedFrame({{255, 255, 255}, {0, 0, 200}}, 2)));
    // This first grab paints with the old back colour, so the check below can only pass if a
    // repaint uses the new one.
    fx.ctl.grab();
    const QColor fresh(255, 255, 240);
    if (viaChooser) {
        // An accepted answer from the fake chooser. A default-constructed answer counts as
        // cancelled, as the last test shows.
        fx.dialogs.colorAnswer = {true, fresh};
        fx.ctl.chooseBackColor();
    } else {
        fx.ctl.setBackColor(rgbValue(255, 255, 240));
    }
    const QImage shown = fx.ctl.grab().toImage();
    QCOMPARE(shown.pixel(0, 0), fresh.rgb());
    QCOMPARE(shown.pixel(3, 0), qRgb(0, 0, 200));
    // The canvas itself is redrawn with the new colour, not just the widget's screen image.
    QCOMPARE(fx.ctl.canvas().pixel(0, 0), fresh.rgb());
}

void TestGifControl::recoloursBlackGlobalEntries_data() {
    QTest::addColumn<quint32>("foreColor");
    QTest::addColumn<quint32>("expected");
    QTest::newRow("red") << quint32(rgbValue(255, 0, 0)) << quint32(rgbValue(255, 0, 0));
    QTest::newRow("black stays black") << quint32(0) << quint32(0);
    // A foreColor that is a system colour constant rather than a plain RGB value makes black
    // entries white.
    QTest::newRow("system colour gives white") << quint32(kSysButtonFace) << quint32(rgbValue(255, 255, 255));
}

void TestGifControl::recoloursBlackGlobalEntries() {
    QFETCH(quint32, foreColor);
    QFETCH(quint32, expected);
    gifbuild::Picture p = threeFrames();
    p.globalTable[1] = {9, 9, 9};  // entry 1 not black: kept
    Fixture fx;
    fx.ctl.setForeColor(foreColor);
    fx.load(gifbuild::build(p));
    const GifFile& gif = fx.ctl.gif();
    QCOMPARE(paletteColor(gif.globalPalette, 0), expected);
    QCOMPARE(paletteColor(gif.globalPalette, 1), rgbValue(9, 9, 9));
    QCOMPARE(paletteColor(gif.globalPalette, 2), 0u);      // only entries 0 and 1
    QCOMPARE(paletteColor(gif.frames[1].palette, 0), 0u);  // local tables never
}

void TestGifControl::transparentBlackTakesTextColourAndStaysKeyed() {
    Fixture fx;
    fx.ctl.setForeColor(rgbValue(255, 0, 0));
    fx.load(gifbuild::build(keyedFrame({{0, 0, 0}, {255, 255, 255}})));
    const GifFrame& frame = fx.ctl.gif().frames[0];
    // The black transparent entry 0 takes the text colour red and the bitmap shows it in red. The
    // canvas is keyed on that colour, so pixel (0, 0) still shows the back colour.
    QCOMPARE(frame.transparentColor(), rgbValue(255, 0, 0));
    QCOMPARE(frame.bitmap.pixel(0, 0), qRgb(255, 0, 0));
    const QImage& canvas = fx.ctl.canvas();
    QCOMPARE(canvas.pixel(0, 0), rgbOf(rgbValue(0, 185, 185)));
    QCOMPARE(canvas.pixel(3, 0), qRgb(255, 255, 255));
}

void TestGifControl::sharedTransparentColourGetsOwnColour_data() {
    QTest::addColumn<QList<quint32>>("table");
    QTest::addColumn<int>("transparent");
    QTest::addColumn<quint32>("fresh");
    // Table values are 0xBBGGRR: the loop below takes red from the low byte. So 0xC80000 is blue
    // 200 and 0x800000 is blue 128.
    const quint32 white = 0xFFFFFF;
    // Two whites: S is white too, and half of it (8388607.5) goes to the even 8388608.
    QTest::newRow("two whites") << QList<quint32>{0, 0x323232, 9, white, 0x1E140A, white, 0xC800, 0xC80000} << 5
                                << quint32(0x800000);
    QTest::newRow("second largest") << QList<quint32>{0, white, 0xC80000, 0x323232, 0x323232, 1, 1, 1} << 4
                                    << quint32(0x640000);
    QTest::newRow("half rounds to even zero") << QList<quint32>{3, 1, 1, 0} << 1 << quint32(0);
}

void TestGifControl::sharedTransparentColourGetsOwnColour() {
    QFETCH(QList<quint32>, table);
    QFETCH(int, transparent);
    QFETCH(quint32, fresh);
    gifbuild::Picture p;
    p.width = 4;
    p.height = 1;
    for (quint32 v : table)
        p.globalTable.push_back({static_cast<std::uint8_t>(v & 255), static_cast<std::uint8_t>((v >> 8) & 255),
                                 static_cast<std::uint8_t>((v >> 16) & 255)});
    // Pixel 0 shows an entry of the shared colour, pixel 1 the transparent entry.
    int twin = 0;
    // twin becomes the last other index with the transparent entry's value. It is index 3 in the
    // first two rows and index 2 in the third.
    for (int i = 0; i < table.size(); ++i)
        if (i != transparent && table[i] == table[transparent]) twin = i;
    gifbuild::Frame f = gifbuild::solidFrame(4, 1, 0);
    f.pixels = {static_cast<std::uint8_t>(twin), static_cast<std::uint8_t>(transparent), 0, 0};
    f.transparentIndex = transparent;
    p.frames = {f};
    const QByteArray bytes = gifbuild::build(p);

    // The same bytes are loaded with and without the adjustment, so only that setting differs
    // between the two runs.
    for (bool change : {true, false}) {
        Fixture fx;
        fx.ctl.setChangeTransparentColor(change);
        // A black text colour leaves black entries black, so the palettes differ from the built
        // table only by the adjustment.
        fx.ctl.setForeColor(rgbValue(0, 0, 0));
        fx.load(bytes);
        const GifFile& gif = fx.ctl.gif();
        const QImage& canvas = fx.ctl.canvas();
        const QRgb back = rgbOf(rgbValue(0, 185, 185));
        QCOMPARE(canvas.pixel(1, 0), back);
        if (change) {
            QCOMPARE(paletteColor(gif.frames[0].palette, transparent), fresh);
            QCOMPARE(paletteColor(gif.globalPalette, transparent), fresh);
            // The new colour is written back into the file bytes. Offset 13 + 3 × index + 2 is the
            // blue byte of that global entry, and blue is bits 16 to 23 of the 0xBBGGRR value.
            QCOMPARE(static_cast<unsigned char>(gif.bytes[13 + 3 * transparent + 2]), (fresh >> 16) & 255);
            // The visible pixel of the shared colour stays visible.
            const quint32 v = table[twin];
            QCOMPARE(canvas.pixel(0, 0), qRgb(int(v & 255), int((v >> 8) & 255), int((v >> 16) & 255)));
        } else {
            QCOMPARE(paletteColor(gif.frames[0].palette, transparent), table[transparent]);
            // Unadjusted, the twin pixel has the transparent entry's colour, so keying by colour
            // hides it too.
            QCOMPARE(canvas.pixel(0, 0), back);  // keyed out with the transparent entry
        }
    }
}

void TestGifControl::transparentIndexOutsideTableWritesNothing() {
    gifbuild::Picture p;
    p.width = 4;
    p.height = 1;
    p.globalTable = {{255, 255, 255}, {255, 255, 255}};
    gifbuild::Frame f = gifbuild::solidFrame(4, 1, 1);
    // Index 200 lies far past the two-entry table, so any write through it would fall outside the
    // table.
    f.transparentIndex = 200;
    p.frames = {f};
    const QByteArray bytes = gifbuild::build(p);
    Fixture fx;
    fx.ctl.setForeColor(rgbValue(1, 2, 3));
    fx.load(bytes);
    QCOMPARE(fx.ctl.gif().frames.size(), std::size_t(1));
    // Nothing past the two-entry table changed.
    QCOMPARE(fx.ctl.gif().bytes.mid(19), bytes.mid(19));
}

void TestGifControl::shortFrameLeavesTallOneUnlessDisposed_data() {
    QTest::addColumn<int>("disposal");
    QTest::addColumn<bool>("tallStays");
    QTest::newRow("none") << 0 << true;
    QTest::newRow("keep") << 1 << true;
    QTest::newRow("background") << 2 << false;
    // Only disposal 2, restore to background, clears the tall frame. Disposal 3 keeps it as well.
    QTest::newRow("previous") << 3 << true;
}

void TestGifControl::shortFrameLeavesTallOneUnlessDisposed() {
    QFETCH(int, disposal);
    QFETCH(bool, tallStays);
    gifbuild::Picture p;
    p.width = 10;
    p.height = 4;
    p.globalTable = kGlobal;
    gifbuild::Frame tall = gifbuild::solidFrame(10, 8, 5);
    gifbuild::Frame shortOne = gifbuild::solidFrame(10, 3, 7);
    shortOne.disposal = disposal;
    p.frames = {tall, shortOne};
    Fixture fx;
    fx.load(gifbuild::build(p));
    // The height comes from the 8-row frame, not the screen's 4 rows. The width 10 is rounded up
    // to 32.
    QCOMPARE(fx.ctl.canvas().size(), QSize(32, 8));  // as tall as the tallest frame
    fx.ctl.paintGif(1);
    const QImage& canvas = fx.ctl.canvas();
    QCOMPARE(canvas.pixel(1, 1), rgb(kGlobal[7]));
    // Row 6 lies below the 3-row short frame, so only the tall frame's entry 5, or the back colour
    // after disposal 2, can be there.
    QCOMPARE(canvas.pixel(1, 6), tallStays ? rgb(kGlobal[5]) : rgbOf(rgbValue(0, 185, 185)));
}

void TestGifControl::canvasWidthRoundsUpTo32_data() {
    QTest::addColumn<int>("screenWidth");
    QTest::addColumn<int>("frameWidth");
    QTest::addColumn<int>("canvasWidth");
    // The wider of the screen and the frame is rounded up to a multiple of 32. For example, 535
    // becomes 17 × 32 = 544, 70 becomes 96 and 1 becomes 32.
    QTest::newRow("page 535") << 100 << 535 << 544;
    QTest::newRow("exact 512") << 512 << 300 << 512;
    QTest::newRow("screen wider") << 70 << 10 << 96;
    QTest::newRow("one pixel") << 1 << 1 << 32;
}

void TestGifControl::canvasWidthRoundsUpTo32() {
    QFETCH(int, screenWidth);
    QFETCH(int, frameWidth);
    QFETCH(int, canvasWidth);
    gifbuild::Picture p;
    p.width = screenWidth;
    p.height = 2;
    p.globalTable = kGlobal;
    p.frames = {gifbuild::solidFrame(frameWidth, 2, 4)};
    Fixture fx;
    fx.load(gifbuild::build(p));
    QCOMPARE(fx.ctl.canvas().width(), canvasWidth);
}

void TestGifControl::trailerEndsTheFrameList_data() {
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<int>("frames");
    QTest::newRow("trailer is the last byte") << QByteArray() << 3;
    // A frame after the trailer (more than five bytes on) is not read.
    QByteArray extra;
    {
        gifbuild::Picture one;
        one.width = 2;
        one.height = 2;
        one.globalTable = kGlobal;
        one.frames = {gifbuild::solidFrame(2, 2, 3)};
        const QByteArray b = gifbuild::build(one);
        // The image starts after the 13-byte header and screen and the 24-byte table of 8 entries.
        // The final trailer byte is dropped, leaving the image descriptor and data.
        extra = b.mid(13 + 24, b.size() - 13 - 24 - 1);  // its image block alone
    }
    QTest::newRow("frame after the trailer") << extra << 3;
    QTest::newRow("one stray byte") << QByteArray("x") << 3;
}

void TestGifControl::trailerEndsTheFrameList() {
    QFETCH(QByteArray, tail);
    QFETCH(int, frames);
    Fixture fx;
    fx.load(gifbuild::build(threeFrames()) + tail);
    // Whatever follows the trailer, the three frames before it are all that count, and no message
    // is shown.
    QCOMPARE(fx.ctl.numberOfFrames(), long(frames - 1));
    QVERIFY(fx.dialogs.messages.isEmpty());
}

void TestGifControl::notAGifIsRefused() {
    Fixture fx;
    // These 18 bytes do not start with a GIF signature.
    fx.load(QByteArray("\x89PNG\r\n\x1a\n and more", 18));
    QCOMPARE(fx.dialogs.messages, QStringList{QStringLiteral("Sorry, not an  file")});
    QCOMPARE(fx.dialogs.titles, QStringList{QStringLiteral("Not a Valid  File!")});
    // A refused file clears the name and leaves no frames, and paintGif(0) then finds no canvas to
    // draw on.
    QVERIFY(fx.ctl.gifFileName().isEmpty());
    QCOMPARE(fx.ctl.numberOfFrames(), 0L);
    fx.ctl.paintGif(0);  // nothing set: nothing happens
    QVERIFY(fx.ctl.canvas().isNull());
}

void TestGifControl::missingFileIsLeftToTheContainer() {
    Fixture fx;
    // A missing file shows no dialog. It is only reported through lastError, which names the path.
    fx.ctl.setGifFileName(QStringLiteral("/nonexistent/u.dat"));
    fx.ctl.loadGif();
    QVERIFY(fx.dialogs.messages.isEmpty());
    QVERIFY(fx.ctl.lastError().contains(QStringLiteral("/nonexistent/u.dat")));
    QVERIFY(fx.ctl.gifFileName().isEmpty());
    QCOMPARE(fx.ctl.numberOfFrames(), 0L);
}

void TestGifControl::damagedFilesNeverCrash() {
    const QByteArray good = gifbuild::build(threeFrames());
    Fixture fx;
    // Every truncation, and every byte of the first 120 flipped, loads or is refused cleanly.
    for (qsizetype n = 0; n <= good.size(); ++n) {
        fx.load(good.left(n));
        QVERIFY(fx.ctl.numberOfFrames() >= 0);
        fx.ctl.paintGif(fx.ctl.numberOfFrames());
    }
    for (qsizetype i = 0; i < std::min<qsizetype>(good.size(), 120); ++i) {
        // Each byte is tried with all its bits flipped, with only its top bit flipped and with
        // only its low bit flipped.
        for (int flip : {0xFF, 0x80, 0x01}) {
            QByteArray bad = good;
            bad[i] = static_cast<char>(static_cast<unsigned char>(bad[i]) ^ flip);
            fx.load(bad);
            // Painting every index up to numberOfFrames makes each kept frame decode.
            for (long f = 0; f <= fx.ctl.numberOfFrames(); ++f) fx.ctl.paintGif(f);
        }
    }
    // A huge logical screen is refused instead of allocated.
    QByteArray huge = good;
    // Bytes 6 to 9 are the little-endian screen width and height, so both become 65535.
    huge[6] = huge[7] = huge[8] = huge[9] = '\xff';
    fx.dialogs.messages.clear();
    fx.load(huge);
    QCOMPARE(fx.dialogs.messages.size(), 1);
    QVERIFY(fx.ctl.gifFileName().isEmpty());
}

void TestGifControl::truncatedFileKeepsWholeFrames() {
    const QByteArray good = gifbuild::build(threeFrames());
    Fixture fx;
    fx.load(good);
    // Two bytes before frame 1's terminator lies inside its image data, so the cut leaves only
    // frame 0 whole.
    const qsizetype cut = fx.ctl.gif().frames[1].end - 2;  // inside frame 1's image data
    fx.dialogs.messages.clear();
    fx.load(good.left(cut));
    QCOMPARE(fx.ctl.numberOfFrames(), 0L);
    QCOMPARE(fx.dialogs.messages.size(), 1);
    QVERIFY(fx.dialogs.messages[0].contains(QStringLiteral("damaged")));
    QVERIFY(!fx.ctl.gifFileName().isEmpty());
    // The cut load keeps its name and frame 0, tells "damaged" once, and paints frame 0's white
    // corner.
    QCOMPARE(fx.ctl.canvas().pixel(0, 0), rgb(kGlobal[3]));
}

void TestGifControl::paintingFollowsStopRender() {
    gifbuild::Picture p;
    p.width = 4;
    p.height = 1;
    p.globalTable = kGlobal;
    p.frames = {gifbuild::solidFrame(4, 1, 5), gifbuild::solidFrame(4, 1, 6)};
    Fixture fx;
    // stopRender is true before any load and false after one.
    QVERIFY(fx.ctl.stopRender());
    fx.load(gifbuild::build(p));
    QVERIFY(!fx.ctl.stopRender());
    fx.ctl.stopGif();
    // After stopGif, renderGif leaves the canvas on frame 0, while paintGif below still draws
    // frame 1.
    fx.ctl.renderGif(1);
    QCOMPARE(fx.ctl.canvas().pixel(0, 0), rgb(kGlobal[5]));
    fx.ctl.paintGif(1);
    QCOMPARE(fx.ctl.canvas().pixel(0, 0), rgb(kGlobal[6]));
    fx.ctl.paintGif(7);  // no such frame: nothing changes
    QCOMPARE(fx.ctl.canvas().pixel(0, 0), rgb(kGlobal[6]));

    AnimatedGifView empty;
    FakeDialogs dialogs;
    empty.setDialogs(&dialogs);
    // Starting the frame timer with nothing loaded only shows a message.
    empty.startFrameTimer();
    QCOMPARE(dialogs.messages, QStringList{QStringLiteral("Sorry, you must first select an  file to Load")});
}

void TestGifControl::userDelayAndColourComponents() {
    AnimatedGifView ctl;
    ctl.setUserDelay(5000L);
    // The delay is clamped to the range 1 to 1000. A text that is not a number, or is nan or
    // infinite, gives 10.
    QCOMPARE(ctl.userDelay(), 1000L);
    ctl.setUserDelay(0L);
    QCOMPARE(ctl.userDelay(), 1L);
    ctl.setUserDelay(QStringLiteral("soon"));
    QCOMPARE(ctl.userDelay(), 10L);
    for (const char* notANumber : {"nan", "inf", "-inf"}) {
        // Resetting to 0 first shows that 10 comes from the bad text itself, not from the value
        // left by the previous step.
        ctl.setUserDelay(0L);
        ctl.setUserDelay(QString::fromLatin1(notANumber));
        QCOMPARE(ctl.userDelay(), 10L);
    }

    const std::int64_t c = rgbValue(10, 20, 30);
    // Components 1, 2 and 3 are red, green and blue.
    QCOMPARE(AnimatedGifView::getRgb(c, 1), std::uint8_t(10));
    QCOMPARE(AnimatedGifView::getRgb(c, 2), std::uint8_t(20));
    QCOMPARE(AnimatedGifView::getRgb(c, 3), std::uint8_t(30));
    // A component number outside 1 to 3, a negative colour or one past 24 bits gives 255.
    QCOMPARE(AnimatedGifView::getRgb(c, 4), std::uint8_t(255));
    QCOMPARE(AnimatedGifView::getRgb(-1, 1), std::uint8_t(255));
    QCOMPARE(AnimatedGifView::getRgb(0x1000000, 1), std::uint8_t(255));
}

void TestGifControl::readsFileFromDisk() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("u.dat"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(gifbuild::build(threeFrames()));
    file.close();
    Fixture fx;
    fx.ctl.setGifFileName(path);
    fx.ctl.loadGif();
    QCOMPARE(fx.ctl.numberOfFrames(), 2L);
    // A later load reads the file again (a new text colour takes effect).
    fx.ctl.setForeColor(rgbValue(0, 0, 255));
    fx.ctl.loadGif();
    QCOMPARE(paletteColor(fx.ctl.gif().globalPalette, 0), rgbValue(0, 0, 255));
}

void TestGifControl::setBackColorAsksTheChooser() {
    Fixture fx;
    fx.ctl.chooseBackColor();  // cancelled: nothing changes
    // The chooser is offered the current back colour. Its default answer is a cancel, so the back
    // colour stays.
    QCOMPARE(fx.dialogs.askedColor, QColor(0, 185, 185));
    QCOMPARE(fx.ctl.backColor(), rgbValue(0, 185, 185));
    fx.dialogs.colorAnswer = {true, QColor(255, 255, 240)};
    fx.ctl.chooseBackColor();
    QCOMPARE(fx.ctl.backColor(), rgbValue(255, 255, 240));
    // With no GIF loaded, the widget still shows the new back colour.
    QCOMPARE(fx.ctl.grab().toImage().pixel(3, 3), qRgb(255, 255, 240));
}

// QTEST_MAIN creates the application and runs every private slot in order.
QTEST_MAIN(TestGifControl)
#include "tst_gifcontrol.moc"
