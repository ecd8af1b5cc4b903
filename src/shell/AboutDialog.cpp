/*
 * Builds the About dialog from a custom tab bar over a stack of three read-only text pages, the
 * start-up check box and Close, then fills the pages from main.dat. The tab bar's currentChanged
 * drives the stack, so every page change, whether by mouse, arrow keys or the dialog's Ctrl
 * shortcuts, goes through the tab bar's current index. An event filter on the dialog and every
 * child sees keys first. loadTexts reads each member on its own, so one failure leaves the other
 * pages filled, and all failures are told in one message.
 */
#include "shell/AboutDialog.h"

#include "content/Archive.h"
#include "content/ContentError.h"
#include "platform/CodePage.h"
#include "platform/Dialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace sarovend {

namespace {

// Captions, members and pages are paired by index; all three arrays must keep the same length as
// tabPages.
constexpr std::array<const char*, 3> kTabCaptions = {"Sarovend", "Keyboard Shortcuts", "Version History"};
constexpr std::array<const char*, 3> kMembers = {"About.txt", "keyboard.txt", "version.txt"};

// The text boxes' back colour, stored as &H00FFFFC0.
const QColor kTextBackColor(192, 255, 255);
// Text colour of a caption while the left button is held on it; kTabColor is its colour otherwise
// and that of the separator lines and focus frame.
const QColor kTabPressedColor(0, 0, 255);
const QColor kTabColor(0, 0, 0);

// The texts are laid out in columns with blanks, lines up to about 90 characters: the text
// boxes use the fixed-pitch font and are that wide, the same place and size on every page.
constexpr int kTextColumns = 92;
// Height of every text box, in lines of the fixed-pitch font.
constexpr int kTextLines = 24;

QPlainTextEdit* makeTextBox(QWidget* parent) {
    auto* box = new QPlainTextEdit(parent);
    box->setReadOnly(true);
    // A caret the arrows move, so that a screen reader reads the line, word or letter reached.
    box->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    // Lets Tab move on to the next control, so the tab order set in the constructor reaches the
    // check box and Close.
    box->setTabChangesFocus(true);
    // The vertical bar is always shown because its width is added to the box width below; with the
    // bar always there, text never rewraps when scrolling appears.
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const QFontMetrics metrics(box->font());
    // Frame and document margin, counted on both sides.
    const int margins = 2 * (box->frameWidth() + static_cast<int>(box->document()->documentMargin()));
    // Width is 92 zero glyphs plus margins plus the scroll bar; with an 8-pixel fixed font that is
    // 736 pixels plus the rest, and height is 24 line spacings plus margins.
    box->setFixedSize(metrics.horizontalAdvance(QString(kTextColumns, QLatin1Char('0'))) + margins +
                          box->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, box),
                      metrics.lineSpacing() * kTextLines + margins);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, kTextBackColor);
    pal.setColor(QPalette::Text, Qt::black);
    box->setPalette(pal);
    return box;
}

// The tab bar: the captions in a row, each between thin black lines, the current one bold and
// every caption as wide as its bold form, so that the lines stay put when the bold moves. A
// caption is blue while a mouse button is held down on it, and its page is shown when the button
// is released over it. The keys are Left and Right, as on any tab bar, and Home and End.
class CaptionTabBar : public QTabBar {
public:
    explicit CaptionTabBar(QWidget* parent) : QTabBar(parent) {
        setDrawBase(false);
        setExpanding(false);
        setUsesScrollButtons(false);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    QSize tabSizeHint(int index) const override {
        const QFontMetrics bold(boldFont());
        // Width uses the bold font so a caption keeps its width when it turns bold; the extra
        // pixel leaves room for the separator line. A caption 80 pixels wide in bold gets 80 + 20
        // + 1 = 101.
        return {bold.horizontalAdvance(tabText(index)) + 2 * kCaptionMargin + 1, bold.height() + 2 * kCaptionPadding};
    }
    // Qt may shrink tabs to their minimum hint; matching the full hint keeps captions from being
    // elided.
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }

    void mousePressEvent(QMouseEvent* event) override {
        // The base press handler is not called, so pressing never changes the page; only a release
        // over the same caption does.
        if (event->button() != Qt::LeftButton) return;
        pressed_ = tabAt(event->position().toPoint());
        if (pressed_ >= 0) setTabTextColor(pressed_, kTabPressedColor);
    }
    // Empty so a held button dragged across captions neither moves tabs nor switches pages.
    void mouseMoveEvent(QMouseEvent*) override {}
    void keyPressEvent(QKeyEvent* event) override {
        // Only bare Home and End are taken; with modifiers they go to the base tab bar.
        if (event->modifiers() == Qt::NoModifier && (event->key() == Qt::Key_Home || event->key() == Qt::Key_End)) {
            setCurrentIndex(event->key() == Qt::Key_Home ? 0 : count() - 1);
            return;
        }
        QTabBar::keyPressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || pressed_ < 0) return;
        const int released = pressed_;
        pressed_ = -1;
        // The colour is reset on every left release, even one away from the caption, so a caption
        // never stays blue.
        setTabTextColor(released, kTabColor);
        if (tabAt(event->position().toPoint()) == released) setCurrentIndex(released);
    }

    // Draws every caption itself; the base tab bar's painting is skipped entirely.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        for (int i = 0; i < count(); ++i) {
            const QRect place = tabRect(i);
            // A line on the left edge of every caption but the first, so lines fall only between
            // captions.
            if (i > 0) {
                painter.setPen(QPen(kTabColor, 1));
                painter.drawLine(place.left(), place.top() + 1, place.left(), place.bottom() - 1);
            }
            painter.setFont(i == currentIndex() ? boldFont() : font());
            // An invalid colour means none was set; kTabColor is used then.
            painter.setPen(tabTextColor(i).isValid() ? tabTextColor(i) : kTabColor);
            painter.drawText(place, Qt::AlignCenter, tabText(i));
            if (i == currentIndex() && hasFocus()) {
                // The keyboard's place: a solid frame two pixels wide around the current caption.
                painter.setPen(QPen(kTabColor, 2));
                painter.setBrush(Qt::NoBrush);
                // Inset so the two-pixel pen stays inside the tab rectangle and clear of the
                // separator line.
                painter.drawRect(QRectF(place).adjusted(3, 2, -2, -2));
            }
        }
    }

private:
    static constexpr int kCaptionMargin = 10;
    static constexpr int kCaptionPadding = 4;
    QFont boldFont() const {
        QFont bold = font();
        bold.setBold(true);
        return bold;
    }
    // -1 while no left button is held on a caption.
    int pressed_ = -1;
};

// Member text: Windows-1252 bytes with CR LF line ends.
QString memberText(const ByteVector& bytes) {
    QString text = fromCodePage(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // CR LF is replaced before lone CR: done the other way, "a\r\nb" would become "a\n\nb" instead
    // of "a\nb".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

}  // namespace

AboutDialog::AboutDialog(bool showAtStartup, QWidget* parent, const QString& dataFolder, Dialogs* dialogs)
    : SecondaryDialog(QStringLiteral("About Sarovend"), parent) {
    setObjectName(QStringLiteral("AboutDialog"));

    tabs = new CaptionTabBar(this);
    tabs->setObjectName(QStringLiteral("tabs"));
    tabs->setAccessibleName(QStringLiteral("Pages"));
    for (const char* caption : kTabCaptions) {
        const int index = tabs->addTab(QString::fromLatin1(caption));
        // Every caption gets an explicit colour, which paintEvent uses; only a press turns one
        // blue.
        tabs->setTabTextColor(index, kTabColor);
    }

    pages_ = new QStackedWidget(this);
    std::array<QPlainTextEdit*, 3> boxes{};
    for (std::size_t i = 0; i < tabPages.size(); ++i) {
        tabPages[i] = new QFrame(pages_);
        tabPages[i]->setObjectName(QStringLiteral("tabPages%1").arg(i));
        boxes[i] = makeTextBox(tabPages[i]);
        auto* pageLayout = new QVBoxLayout(tabPages[i]);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        pageLayout->addWidget(boxes[i]);
        pages_->addWidget(tabPages[i]);
    }
    aboutText = boxes[0];
    shortcutsText = boxes[1];
    versionText = boxes[2];
    aboutText->setObjectName(QStringLiteral("aboutText"));
    shortcutsText->setObjectName(QStringLiteral("shortcutsText"));
    versionText->setObjectName(QStringLiteral("versionText"));
    for (std::size_t i = 0; i < boxes.size(); ++i) boxes[i]->setAccessibleName(QString::fromLatin1(kTabCaptions[i]));
    // The stack and the tab bar both start at index 0 and stay in step through currentChanged.
    pages_->setCurrentIndex(0);
    connect(tabs, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);

    dontShowOnStartupCheck = new QCheckBox(QStringLiteral("&Don't show this screen on startup"), this);
    dontShowOnStartupCheck->setObjectName(QStringLiteral("dontShowOnStartupCheck"));
    // The box states the opposite of the stored choice; showAtStartup inverts it back.
    dontShowOnStartupCheck->setChecked(!showAtStartup);
    closeButton = new QPushButton(QStringLiteral("&Close"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    // Not an auto-default button, so Enter in the dialog does not press Close.
    closeButton->setAutoDefault(false);
    closeButton->setMinimumWidth(90);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(dontShowOnStartupCheck);
    bottom->addStretch();
    bottom->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 10);
    layout->setSpacing(0);
    layout->addWidget(tabs);
    layout->addSpacing(4);
    layout->addWidget(pages_);
    layout->addSpacing(10);
    layout->addLayout(bottom);
    fixBorder();

    // Tab order: the tab bar first, then the pages' text boxes, the check box and Close; only the
    // shown page's box is visible, so focus moves through that one alone.
    setTabOrder(tabs, aboutText);
    setTabOrder(aboutText, shortcutsText);
    setTabOrder(shortcutsText, versionText);
    setTabOrder(versionText, dontShowOnStartupCheck);
    setTabOrder(dontShowOnStartupCheck, closeButton);

    // The dialog sees every key before its controls.
    installEventFilter(this);
    // Done after every control exists; a widget created later would not be filtered.
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

    // The texts are read last, so a failure message appears only once the dialog is fully built.
    if (!dataFolder.isEmpty()) loadTexts(dataFolder, dialogs);
}

bool AboutDialog::showAtStartup() const { return !dontShowOnStartupCheck->isChecked(); }

int AboutDialog::currentTab() const { return pages_->currentIndex(); }

bool AboutDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter on any control, Close included, moves focus instead of being delivered, so it can
        // never close or accept the dialog.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        int step = 0;
        if (key->modifiers() & Qt::ControlModifier) {
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_PageDown) step = 1;
            // Ctrl+Shift+Tab arrives as Backtab.
            if (key->key() == Qt::Key_Backtab || key->key() == Qt::Key_PageUp) step = -1;
        }
        if (step != 0) {
            // Adding count before the modulo keeps the index non-negative: from page 0 a step of
            // -1 gives (0 - 1 + 3) % 3 = 2, the last page.
            tabs->setCurrentIndex((tabs->currentIndex() + step + tabs->count()) % tabs->count());
            return true;
        }
    }
    // Every other event goes on to the base class filter.
    return SecondaryDialog::eventFilter(watched, event);
}

void AboutDialog::loadTexts(const QString& dataFolder, Dialogs* dialogs) {
    const QString archive = QDir(dataFolder).filePath(QStringLiteral("main.dat"));
    const std::filesystem::path archivePath = archive.toStdString();
    const std::array<QPlainTextEdit*, 3> boxes = {aboutText, shortcutsText, versionText};

    // Members that could not be read, grouped by the reason (a missing archive fails all three
    // for the same reason, and that reason is told once).
    std::vector<std::pair<QString, QStringList>> failures;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        QString reason;
        try {
            boxes[i]->setPlainText(memberText(readMember(archivePath, kMembers[i], MemberKind::Compressed)));
            // A read member skips the grouping below.
            continue;
        } catch (const ContentError& error) {
            reason = QString::fromStdString(error.description());
        } catch (const std::exception& error) {
            reason = QString::fromLocal8Bit(error.what());
        }
        // Failures are grouped by identical reason text: a missing archive gives all three members
        // one reason, told as a single line "About.txt, keyboard.txt, version.txt: reason".
        auto group = std::find_if(failures.begin(), failures.end(), [&](const auto& f) { return f.first == reason; });
        if (group == failures.end()) group = failures.insert(failures.end(), {reason, {}});
        group->second << QString::fromLatin1(kMembers[i]);
    }
    if (failures.empty()) return;

    QString text = QStringLiteral("These About texts could not be read from %1:").arg(archive);
    for (const auto& [reason, members] : failures)
        text += QLatin1Char('\n') + members.join(QLatin1String(", ")) + QLatin1String(": ") + reason;
    QtDialogs desktop;
    // With no Dialogs given, the desktop message box made here is used.
    Dialogs& shown = dialogs ? *dialogs : desktop;
    shown.message(parentWidget(), QMessageBox::Warning, QStringLiteral("Error"), text, QMessageBox::Ok);
}

}  // namespace sarovend
