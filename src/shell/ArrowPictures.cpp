/*
 * Loads each scroll arrow's picture while its messages go to a gathering object, then reports them
 * once. GatheredMessages stands in for an arrow's own dialogs only during its loadGif call, and
 * its file field is set before each load so every complaint is filed under the right file.
 */
#include "shell/ArrowPictures.h"

#include "controls/AnimatedGifView.h"
#include "controls/ControlDialogs.h"
#include "platform/Dialogs.h"

namespace sarovend {

namespace {

// Keeps the messages of the loads instead of showing them: per file, the first complaint.
class GatheredMessages final : public ControlDialogs {
public:
    QString file;  // the file being loaded
    QStringList files, lines;

    // A colour chooser is never shown here; the initial colour comes back unchanged.
    ColorAnswer chooseColor(QWidget*, const QColor& initial) override { return {false, initial}; }
    void showMessage(QWidget*, const QString& text, const QString&) override {
        // Keeps only the first complaint per file, which also drops repeats from later arrows
        // sharing that file.
        if (files.contains(file)) return;
        files << file;
        // The file name is prefixed only when the text does not already contain it.
        lines << (text.contains(file) ? text : file + QStringLiteral(": ") + text);
    }
};

}  // namespace

QStringList loadArrowPictures(std::span<const ArrowPicture> arrows, Dialogs& dialogs, QWidget* parent) {
    GatheredMessages gathered;
    for (const ArrowPicture& a : arrows) {
        AnimatedGifView* arrow = a.arrow;
        arrow->setBackColor(a.backColor);
        arrow->setForeColor(a.foreColor);
        if (arrow->gifFileName().isEmpty()) continue;
        ControlDialogs* own = arrow->ownDialogs();
        arrow->setDialogs(&gathered);
        gathered.file = arrow->gifFileName();
        arrow->loadGif();
        // The arrow's own dialogs come back right after the load, so later messages from it are
        // shown as usual.
        arrow->setDialogs(own);
        // Sized only when frames were read and the picture reports a positive size; otherwise the
        // arrow keeps its size.
        if (arrow->numberOfFrames() >= 0 && arrow->gif().screenWidth > 0 && arrow->gif().screenHeight > 0)
            arrow->resize(arrow->gif().screenWidth, arrow->gif().screenHeight);
    }
    if (!gathered.lines.isEmpty()) {
        const QString text = (gathered.files.size() == 1 ? QStringLiteral("A scroll-arrow picture is damaged:\n\n")
                                                         : QStringLiteral("Scroll-arrow pictures are damaged:\n\n")) +
                             gathered.lines.join(u'\n');
        dialogs.message(parent, QMessageBox::Warning, QStringLiteral("Sarovend"), text);
    }
    return gathered.files;
}

}  // namespace sarovend
