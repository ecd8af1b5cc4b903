#pragma once
// The help system the companion's help files are shown with: a help file opened at its
// contents, and a help macro run on a help file. The one macro understood is the jump to a
// topic, JI("file","topic"), whose file argument has every backslash doubled.
//
// Paths and topics are only ever read as data: they never pass through a shell or a command
// line.

#include "platform/HelpFile.h"

#include <QString>

#include <memory>
#include <optional>

class QTextBrowser;
class QUrl;
class QWidget;

namespace sarovend {

class HelpService {
public:
    virtual ~HelpService() = default;
    // Opens the help file at its contents page.
    virtual void showContents(const QString& helpFile) = 0;
    // Runs a help macro on the help file.
    virtual void runMacro(const QString& helpFile, const QString& macro) = 0;
};

// The arguments of a jump macro, the file's backslashes undoubled.
struct JumpMacro {
    QString file;
    QString topic;
};
// JI("file","topic"), exactly: nothing before or after it, no blanks between the parts, every
// backslash of the file doubled, neither argument empty, no double quote in the topic (the
// file may hold double quotes: the topic is found from the end). nullopt for anything else.
std::optional<JumpMacro> parseJumpMacro(const QString& macro);

// Shows the help files in one viewer window of the program, made at the first request and used
// again for every later one. A file that is missing, unreadable or damaged, a topic the file
// lacks and a macro not understood are told in the viewer itself.
class HelpViewerService final : public HelpService {
public:
    HelpViewerService();
    ~HelpViewerService() override;
    HelpViewerService(const HelpViewerService&) = delete;
    HelpViewerService& operator=(const HelpViewerService&) = delete;

    void showContents(const QString& helpFile) override;
    void runMacro(const QString& helpFile, const QString& macro) override;

    // The viewer window and its text, null before the first request.
    QWidget* window() const { return window_.get(); }
    QTextBrowser* browser() const { return browser_; }

private:
    void ensureWindow();
    // Shows the page in the viewer and brings it to the front.
    void present(const QString& helpFile, const QString& html);
    // The file's document, or the page that says why there is none.
    bool load(const QString& helpFile, QString* problemPage);
    QString contentsPage() const;
    QString topicPage(const HelpTopic& topic) const;
    void linkClicked(const QUrl& link);

    std::unique_ptr<QWidget> window_;
    QTextBrowser* browser_ = nullptr;  // owned by the window
    // The file shown and its document, which the page's links refer to.
    QString shownFile_;
    HelpDocument shown_;
};

}  // namespace sarovend
