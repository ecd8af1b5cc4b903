/*
 * Builds a dialog with one number box and routes each typed character through numberKeyTyped
 * before the box sees it. Subclasses get acceptKey for the keys that pass and numberChanged for
 * each change of the text. valueOf reads the box's leading digits, capped at kValueLimit.
 */
#include "dialogs/QuickNumberDialog.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace sarovend {

QuickNumberDialog::QuickNumberDialog(const QString& caption, const QString& what, const QString& unit,
                                     const QString& typable, QWidget* parent)
    : RecitationDialog(caption, parent), typable_(typable) {
    textLabels[0] = new QLabel(what, this);
    unitLabel = new QLabel(unit, this);
    numberEdit = new QLineEdit(this);
    numberEdit->setContextMenuPolicy(Qt::NoContextMenu);
    numberEdit->setAcceptDrops(false);
    // Wide enough for eight digits, plus a margin.
    numberEdit->setMaximumWidth(numberEdit->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 12);
    numberEdit->installEventFilter(this);
    unitLabel->setBuddy(numberEdit);
    textLabels[1] = new QLabel(QStringLiteral("Press Esc to close"), this);

    auto* layout = new QGridLayout(this);
    layout->addWidget(textLabels[0], 0, 0, 1, 2);
    layout->addWidget(unitLabel, 1, 0);
    layout->addWidget(numberEdit, 1, 1, Qt::AlignLeft);
    layout->addWidget(textLabels[1], 2, 0, 1, 2);
    fixBorder();

    connect(numberEdit, &QLineEdit::textChanged, this, [this] { numberChanged(); });
}

long QuickNumberDialog::valueOf(const QString& text) {
    long value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
        // Each step is capped, so "99999999999" gives kValueLimit.
        value = std::min(value * 10 + (c.unicode() - '0'), kValueLimit);
    }
    return value;
}

long QuickNumberDialog::typedValue() const { return valueOf(numberEdit->text()); }

// Appending "0" gives the smallest value one more digit could make: "12" gives 120.
long QuickNumberDialog::typedValueWithDigit() const { return valueOf(numberEdit->text() + QLatin1Char('0')); }

void QuickNumberDialog::numberKeyTyped(int& keyAscii) {
    if (keyAscii == 27) {
        keyAscii = 0;
        done(Rejected);
    } else if (keyAscii != 8 && keyAscii != 13 && !typable_.contains(QChar(keyAscii))) {
        keyAscii = 0;
    } else if (keyAscii != 8) {
        acceptKey(keyAscii);
    }
}

bool QuickNumberDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == numberEdit && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (!text.isEmpty()) {
            int keyAscii = text.at(0).unicode();
            numberKeyTyped(keyAscii);
            // A key whose keyAscii was set to 0 is consumed, so the box never sees it.
            if (keyAscii == 0) return true;
        }
    }
    return RecitationDialog::eventFilter(watched, event);
}

void QuickNumberDialog::showEvent(QShowEvent* event) {
    // Clearing a box that held text fires textChanged, and so numberChanged.
    numberEdit->clear();
    numberEdit->setFocus();
    RecitationDialog::showEvent(event);
}

}  // namespace sarovend
