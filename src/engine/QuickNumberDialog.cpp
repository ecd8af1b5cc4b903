/*
 * Asks for a number in a single line edit under a caption, and filters every key through
 * txtSuraNo_KeyPress before the edit sees it. Esc closes the dialog as rejected, characters
 * outside typable_ are swallowed, and each other key except backspace goes to acceptKey. The text
 * is cleared each time the dialog is shown, and valueOf reads its leading digits for typedValue
 * and typedValueWithDigit.
 */
#include "engine/QuickNumberDialog.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace sarovend {

QuickNumberDialog::QuickNumberDialog(const QString& caption, const QString& what, const QString& unit,
                                     const QString& typable, QWidget* parent)
    : EngineDialog(caption, parent), typable_(typable) {
    Label1[0] = new QLabel(what, this);
    Label2 = new QLabel(unit, this);
    txtSuraNo = new QLineEdit(this);
    txtSuraNo->setContextMenuPolicy(Qt::NoContextMenu);
    txtSuraNo->setAcceptDrops(false);
    // Wide enough for eight digits plus 12 pixels of frame.
    txtSuraNo->setMaximumWidth(txtSuraNo->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 12);
    txtSuraNo->installEventFilter(this);
    Label1[1] = new QLabel(QStringLiteral("Press Esc to close"), this);

    auto* layout = new QGridLayout(this);
    layout->addWidget(Label1[0], 0, 0, 1, 2);
    layout->addWidget(Label2, 1, 0);
    layout->addWidget(txtSuraNo, 1, 1, Qt::AlignLeft);
    layout->addWidget(Label1[1], 2, 0, 1, 2);
    fixBorder();

    connect(txtSuraNo, &QLineEdit::textChanged, this, [this] { txtSuraNo_Change(); });
}

// Reads digits from the start and stops at the first other character, capping the value at
// kValueLimit after each digit: "12v" gives 12, and an empty text gives 0.
long QuickNumberDialog::valueOf(const QString& text) {
    long value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
        value = std::min(value * 10 + (c.unicode() - '0'), kValueLimit);
    }
    return value;
}

long QuickNumberDialog::typedValue() const { return valueOf(txtSuraNo->text()); }

// The value the text would have with one more digit: "12" gives 120.
long QuickNumberDialog::typedValueWithDigit() const { return valueOf(txtSuraNo->text() + QLatin1Char('0')); }

void QuickNumberDialog::txtSuraNo_KeyPress(int& KeyAscii) {
    if (KeyAscii == 27) {
        KeyAscii = 0;
        done(Rejected);
    } else if (KeyAscii != 8 && KeyAscii != 13 && !typable_.contains(QChar(KeyAscii))) {
        KeyAscii = 0;
    } else if (KeyAscii != 8) {
        acceptKey(KeyAscii);
    }
}

bool QuickNumberDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtSuraNo && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (!text.isEmpty()) {
            int KeyAscii = text.at(0).unicode();
            txtSuraNo_KeyPress(KeyAscii);
            // Zero means the key was handled or refused, so the line edit never sees it; any other
            // key goes on to the edit.
            if (KeyAscii == 0) return true;
        }
    }
    return EngineDialog::eventFilter(watched, event);
}

void QuickNumberDialog::showEvent(QShowEvent* event) {
    txtSuraNo->clear();
    txtSuraNo->setFocus();
    EngineDialog::showEvent(event);
}

}  // namespace sarovend
