/*
 * Shows the program's about dialog with its mark, name and description, a startup checkbox and a
 * Close button. The caller passes whether the dialog appears at startup and, after it closes,
 * reads the choice back through showAtStartup.
 */
#include "shell/frmAbout.h"

#include "shell/PanelArt.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace sarovend {

frmAbout::frmAbout(bool showAtStartup, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Sarovend"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 192, 192));
    setPalette(pal);
    setAutoFillBackground(true);

    const PanelColors colors;
    auto* mark = new QLabel(this);
    mark->setPixmap(PanelArt::programMark(colors, 48));
    auto* name = new QLabel(QStringLiteral("<b style='font-size:15pt'>Sarovend 3.1</b><br>"
                                           "Recitations of the Quran with the Arabic text and three translations."),
                            this);
    name->setWordWrap(true);
    chkStartup_ = new QCheckBox(QStringLiteral("&Don't show this screen on startup"), this);
    // The box asks the opposite question, so it is checked when showAtStartup is false, and
    // showAtStartup below inverts it back.
    chkStartup_->setChecked(!showAtStartup);
    auto* cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setAutoDefault(false);  // Enter does not close the dialog
    // Close accepts the dialog, while the title bar's close button rejects it, as QDialog does.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->addWidget(mark, 0, Qt::AlignTop);
    top->addWidget(name, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chkStartup_);
    bottom->addStretch();
    bottom->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(12);
    layout->addLayout(bottom);
    setFixedWidth(420);
}

bool frmAbout::showAtStartup() const { return !chkStartup_->isChecked(); }

}  // namespace sarovend
