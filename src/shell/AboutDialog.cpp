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
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace sarovend {

namespace {

constexpr std::array<const char*, 3> kTabCaptions = {"Sarovend", "Keyboard Shortcuts", "Version History"};
constexpr std::array<const char*, 3> kMembers = {"About.txt", "keyboard.txt", "version.txt"};

// The text boxes' back colour, stored as &H00FFFFC0.
const QColor kTextBackColor(192, 255, 255);
const QColor kTabPressedColor(0, 0, 255);
const QColor kTabColor(0, 0, 0);

// The texts are laid out in columns with blanks, lines up to about 90 characters: the text
// boxes use the fixed-pitch font and are that wide, the same place and size on every page.
constexpr int kTextColumns = 92;
constexpr int kTextLines = 24;

QPlainTextEdit* makeTextBox(QWidget* parent) {
    auto* box = new QPlainTextEdit(parent);
    box->setReadOnly(true);
    box->setTabChangesFocus(true);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const QFontMetrics metrics(box->font());
    const int margins = 2 * (box->frameWidth() + static_cast<int>(box->document()->documentMargin()));
    box->setFixedSize(metrics.horizontalAdvance(QString(kTextColumns, QLatin1Char('0'))) + margins +
                          box->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, box),
                      metrics.lineSpacing() * kTextLines + margins);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, kTextBackColor);
    pal.setColor(QPalette::Text, Qt::black);
    box->setPalette(pal);
    return box;
}

QFrame* makeDivider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(1);
    QPalette pal = line->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    line->setPalette(pal);
    return line;
}

void setTabColor(QLabel* label, const QColor& color) {
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
}

void setTabBold(QLabel* label, bool bold) {
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
}

// Member text: Windows-1252 bytes with CR LF line ends.
QString memberText(const ByteVector& bytes) {
    QString text = fromCodePage(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

}  // namespace

AboutDialog::AboutDialog(bool showAtStartup, QWidget* parent, const QString& dataFolder, Dialogs* dialogs)
    : SecondaryDialog(QStringLiteral("About Sarovend"), parent) {
    setObjectName(QStringLiteral("AboutDialog"));

    auto* tabs = new QHBoxLayout;
    tabs->setSpacing(0);
    for (std::size_t i = 0; i < tabLabels.size(); ++i) {
        if (i > 0) tabs->addWidget(makeDivider(this));
        QLabel* label = new QLabel(QString::fromLatin1(kTabCaptions[i]), this);
        label->setObjectName(QStringLiteral("tabLabels%1").arg(i));
        label->setContentsMargins(10, 3, 10, 3);
        label->setAlignment(Qt::AlignCenter);
        setTabColor(label, kTabColor);
        // As wide as its bold caption, so that the dividing lines stay put when the bold moves.
        setTabBold(label, true);
        label->setFixedWidth(label->sizeHint().width());
        setTabBold(label, i == 0);
        tabLabels[i] = label;
        tabs->addWidget(label);
    }
    tabs->addStretch();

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
    pages_->setCurrentIndex(0);

    dontShowOnStartupCheck = new QCheckBox(QStringLiteral("&Don't show this screen on startup"), this);
    dontShowOnStartupCheck->setObjectName(QStringLiteral("dontShowOnStartupCheck"));
    dontShowOnStartupCheck->setChecked(!showAtStartup);
    closeButton = new QPushButton(QStringLiteral("&Close"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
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
    layout->addLayout(tabs);
    layout->addSpacing(4);
    layout->addWidget(pages_);
    layout->addSpacing(10);
    layout->addLayout(bottom);
    fixBorder();

    // The dialog sees every key before its controls, and every mouse button on a tab label.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

    if (!dataFolder.isEmpty()) loadTexts(dataFolder, dialogs);
}

bool AboutDialog::showAtStartup() const { return !dontShowOnStartupCheck->isChecked(); }

int AboutDialog::currentTab() const { return pages_->currentIndex(); }

bool AboutDialog::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                focusNextChild();
                return true;
            }
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease: {
            const int index = tabIndexOf(watched);
            if (index < 0) break;
            if (event->type() == QEvent::MouseButtonPress)
                tabPressed(index);
            else
                tabReleased(index);
            return true;
        }
        default:
            break;
    }
    return SecondaryDialog::eventFilter(watched, event);
}

int AboutDialog::tabIndexOf(const QObject* object) const {
    for (std::size_t i = 0; i < tabLabels.size(); ++i)
        if (tabLabels[i] == object) return static_cast<int>(i);
    return -1;
}

void AboutDialog::tabPressed(int index) { setTabColor(tabLabels[static_cast<std::size_t>(index)], kTabPressedColor); }

void AboutDialog::tabReleased(int index) {
    QLabel* released = tabLabels[static_cast<std::size_t>(index)];
    setTabColor(released, kTabColor);
    for (QLabel* label : tabLabels) setTabBold(label, label == released);
    pages_->setCurrentIndex(index);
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
            continue;
        } catch (const ContentError& error) {
            reason = QString::fromStdString(error.description());
        } catch (const std::exception& error) {
            reason = QString::fromLocal8Bit(error.what());
        }
        auto group = std::find_if(failures.begin(), failures.end(), [&](const auto& f) { return f.first == reason; });
        if (group == failures.end()) group = failures.insert(failures.end(), {reason, {}});
        group->second << QString::fromLatin1(kMembers[i]);
    }
    if (failures.empty()) return;

    QString text = QStringLiteral("These About texts could not be read from %1:").arg(archive);
    for (const auto& [reason, members] : failures)
        text += QLatin1Char('\n') + members.join(QLatin1String(", ")) + QLatin1String(": ") + reason;
    QtDialogs desktop;
    Dialogs& shown = dialogs ? *dialogs : desktop;
    shown.message(parentWidget(), QMessageBox::Warning, QStringLiteral("Error"), text, QMessageBox::Ok);
}

}  // namespace sarovend
