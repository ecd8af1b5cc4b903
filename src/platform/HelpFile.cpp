/*
 * Reads, parses and writes the help file format. readHelpFile checks the path and reads at most
 * one byte past the size limit. parseHelpText then decodes the bytes, splits them into lines and
 * walks them, sending text lines to the contents or to the latest topic and filling the name index
 * used by HelpDocument::find. helpFileText writes contents and topics back, doubling a leading "@"
 * so that each line reads back as text.
 */
#include "platform/HelpFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>

namespace sarovend {

namespace {

constexpr QLatin1StringView kTopicDirective("@topic");

HelpFileRead damaged(const QString& why) {
    HelpFileRead r;
    r.status = HelpFileRead::Damaged;
    r.problem = why;
    return r;
}

void dropTrailingBlankLines(QStringList& lines) {
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
}

// A line as it is written: a leading "@" is doubled so that it cannot read as a directive.
QString escapedLine(const QString& line) { return line.startsWith(u'@') ? u'@' + line : line; }

void appendText(QByteArray& out, const QString& text) {
    // An empty text adds no line at all rather than one blank line.
    if (text.isEmpty()) return;
    for (const QString& line : text.split(u'\n')) {
        out += escapedLine(line).toUtf8();
        // The reader takes a CR before the LF as part of the line end: a line that ends in CR
        // keeps it with one more.
        if (line.endsWith(u'\r')) out += '\r';
        out += '\n';
    }
}

}  // namespace

struct HelpParser {
    static HelpFileRead parse(const QByteArray& bytes) {
        if (bytes.size() > kMaxHelpFileBytes) return damaged(QStringLiteral("it is larger than 64 MB"));
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8(bytes);
        if (utf8.hasError()) return damaged(QStringLiteral("it is not UTF-8 text"));

        QStringList lines = text.split(u'\n');
        // Splitting "A\nB\n" gives "A", "B" and "", so the empty piece after the final LF is
        // dropped; a file without a final LF keeps its last line whole.
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();  // the last line's end
        for (QString& line : lines)
            if (line.endsWith(u'\r')) line.chop(1);
        if (lines.isEmpty() || lines.first() != QLatin1StringView(kHelpFileHeader))
            return damaged(
                QStringLiteral("it does not begin with the line \"%1\"").arg(QLatin1StringView(kHelpFileHeader)));

        HelpFileRead r;
        HelpDocument& doc = r.document;
        QStringList body;  // the text being collected: the contents, then each topic's
        // Puts the collected lines into the contents while no topic exists yet, otherwise into the
        // last topic pushed; it must run before a new topic is pushed so that the text goes to the
        // topic it followed.
        const auto finish = [&] {
            dropTrailingBlankLines(body);
            QString& target = doc.topics.empty() ? doc.contents : doc.topics.back().text;
            target = body.join(u'\n');
            body.clear();
        };
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QString& line = lines[i];
            const qsizetype lineNo = i + 1;
            // Tested before the directive, so "@@topic x" is the text line "@topic x".
            if (line.startsWith(QLatin1StringView("@@"))) {
                body << line.mid(1);
            } else if (line.startsWith(kTopicDirective) &&
                       (line.size() == kTopicDirective.size() || line[kTopicDirective.size()].isSpace())) {
                // The directive needs a blank or the line end after it: "@topics" falls to the
                // next branch and makes the file damaged.
                const QString name = line.mid(kTopicDirective.size()).trimmed();
                if (name.isEmpty()) return damaged(QStringLiteral("line %1 starts a topic without a name").arg(lineNo));
                if (doc.index_.contains(name))
                    return damaged(
                        QStringLiteral("line %1 starts the topic \"%2\" a second time").arg(lineNo).arg(name));
                finish();
                // The index is taken before push_back, so it is the new topic's position.
                doc.index_.insert(name, doc.topics.size());
                doc.topics.push_back({name, QString()});
            } else if (line.startsWith(u'@')) {
                return damaged(QStringLiteral("line %1 begins with \"@\" but is no topic").arg(lineNo));
            } else {
                body << line;
            }
        }
        finish();
        return r;
    }
};

const HelpTopic* HelpDocument::find(const QString& name) const {
    const auto it = index_.constFind(name);
    // The pointer stays valid only until topics is changed.
    return it == index_.constEnd() ? nullptr : &topics[*it];
}

HelpFileRead parseHelpText(const QByteArray& bytes) { return HelpParser::parse(bytes); }

HelpFileRead readHelpFile(const QString& path) {
    HelpFileRead r;
    const QFileInfo info(path);
    if (!info.exists()) {
        r.status = HelpFileRead::Missing;
        return r;
    }
    // Set ahead so that each later early return reports Unreadable with its problem.
    r.status = HelpFileRead::Unreadable;
    if (info.isDir()) {
        r.problem = QStringLiteral("it is a folder");
        return r;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        r.problem = file.errorString();
        return r;
    }
    // One byte more than allowed is enough to tell an oversized file.
    const QByteArray bytes = file.read(kMaxHelpFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        r.problem = file.errorString();
        return r;
    }
    return parseHelpText(bytes);
}

QByteArray helpFileText(const QString& contents, const std::vector<HelpTopic>& topics) {
    QByteArray out = QByteArray(kHelpFileHeader) + '\n';
    appendText(out, contents);
    for (const HelpTopic& topic : topics) {
        out += QByteArray(kTopicDirective.data(), kTopicDirective.size()) + ' ' + topic.name.toUtf8() + '\n';
        appendText(out, topic.text);
    }
    return out;
}

}  // namespace sarovend
