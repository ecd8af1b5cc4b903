#include "window/commands/PaneTitles.h"

#include "core/PaneNames.h"
#include "window/MainWindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QFontInfo>
#include <QFontMetrics>

namespace sarovend {

namespace {

// The caption strip's buttons begin here (the first is the panel's Move Down image).
QLabel* stripButton(MainWindow& w, int panel) { return w.minimizeOrDownIcons[static_cast<std::size_t>(panel)]; }

// Fits a name into its check box: in the box's own font, else in one down to four fifths of its
// size, else cut short.
QString fitInto(QCheckBox* box, const QString& name) {
    box->setText(QStringLiteral("x"));
    const int frame = box->sizeHint().width() - box->fontMetrics().horizontalAdvance(QStringLiteral("x"));
    const int room = box->width() - frame;
    QFont font = box->font();
    const int pixels = QFontInfo(font).pixelSize();
    for (int size = pixels; size * 5 >= pixels * 4; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(name) <= room) break;
    }
    if (QFontMetrics(font).horizontalAdvance(name) > room) font.setPixelSize(pixels);
    box->setFont(font);
    return QFontMetrics(font).elidedText(name, Qt::ElideRight, room);
}

}  // namespace

void showPaneTitles(MainWindow& w, const PaneNames& names) {
    for (int panel = 2; panel <= 4; ++panel) {
        const Translation translation = PaneNames::ofPanel(panel);
        const auto i = static_cast<std::size_t>(panel);

        QLabel* caption = w.captionLabels[i];
        const int room = stripButton(w, panel)->x() - caption->x() - 4;
        caption->setText(caption->fontMetrics().elidedText(names.caption(translation), Qt::ElideRight, room));
        caption->setAccessibleName(names.title(translation));
        caption->adjustSize();
        caption->setFixedHeight(14);

        QCheckBox* box = w.paneCheckBoxes[i];
        const QString name = names.name(translation);
        const QString shown = fitInto(box, name);
        box->setText(shown);
        box->setToolTip(shown == name ? QString() : name);
        box->setAccessibleName(name);
    }
}

}  // namespace sarovend
