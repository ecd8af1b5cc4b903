#pragma once
// What a screen reader says of a window's controls: every control that takes the keyboard has a
// name, and no two share one. Names are read through Qt's accessibility interfaces, the way the
// screen reader gets them (an own accessible name, else the text of the label whose buddy the
// control is, else a button's text).

#include <QAbstractButton>
#include <QAccessible>
#include <QMap>
#include <QStringList>
#include <QWidget>

namespace sarovend::testing {

// The controls under window that take the keyboard: by Tab, a click, or the arrows within a
// group of options (whose other options Qt takes out of the Tab order). Hidden ones count too.
inline QList<QWidget*> keyboardControls(const QWidget& window) {
    QList<QWidget*> controls;
    for (QWidget* w : window.findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus && !w->focusProxy()) controls << w;
    return controls;
}

// How a problem names a control: its class, object name and text.
inline QString describe(const QWidget* w) {
    QString text = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty()) text += QLatin1Char(' ') + w->objectName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        text += QStringLiteral(" \"%1\"").arg(button->text());
    return text;
}

// The name a screen reader speaks for a control.
inline QString spokenName(QWidget* w) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name).trimmed() : QString();
}

// The controls of window without a name, and the names more than one control has; empty when a
// screen reader can tell every control apart.
inline QStringList namingProblems(const QWidget& window) {
    QStringList problems;
    QMap<QString, QStringList> byName;
    for (QWidget* w : keyboardControls(window)) {
        const QString name = spokenName(w);
        if (name.isEmpty())
            problems << describe(w) + QStringLiteral(" has no name");
        else
            byName[name] << describe(w);
    }
    for (auto it = byName.cbegin(); it != byName.cend(); ++it)
        if (it.value().size() > 1)
            problems << QStringLiteral("\"%1\" names %2").arg(it.key(), it.value().join(QStringLiteral(", ")));
    return problems;
}

}  // namespace sarovend::testing
