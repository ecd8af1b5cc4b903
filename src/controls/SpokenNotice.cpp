#include "controls/SpokenNotice.h"

#include "controls/ControlAccessibility.h"

#include <QAccessible>
#include <QLabel>
#include <QStatusBar>

namespace sarovend {

SpokenNotice::SpokenNotice(QWidget* window) : QWidget(nullptr), text_(new QLabel(this)) {
    installControlAccessibility();
    setObjectName(QStringLiteral("spokenNotice"));
    auto* bar = new QStatusBar(window);
    bar->setObjectName(QStringLiteral("spokenNoticeBar"));
    bar->setSizeGripEnabled(false);
    bar->addWidget(this);
    hide();
    bar->hide();
}

void SpokenNotice::say(const QString& text) {
    // The text is read when the event is handled, a little later: it stays until the next one.
    text_->setText(text);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

}  // namespace sarovend
