/*
 * Parses jump macros and shows help files in one viewer window built at the first request.
 * showContents and runMacro both go through load, which reads a file with readHelpFile and keeps
 * it as the shown document. present then sets the window title and page HTML and brings the window
 * forward. Pages link with "contents:" and "topic:N" addresses that linkClicked resolves against
 * the document last loaded, since the browser opens no links itself.
 */
#include "platform/HelpService.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

namespace sarovend {

namespace {

constexpr QLatin1StringView kMacroStart("JI(\"");
constexpr QLatin1StringView kMacroEnd("\")");
constexpr QLatin1StringView kBetweenArguments("\",\"");

QString escaped(const QString& text) { return text.toHtmlEscaped(); }

// Text kept as it was written: its line breaks and runs of blanks.
QString textBlock(const QString& text) {
    return QStringLiteral("<p style=\"white-space: pre-wrap\">%1</p>").arg(escaped(text));
}

QString problemPage(const QString& heading, const QString& message, bool contentsLink = false) {
    QString html;
    // The contents: link leads back to the loaded file's contents page through linkClicked.
    if (contentsLink) html += QStringLiteral("<p><a href=\"contents:\">Contents</a></p>");
    return html + QStringLiteral("<h3>%1</h3><p>%2</p>").arg(escaped(heading), escaped(message));
}

}  // namespace

std::optional<JumpMacro> parseJumpMacro(const QString& macro) {
    // JI(" , "," and ") add up to 9 characters, the length with both arguments empty; anything
    // shorter cannot match.
    const qsizetype shortest = kMacroStart.size() + kBetweenArguments.size() + kMacroEnd.size();
    if (macro.size() < shortest || !macro.startsWith(kMacroStart) || !macro.endsWith(kMacroEnd)) return std::nullopt;
    const QString inner = macro.sliced(kMacroStart.size(), macro.size() - kMacroStart.size() - kMacroEnd.size());
    // The topic holds no double quote, so the last "," separates the arguments.
    const qsizetype split = inner.lastIndexOf(kBetweenArguments);
    if (split < 0) return std::nullopt;
    // For JI("a\\b.hlp","2:255") the inner text is a\\b.hlp","2:255. The split gives the escaped
    // file a\\b.hlp and the topic 2:255, and the loop below makes the file a\b.hlp.
    const QString escapedFile = inner.first(split);
    JumpMacro jump;
    jump.topic = inner.sliced(split + kBetweenArguments.size());
    if (escapedFile.isEmpty() || jump.topic.isEmpty() || jump.topic.contains(u'"')) return std::nullopt;
    // Each pair of backslashes becomes one; a lone one, also at the very end, rejects the macro.
    for (qsizetype i = 0; i < escapedFile.size(); ++i) {
        if (escapedFile[i] != u'\\') {
            jump.file += escapedFile[i];
        } else if (i + 1 < escapedFile.size() && escapedFile[i + 1] == u'\\') {
            jump.file += u'\\';
            ++i;
        } else {
            return std::nullopt;  // a backslash that was not doubled
        }
    }
    return jump;
}

HelpViewerService::HelpViewerService() = default;
HelpViewerService::~HelpViewerService() = default;

void HelpViewerService::ensureWindow() {
    if (window_) return;
    window_ = std::make_unique<QWidget>();
    window_->setObjectName(QStringLiteral("helpViewer"));
    // Leaves the viewer out of Qt's rule of quitting when the last window closes.
    window_->setAttribute(Qt::WA_QuitOnClose, false);
    auto* layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    browser_ = new QTextBrowser(window_.get());
    browser_->setOpenLinks(false);  // links name topics of the document shown, handled here
    layout->addWidget(browser_);
    // Tied to the window, so the connection ends when the window is destroyed.
    QObject::connect(browser_, &QTextBrowser::anchorClicked, window_.get(),
                     [this](const QUrl& link) { linkClicked(link); });
    window_->resize(560, 420);
}

void HelpViewerService::present(const QString& helpFile, const QString& html) {
    ensureWindow();
    const QString name = QFileInfo(helpFile).fileName();
    // A path with no file name titles the window just Help.
    window_->setWindowTitle(name.isEmpty() ? QStringLiteral("Help") : name + QStringLiteral(" - Help"));
    browser_->setHtml(html);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

bool HelpViewerService::load(const QString& helpFile, QString* problem) {
    HelpFileRead read = readHelpFile(helpFile);
    // The old document is cleared first, so after a failure no file is shown and topic links find
    // nothing. problem must be non-null, as every failing case writes it.
    shownFile_.clear();
    shown_ = HelpDocument();
    switch (read.status) {
        case HelpFileRead::Ok:
            shownFile_ = helpFile;
            shown_ = std::move(read.document);
            return true;
        case HelpFileRead::Missing:
            *problem = problemPage(QStringLiteral("Help file not found"),
                                   QStringLiteral("The help file %1 does not exist.").arg(helpFile));
            return false;
        case HelpFileRead::Unreadable:
            *problem = problemPage(QStringLiteral("Help file not readable"),
                                   QStringLiteral("The help file %1 cannot be read: %2.").arg(helpFile, read.problem));
            return false;
        case HelpFileRead::Damaged:
            *problem = problemPage(QStringLiteral("Help file damaged"),
                                   QStringLiteral("The help file %1 is damaged: %2.").arg(helpFile, read.problem));
            return false;
    }
    // Reached only for a status outside the four listed.
    return false;
}

QString HelpViewerService::contentsPage() const {
    QString html = QStringLiteral("<h3>%1</h3>").arg(escaped(QFileInfo(shownFile_).fileName()));
    if (!shown_.contents.isEmpty()) html += textBlock(shown_.contents);
    if (!shown_.topics.empty()) {
        html += QStringLiteral("<p><b>Topics</b></p><p>");
        for (std::size_t i = 0; i < shown_.topics.size(); ++i)
            html += QStringLiteral("<a href=\"topic:%1\">%2</a> &nbsp; ").arg(i).arg(escaped(shown_.topics[i].name));
        html += QStringLiteral("</p>");
    }
    return html;
}

QString HelpViewerService::topicPage(const HelpTopic& topic) const {
    return QStringLiteral("<p><a href=\"contents:\">Contents</a></p><h3>%1</h3>").arg(escaped(topic.name)) +
           textBlock(topic.text);
}

void HelpViewerService::showContents(const QString& helpFile) {
    QString problem;
    present(helpFile, load(helpFile, &problem) ? contentsPage() : problem);
}

void HelpViewerService::runMacro(const QString& helpFile, const QString& macro) {
    const std::optional<JumpMacro> jump = parseJumpMacro(macro);
    if (!jump) {
        present(helpFile, problemPage(QStringLiteral("Help command not understood"),
                                      QStringLiteral("The help command %1 cannot be run: the only command understood "
                                                     "is a jump to a topic, JI(\"file\",\"topic\").")
                                          .arg(macro)));
        return;
    }
    // The jump shows the topic of the file the macro names.
    QString problem;
    // The file loaded is the one the macro names; helpFile only titles the page when the macro is
    // not understood.
    if (!load(jump->file, &problem)) {
        present(jump->file, problem);
        return;
    }
    if (const HelpTopic* topic = shown_.find(jump->topic)) {
        present(jump->file, topicPage(*topic));
        return;
    }
    // This page keeps a Contents link, since the file itself loaded.
    present(jump->file,
            problemPage(QStringLiteral("Topic not found"),
                        QStringLiteral("The help file %1 has no topic \"%2\".").arg(jump->file, jump->topic), true));
}

void HelpViewerService::linkClicked(const QUrl& link) {
    if (link.scheme() == QLatin1String("contents")) {
        present(shownFile_, contentsPage());
        return;
    }
    bool ok = false;
    // For "topic:3" the path is "3". Text that is not a number fails ok, and an index past the
    // shown topics is ignored.
    const qulonglong i = link.path().toULongLong(&ok);
    if (link.scheme() == QLatin1String("topic") && ok && i < shown_.topics.size())
        present(shownFile_, topicPage(shown_.topics[static_cast<std::size_t>(i)]));
}

}  // namespace sarovend
