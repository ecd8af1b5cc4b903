/*
 * Turns the player's persisted settings into typed values and back, on top of SettingsStore's
 * (application, section, key) text store. Readers go through readInt, readIntOr, readFlagOr and
 * readColorOr, which turn an absent, malformed or out-of-range value into a fallback, so
 * readStartupSettings and readSavedPosition always return a filled struct. Writers format each
 * value as decimal text or a flag word and only put it into the store; nothing here calls sync, so
 * the caller must sync before the values reach disk. The parse functions back the readers and are
 * also declared for other callers.
 */
#include "core/SettingsTable.h"

#include "core/RecitationState.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace sarovend {

namespace {

// Maps a pane index to its INI section name; pane must be 0..kContentPanes-1, e.g. 1 gives "P".
QString section(int pane) { return QString::fromLatin1(kPaneSections[static_cast<std::size_t>(pane)]); }

// The contains check comes first, so an absent key is nullopt rather than a parse of the empty
// default. Text that is not a base-10 integer, or lies outside int32 ("3000000000"), is also
// nullopt.
std::optional<std::int32_t> readInt(const SettingsStore& store, const QString& app, const QString& sec,
                                    const QString& key) {
    if (!store.contains(app, sec, key)) return std::nullopt;
    const auto number = parseNumber(store.readText(app, sec, key, {}));
    if (!number || *number < std::numeric_limits<std::int32_t>::min() ||
        *number > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(*number);
}

// Accepts only values in low..high, bounds included; anything else, including an absent key, gives
// fallback, which need not lie in that range.
std::int32_t readIntOr(const SettingsStore& store, const QString& app, const QString& sec, const QString& key,
                       std::int32_t fallback, std::int32_t low, std::int32_t high) {
    const auto value = readInt(store, app, sec, key);
    return value && *value >= low && *value <= high ? *value : fallback;
}

// Always reads from the "SV" application; an absent value reads as empty text, which parseFlag
// rejects, so the fallback applies.
bool readFlagOr(const SettingsStore& store, const QString& sec, const QString& key, bool fallback) {
    const auto flag = parseFlag(store.readText(kAppSV, sec, key, {}));
    return flag.value_or(fallback);
}

// Colours outside 0..0xFFFFFF, or non-numeric text, fall back.
std::int32_t readColorOr(const SettingsStore& store, const QString& sec, const QString& key, std::int32_t fallback) {
    const auto color = parseColor(store.readText(kAppSV, sec, key, {}));
    return color.value_or(fallback);
}

// The tag a pane has when no order was saved: pane 0 gives "2", pane 3 gives "5", so all panes are
// shown in panel order.
QString designTag(int pane) { return QString::number(pane + 2); }

}  // namespace

// An empty writable location gives an empty path instead of a relative "morvantel".
QString defaultCompanionPath() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? QString() : QDir(data).filePath(QStringLiteral("morvantel"));
}

std::optional<std::int64_t> parseNumber(const QString& text) {
    bool ok = false;
    // Blanks around the number are ignored, but a decimal point or exponent makes the conversion
    // fail: "2.5" is nullopt here, unlike parseNumericText.
    const qlonglong value = text.trimmed().toLongLong(&ok, 10);
    if (!ok) return std::nullopt;
    return static_cast<std::int64_t>(value);
}

std::optional<std::int32_t> parseNumericText(const QString& text) {
    // The pattern admits only signs, digits, one point and an exponent, so the later Latin-1
    // conversion loses nothing. Group 1 is the whole part, group 2 the fraction, group 3 the
    // exponent.
    static const QRegularExpression form(QStringLiteral("^[+-]?([0-9]*)(?:\\.([0-9]*))?(?:[eE]([+-]?[0-9]+))?$"));
    const QString t = text.trimmed();
    const QRegularExpressionMatch m = form.match(t);
    const QString whole = m.captured(1);
    const QString fraction = m.captured(2);
    // A bare sign or "." matches with both digit groups empty and is rejected.
    if (!m.hasMatch() || (whole.isEmpty() && fraction.isEmpty())) return std::nullopt;

    // The decimal magnitude of the first significant digit tells a value beyond 32 bits (or one
    // that rounds to 0) before any conversion, however many digits or exponent digits it has.
    const QString digits = whole + fraction;
    // Index of the first non-zero digit across whole and fraction; none means the value is zero
    // ("-0", "0.000e5").
    const qsizetype first = digits.indexOf(QRegularExpression(QStringLiteral("[1-9]")));
    if (first < 0) return 0;
    const QString exponentText = m.captured(3);
    long exponent = 0;
    for (const QChar c : exponentText)
        if (c.isDigit()) exponent = std::min(exponent * 10 + (c.unicode() - '0'), 1'000'000L);
    if (exponentText.startsWith(QLatin1Char('-'))) exponent = -exponent;
    // Power of ten of the first significant digit. "0.05": whole "0", digits "005", first 2, so 1
    // - 1 - 2 = -2 and the result is 0. "1e10": whole "1", first 0, exponent 10, magnitude 10, so
    // nullopt.
    const long magnitude = static_cast<long>(whole.size() - 1 - first) + exponent;
    if (magnitude >= 10) return std::nullopt;  // 10^10 and more
    // A value below 0.1 always rounds to 0; from 0.1 up it goes through the exact conversion, so
    // "0.5" rounds to 0 and "0.6" to 1.
    if (magnitude < -1) return 0;              // below 0.1

    const QByteArray latin = t.toLatin1();
    // The leading '+' is skipped because std::from_chars does not accept it.
    const char* begin = latin.constData() + (latin.startsWith('+') ? 1 : 0);
    const char* end = latin.constData() + latin.size();
    double value = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // The whole trimmed text must be consumed; otherwise nullopt.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    const double rounded = std::nearbyint(value);  // to nearest, a half to even
    // Magnitude 9 still allows values up to about 9.99e9, so this range check is still needed.
    if (rounded < std::numeric_limits<std::int32_t>::min() || rounded > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(rounded);
}

// "true"/"FALSE" match in any case; otherwise any integer counts, non-zero being true ("-1" is
// true, "2.5" is nullopt).
std::optional<bool> parseFlag(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    const auto number = parseNumber(t);
    if (!number) return std::nullopt;
    return *number != 0;
}

std::optional<std::int32_t> parseColor(const QString& text) {
    const auto number = parseNumber(text);
    if (!number || *number < 0 || *number > 0xFFFFFF) return std::nullopt;
    return static_cast<std::int32_t>(*number);
}

bool isConsistentOrder(const std::array<QString, kContentPanes>& tags) {
    std::array<bool, kContentPanes> seen{};
    int shown = 0;
    for (const QString& tag : tags) {
        // "h" marks a hidden pane and takes no number.
        if (tag == QLatin1String("h")) continue;
        const auto number = parseNumber(tag);
        // parseNumber trims, so the trimmed comparison separately rejects " 3". The empty tag of
        // an absent key fails the parse, so an order with a missing tag is inconsistent.
        if (!number || *number < 2 || *number > kContentPanes + 1 || tag.trimmed() != tag) return false;
        auto& slot = seen[static_cast<std::size_t>(*number - 2)];
        // A number used twice makes the order inconsistent.
        if (slot) return false;
        slot = true;
        ++shown;
    }
    // The shown panes hold 2..shown+1 without gaps.
    return std::all_of(seen.begin(), seen.begin() + shown, [](bool b) { return b; });
}

// Copies the six fields one by one; the caller keeps any other state of RecitationState.
void setRangeMode(RecitationState& state, const RangeModeSettings& v) {
    state.repeatCount = v.repeatCount;
    state.pauseSeconds = v.pauseSeconds;
    state.nextRangeFollows = v.nextRangeFollows;
    state.nextSuraFollows = v.nextSuraFollows;
    state.restartSura = v.restartSura;
    state.stopRecitation = v.stopRecitation;
}

StartupSettings readStartupSettings(const SettingsStore& store, const QString& applicationFolder) {
    StartupSettings s;

    const QString defaultFolder = QDir(applicationFolder).filePath(QStringLiteral("mp3")) + QLatin1Char('/');
    s.mp3Folder = store.readText(kAppSV, QStringLiteral("Main"), QStringLiteral("MP3Folder"), defaultFolder);
    // A stored blank folder would make every recording path relative, so it is replaced by the
    // default.
    if (s.mp3Folder.trimmed().isEmpty()) s.mp3Folder = defaultFolder;
    // recordingFile joins folder and file name directly, so the folder must end in "/".
    if (!s.mp3Folder.endsWith(QLatin1Char('/'))) s.mp3Folder += QLatin1Char('/');

    // "NO" (or anything that is not a number) means no saved position: the window is centred.
    if (const auto top = readInt(store, kAppSV, QStringLiteral("Main"), QStringLiteral("Top"))) {
        s.topTwips = *top;
        // Left is read only with a valid Top; any int32 is accepted, and a bad Left gives 0.
        s.leftTwips = readIntOr(store, kAppSV, QStringLiteral("Main"), QStringLiteral("Left"), 0,
                                std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    }

    s.alwaysOnTop = readFlagOr(store, QStringLiteral("AlwaysOnTop"), QStringLiteral("Value"), false);

    std::array<QString, kContentPanes> tags;
    for (int i = 0; i < kContentPanes; ++i) {
        PaneSettings& pane = s.panes[static_cast<std::size_t>(i)];
        const QString sec = section(i);
        pane.backColor = readColorOr(store, sec, QStringLiteral("Back"), 12171520);
        pane.foreColor = readColorOr(store, sec, QStringLiteral("Font"), 0);
        const int design = kPaneDesignHeightPx[static_cast<std::size_t>(i)];
        // A height below the design height is raised to it. Anything above kPaneMaxHeightPx also
        // reads as the design height: Arabic "600" gives 125.
        pane.heightPx = readIntOr(store, kAppSV, sec, QStringLiteral("h"), design, design, kPaneMaxHeightPx);
        // The raw tag is collected for the consistency check; an absent key reads as empty text.
        tags[static_cast<std::size_t>(i)] = store.readText(kAppSV, sec, QStringLiteral("p"), {});
        // The design tag is set first so that a missing or damaged saved order leaves every pane
        // shown in panel order.
        pane.tag = designTag(i);
    }
    // The saved order counts only when Arabic/p is present; a damaged order (gaps, doubles,
    // unknown tags) is dropped as a whole, since single tags cannot be repaired on their own.
    if (store.contains(kAppSV, QStringLiteral("Arabic"), QStringLiteral("p")) &&
        store.readText(kAppSV, QStringLiteral("Arabic"), QStringLiteral("p"), {}) != QLatin1String("NO") &&
        isConsistentOrder(tags)) {
        // The tags are taken only after the checks above, so all four come from the file or none
        // do.
        s.orderSaved = true;
        for (int i = 0; i < kContentPanes; ++i)
            s.panes[static_cast<std::size_t>(i)].tag = tags[static_cast<std::size_t>(i)];
    }

    const QString vol = store.readText(kAppSV, QStringLiteral("Vol"), QStringLiteral("Pos"), QStringLiteral("NO"));
    // The default "NO" never parses, so an absent volume takes kDefaultVolume, as does anything
    // outside 0..1000.
    const auto volume = parseNumber(vol);
    s.volume = volume && *volume >= 0 && *volume <= 1000 ? static_cast<int>(*volume) : kDefaultVolume;

    const QString range = QStringLiteral("RangeModeSetup");
    // Read as the range mode dialog converts what it stores: "2.5" is a count of 2.
    const auto times = parseNumericText(store.readText(kAppSV, range, QStringLiteral("NoofTimes"), {}));
    // A negative count falls back to 1; 0 is kept and, per the header, means unlimited.
    s.repeatCount = times && *times >= 0 ? *times : 1;
    // Unlike the count, the pause has no lower bound here: any value that parses, negative too, is
    // kept.
    s.pauseSeconds = parseNumericText(store.readText(kAppSV, range, QStringLiteral("Pause"), {})).value_or(1);
    s.nextRangeFollows = readFlagOr(store, range, QStringLiteral("NextRange"), true);
    s.nextSuraFollows = readFlagOr(store, range, QStringLiteral("NextSura"), true);
    s.restartSura = readFlagOr(store, range, QStringLiteral("RestartSura"), false);
    s.stopRecitation = readFlagOr(store, range, QStringLiteral("StopRecitation"), false);

    // Reads through the same function the About dialog uses, so both agree on key and default.
    s.showAboutAtStart = readShowAboutAtStart(store);

    s.companionPath =
        store.readText(kAppCompanion, QStringLiteral("VF"), QStringLiteral("Path"), defaultCompanionPath());
    return s;
}

SavedPosition readSavedPosition(const SettingsStore& store) {
    SavedPosition p;
    const QString main = QStringLiteral("Main");
    // sura is a list index 0..113, with -1 for none; any other value becomes -1.
    p.sura = readIntOr(store, kAppSV, main, QStringLiteral("Sura"), -1, -1, 113);
    // These three stay nullopt when absent or not an int32; the caller then keeps the slider's own
    // limits.
    p.rangeBegin = readInt(store, kAppSV, main, QStringLiteral("RB"));
    p.rangeEnd = readInt(store, kAppSV, main, QStringLiteral("RE"));
    p.currentPos = readInt(store, kAppSV, main, QStringLiteral("CurPos"));
    p.curVerse =
        readIntOr(store, kAppSV, main, QStringLiteral("CurVerse"), 0, 0, std::numeric_limits<std::int32_t>::max());
    return p;
}

void writeShutdownSettings(SettingsStore& store, const ShutdownSettings& v) {
    // Takes int64 so that int and int32 fields of the struct format through one path.
    const auto num = [](std::int64_t n) { return QString::number(n); };
    for (int i = 0; i < kContentPanes; ++i) {
        const PaneSettings& pane = v.panes[static_cast<std::size_t>(i)];
        store.writeText(kAppSV, section(i), QStringLiteral("Font"), num(pane.foreColor));
        store.writeText(kAppSV, section(i), QStringLiteral("Back"), num(pane.backColor));
    }
    store.writeText(kAppSV, QStringLiteral("Main"), QStringLiteral("Left"), num(v.leftTwips));
    store.writeText(kAppSV, QStringLiteral("Main"), QStringLiteral("Top"), num(v.topTwips));
    store.writeText(kAppSV, QStringLiteral("Vol"), QStringLiteral("Pos"), num(v.volume));
    for (int i = 0; i < kContentPanes; ++i)
        store.writeText(kAppSV, section(i), QStringLiteral("p"), v.panes[static_cast<std::size_t>(i)].tag);
    for (int i = 0; i < kContentPanes; ++i)
        store.writeText(kAppSV, section(i), QStringLiteral("h"), num(v.panes[static_cast<std::size_t>(i)].heightPx));
    const QString main = QStringLiteral("Main");
    store.writeText(kAppSV, main, QStringLiteral("Sura"), num(v.position.sura));
    // An absent optional position writes nothing, so no new value is given for that key.
    if (v.position.rangeBegin) store.writeText(kAppSV, main, QStringLiteral("RB"), num(*v.position.rangeBegin));
    if (v.position.rangeEnd) store.writeText(kAppSV, main, QStringLiteral("RE"), num(*v.position.rangeEnd));
    if (v.position.currentPos) store.writeText(kAppSV, main, QStringLiteral("CurPos"), num(*v.position.currentPos));
    store.writeText(kAppSV, main, QStringLiteral("CurVerse"), num(v.position.curVerse));
}

void writeAlwaysOnTop(SettingsStore& store, bool alwaysOnTop) {
    store.writeText(kAppSV, QStringLiteral("AlwaysOnTop"), QStringLiteral("Value"),
                    alwaysOnTop ? QStringLiteral("True") : QStringLiteral("False"));
}

void writeMp3Folder(SettingsStore& store, const QString& mp3Folder) {
    store.writeText(kAppSV, QStringLiteral("Main"), QStringLiteral("MP3Folder"), mp3Folder);
}

bool readShowAboutAtStart(const SettingsStore& store) {
    return readFlagOr(store, QStringLiteral("About"), QStringLiteral("Show3"), true);
}

int readRecitationSpeed(const SettingsStore& store) {
    // Values outside 50..200 read as 100, not as the nearest bound.
    return readIntOr(store, kAppSV, QStringLiteral("Speed"), QStringLiteral("Percent"), 100, 50, 200);
}

void writeRecitationSpeed(SettingsStore& store, int percent) {
    store.writeText(kAppSV, QStringLiteral("Speed"), QStringLiteral("Percent"), QString::number(percent));
}

bool readAnnouncements(const SettingsStore& store) {
    return readFlagOr(store, QStringLiteral("Announce"), QStringLiteral("Value"), true);
}

void writeAnnouncements(SettingsStore& store, bool on) {
    store.writeText(kAppSV, QStringLiteral("Announce"), QStringLiteral("Value"),
                    on ? QStringLiteral("True") : QStringLiteral("False"));
}

void writeShowAboutAtStart(SettingsStore& store, bool show) {
    store.writeText(kAppSV, QStringLiteral("About"), QStringLiteral("Show3"),
                    show ? QStringLiteral("1") : QStringLiteral("0"));
}

void writeRangeModeSettings(SettingsStore& store, const RangeModeSettings& v) {
    // Formats the count and pause as plain integers and delegates, so both overloads write the
    // same keys in the same order.
    writeRangeModeSettings(store, v, QString::number(v.repeatCount), QString::number(v.pauseSeconds));
}

void writeRangeModeSettings(SettingsStore& store, const RangeModeSettings& v, const QString& repeatCountText,
                            const QString& pauseText) {
    const QString range = QStringLiteral("RangeModeSetup");
    const auto flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    // The texts are stored as given, unvalidated; readStartupSettings later converts them with
    // parseNumericText.
    store.writeText(kAppSV, range, QStringLiteral("NoofTimes"), repeatCountText);
    store.writeText(kAppSV, range, QStringLiteral("Pause"), pauseText);
    store.writeText(kAppSV, range, QStringLiteral("NextRange"), flag(v.nextRangeFollows));
    store.writeText(kAppSV, range, QStringLiteral("NextSura"), flag(v.nextSuraFollows));
    store.writeText(kAppSV, range, QStringLiteral("RestartSura"), flag(v.restartSura));
    store.writeText(kAppSV, range, QStringLiteral("StopRecitation"), flag(v.stopRecitation));
}

void writeCompanionPath(SettingsStore& store, const QString& companionPath) {
    store.writeText(kAppCompanion, QStringLiteral("VF"), QStringLiteral("Path"), companionPath);
}

}  // namespace sarovend
