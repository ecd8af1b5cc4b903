/*
 * Builds the MP3 folder dialog and checks a chosen folder before handing it on. changeClicked asks
 * the Dialogs for a folder and takes it when some sura of the list has a readable whole-sura
 * recording at recordingPath, or the folder holds a readable per-verse file of one of them. Only
 * then is folderChanged called, and only once it returns is the folder shown and the dialog
 * accepted; a throw leaves the dialog up with the old folder.
 */
#include "shell/Mp3FolderDialog.h"

#include "content/SuraContent.h"
#include "core/SuraCatalogue.h"
#include "platform/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <utility>

namespace sarovend {

namespace {

const QString kMessageTitle = QStringLiteral("Sarovend");

QString withTrailingSlash(const QString& folder) {
    // "/music" becomes "/music/"; "/music/" is returned unchanged.
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// A recording counts when it is a regular file (or a link to one) that opens for reading. The
// type is checked first, so that a pipe of that name is never opened.
bool readableRecording(const QString& path) {
    // isFile follows a link to its target, so a link to a regular file counts.
    if (!QFileInfo(path).isFile()) return false;
    QFile file(path);
    // The file is closed again when it leaves scope; only the opening matters.
    return file.open(QIODevice::ReadOnly);
}

// Whether the folder holds a readable verse file (SSSVVV.mp3 or .MP3) of one of the suras.
bool holdsVerseRecording(const QString& folder, const std::vector<int>& suras) {
    // Group 1 holds the sura digits: "114001.mp3" gives 114. Mixed case such as ".Mp3" does not
    // match.
    static const QRegularExpression verseFile(QStringLiteral("^(\\d{3})\\d{3}\\.(mp3|MP3)$"));
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        const QRegularExpressionMatch match = verseFile.match(name);
        // The name and sura checks come before the open, so only matching files are opened.
        if (match.hasMatch() && std::find(suras.begin(), suras.end(), match.captured(1).toInt()) != suras.end() &&
            readableRecording(QDir(folder).filePath(name)))
            return true;
    }
    return false;
}

}  // namespace

Mp3FolderDialog::Mp3FolderDialog(const QString& mp3Folder, std::vector<int> suraNumbers, Dialogs& dialogs,
                                 FolderChanged folderChanged, QWidget* parent)
    : SecondaryDialog(QStringLiteral("Set Sarovend MP3 Folder"), parent), suraNumbers_(std::move(suraNumbers)),
      dialogs_(dialogs), folderChanged_(std::move(folderChanged)) {
    setObjectName(QStringLiteral("Mp3FolderDialog"));

    currentFolderLabel = new QLabel(QStringLiteral("Current MP3 Folder"), this);
    folderEdit = new QLineEdit(this);
    folderEdit->setObjectName(QStringLiteral("folderEdit"));
    folderEdit->setReadOnly(true);
    folderEdit->setMinimumWidth(380);
    currentFolderLabel->setBuddy(folderEdit);
    changeButton = new QPushButton(QStringLiteral("&Change"), this);
    changeButton->setObjectName(QStringLiteral("changeButton"));
    closeButton = new QPushButton(QStringLiteral("&Close"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    for (QPushButton* button : {changeButton, closeButton}) {
        button->setAutoDefault(false);
        button->setMinimumWidth(90);
    }
    connect(changeButton, &QPushButton::clicked, this, &Mp3FolderDialog::changeClicked);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(changeButton);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 12);
    layout->addWidget(currentFolderLabel);
    layout->addWidget(folderEdit);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    fixBorder();

    showFolder(mp3Folder);
}

QString Mp3FolderDialog::recordingPath(const QString& folder, int sura) {
    // The folder, with a trailing slash, and the sura's three-digit number are passed to
    // recordingFile.
    return QString::fromStdString(
        sarovend::recordingFile(withTrailingSlash(folder).toStdString(), threeDigitSuraNumber(sura)));
}

void Mp3FolderDialog::showFolder(const QString& folder) {
    folderEdit->setText(folder);
    folderEdit->setCursorPosition(0);
}

void Mp3FolderDialog::changeClicked() {
    const QString path =
        dialogs_.chooseFolder(this, QStringLiteral("Choose the MP3 Folder for Sarovend"), folderEdit->text());
    // An empty path means the chooser was cancelled; nothing changes.
    if (path.isEmpty()) return;

    // Whole-sura files are tried first; the folder is scanned for verse files only when none is
    // found.
    const bool anyFound = std::any_of(suraNumbers_.begin(), suraNumbers_.end(),
                                      [&](int sura) { return readableRecording(recordingPath(path, sura)); }) ||
                          holdsVerseRecording(path, suraNumbers_);
    if (!anyFound) {
        dialogs_.message(this, QMessageBox::NoIcon, kMessageTitle,
                         QStringLiteral("No Mp3 Files readable by Sarovend found in ") + path, QMessageBox::Ok);
        return;
    }

    // The slash is added after the check, so the callback and folderEdit both get the slash form.
    const QString folder = withTrailingSlash(path);
    try {
        // A null callback is skipped and the folder is still taken.
        if (folderChanged_) folderChanged_(folder);
    } catch (const std::exception& error) {
        dialogs_.message(this, QMessageBox::NoIcon, kMessageTitle, QString::fromLocal8Bit(error.what()),
                         QMessageBox::Ok);
        // Returning here keeps the dialog up with the old folder shown.
        return;
    }
    showFolder(folder);
    // Hides the dialog; it may be shown again with the new folder already in folderEdit.
    accept();
}

}  // namespace sarovend
