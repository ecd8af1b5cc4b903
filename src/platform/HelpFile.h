#pragma once
// The companion's help files (MorvP.hlp, MorvY.hlp, MorvS.hlp): topics named "sura:verse".
//
// A help file is UTF-8 text; lines end in LF or CR LF, and a UTF-8 byte order mark at the very
// start is skipped.
//
//   SAROVEND-HELP 1          the first line, exactly: names the format and its version
//   ...                      the lines up to the first topic are the contents page
//   @topic 2:255             starts a topic: its name is the rest of the line, blanks around it
//   ...                      removed; the lines that follow, up to the next topic, are its text
//   @@...                    a text line that begins with "@" is written with one more "@"
//
// Topic names are not empty and appear once each. Any other line that begins with "@", text
// that is not UTF-8, a missing first line or a file larger than kMaxHelpFileBytes makes the
// file damaged. Blank lines at the end of a text are dropped.

#include <QByteArray>
#include <QHash>
#include <QString>

#include <vector>

namespace sarovend {

inline constexpr char kHelpFileHeader[] = "SAROVEND-HELP 1";
inline constexpr qint64 kMaxHelpFileBytes = 64 * 1024 * 1024;

struct HelpTopic {
    QString name;
    QString text;
};

class HelpDocument {
public:
    QString contents;
    std::vector<HelpTopic> topics;

    // The topic of that name (compared exactly), or null.
    const HelpTopic* find(const QString& name) const;

private:
    friend struct HelpParser;
    QHash<QString, std::size_t> index_;
};

struct HelpFileRead {
    enum Status { Ok, Missing, Unreadable, Damaged };
    Status status = Ok;
    QString problem;  // why it could not be read (Unreadable, Damaged)
    HelpDocument document;
};

// The document in a help file's bytes; Damaged with the reason when they break the format.
HelpFileRead parseHelpText(const QByteArray& bytes);
// Reads and parses a help file.
HelpFileRead readHelpFile(const QString& path);

// The bytes of a help file holding these contents and topics (LF line ends), which read back
// as the same document. Names are single lines without blanks around them; LF separates the
// lines of a text, and blank lines at the end of a text are not kept.
QByteArray helpFileText(const QString& contents, const std::vector<HelpTopic>& topics);

}  // namespace sarovend
