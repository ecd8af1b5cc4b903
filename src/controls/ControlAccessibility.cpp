/*
 * Gives screen readers a view of the program's own controls through a factory that Qt asks for
 * each widget's interface. The factory picks an interface class by the widget's type or by
 * properties stored on it, and leaves every other widget to Qt. Pressing through an interface
 * sends a real mouse click or calls the button's click, so the control reacts as it does to the
 * user. The setters drop a cached interface that no longer matches, so the factory builds it
 * again.
 */
#include "controls/ControlAccessibility.h"

#include "controls/AnimatedGifView.h"
#include "controls/ImageLink.h"
#include "controls/PictureButton.h"
#include "controls/PictureSlider.h"
#include "controls/SpokenNotice.h"
#include "controls/StyledButton.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>

namespace sarovend {

namespace {

// Property names under which setPressableRole and setAccessKey store their values; the factory and
// KeyedButtonAccess read them back.
constexpr char kRoleProperty[] = "sarovendPressableRole";
constexpr char kAccessKeyProperty[] = "sarovendAccessKey";

// A left click at the middle of the widget, as the mouse gives it.
void clickAtCentre(QWidget* widget) {
    const QPointF local = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(local);
    // Press and then release are sent at once to the widget's own handlers, both at the centre, so
    // a handler that checks the point lies inside the widget accepts them; like a real release,
    // the release event holds no buttons.
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// A control that a click acts on: its press action is that click.
class PressableAccess : public QAccessibleWidget {
public:
    PressableAccess(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // A picture option reports itself checkable, with its value as the checked state.
        if (const auto* option = qobject_cast<const PictureOption*>(widget())) {
            s.checkable = true;
            s.checked = option->value();
        }
        return s;
    }
    // An option without a name of its own is named by its caption.
    QString text(QAccessible::Text t) const override {
        if (const auto* option = qobject_cast<const PictureOption*>(widget());
            option && t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return option->caption();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& actionName) override {
        if (actionName == pressAction() && widget()->isEnabled()) clickAtCentre(widget());
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// A button (a check box) whose key the window handles: the key is its shortcut, and its action
// is a click, so it acts as the user's click does.
class KeyedButtonAccess : public QAccessibleWidget {
public:
    explicit KeyedButtonAccess(QAbstractButton* button)
        : QAccessibleWidget(button, button->isCheckable() ? QAccessible::CheckBox : QAccessible::Button) {}

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = button()->isCheckable();
        s.checked = button()->isChecked();
        s.pressed = button()->isDown();
        return s;
    }
    QString text(QAccessible::Text t) const override {
        // The accelerator is the key sequence stored by setAccessKey, in the platform's own
        // spelling.
        if (t == QAccessible::Accelerator) return key();
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            QString name = button()->text();
            // Mnemonic marks are dropped from the caption: "&Next" is named "Next".
            return name.remove(QLatin1Char('&'));
        }
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override {
        // A disabled button offers no action at all.
        if (!widget()->isEnabled()) return {};
        return {action()};
    }
    void doAction(const QString& actionName) override {
        if (actionName == action() && widget()->isEnabled()) button()->click();
    }
    QStringList keyBindingsForAction(const QString& actionName) const override {
        if (actionName == action()) return {key()};
        return {};
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
    // A checkable button toggles; any other is pressed.
    QString action() const { return button()->isCheckable() ? toggleAction() : pressAction(); }
    QString key() const {
        return widget()->property(kAccessKeyProperty).value<QKeySequence>().toString(QKeySequence::NativeText);
    }
};

class SliderAccess : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit SliderAccess(PictureSlider* slider) : QAccessibleWidget(slider, QAccessible::Slider) {}

    // The value interface is handed out from this same object, so a reader finds the current
    // value, the bounds and the step here.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return slider()->valueText();
        return QAccessibleWidget::text(t);
    }
    // In the slider's value unit: the number a screen reader says is the one the value text shows.
    QVariant currentValue() const override { return slider()->spokenNumber(slider()->curPosition()); }
    void setCurrentValue(const QVariant& value) override {
        // Setting a value is ignored while the slider is disabled; otherwise the spoken number is
        // mapped back to a position and the slider is moved there.
        if (slider()->enabled()) slider()->moveTo(slider()->positionOfSpoken(value.toInt()));
    }
    QVariant maximumValue() const override { return slider()->spokenNumber(slider()->max()); }
    QVariant minimumValue() const override { return slider()->spokenNumber(slider()->min()); }
    // The smallest step is the arrow step in value units, never below 1: an arrow step of 5 with a
    // unit of 10 gives 0, which is reported as 1.
    QVariant minimumStepSize() const override { return std::max(slider()->arrowStep() / unit(), 1); }

private:
    PictureSlider* slider() const { return static_cast<PictureSlider*>(widget()); }
    int unit() const { return slider()->valueUnit(); }
};

QAccessibleInterface* controlInterface(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return nullptr;
    // The checks run in this order and the first match wins, so a widget that matches several
    // checks gets the earliest interface class.
    if (auto* slider = qobject_cast<PictureSlider*>(widget)) return new SliderAccess(slider);
    if (qobject_cast<PictureOption*>(widget)) return new PressableAccess(widget, QAccessible::RadioButton);
    if (qobject_cast<PictureButton*>(widget) || qobject_cast<StyledButton*>(widget) || qobject_cast<ImageLink*>(widget))
        return new PressableAccess(widget, QAccessible::Button);
    // A plain button gets the keyed interface only after setAccessKey has given it a key.
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && widget->property(kAccessKeyProperty).isValid())
        return new KeyedButtonAccess(button);
    const QVariant role = widget->property(kRoleProperty);
    if (role.isValid()) return new PressableAccess(widget, static_cast<QAccessible::Role>(role.toInt()));
    if (qobject_cast<AnimatedGifView*>(widget)) return new QAccessibleWidget(widget, QAccessible::Graphic);
    // Nameless: a screen reader then says its text alone, not the word "notification" first.
    if (qobject_cast<SpokenNotice*>(widget)) return new QAccessibleWidget(widget, QAccessible::Notification);
    // Returning nullptr leaves the widget to Qt's other factories and its default interfaces.
    return nullptr;
}

}  // namespace

void installControlAccessibility() {
    // The lambda runs once per process, so repeated calls install the factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(controlInterface);
        return true;
    }();
    (void)installed;
}

void setPressableRole(QWidget* widget, QAccessible::Role role) {
    widget->setProperty(kRoleProperty, static_cast<int>(role));
    // An interface made before (an event about the widget makes one) is made again.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget);
    // Only an interface whose role differs is deleted; the next query builds it afresh through the
    // factory with the new role.
    if (made && made->role() != role) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void setAccessKey(QWidget* button, const QKeySequence& key) {
    // The factory is installed here as well, so a key set before any other call still reaches a
    // screen reader.
    installControlAccessibility();
    button->setProperty(kAccessKeyProperty, QVariant::fromValue(key));
    // An interface made before is made again with the key.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(button);
        made && made->text(QAccessible::Accelerator) != key.toString(QKeySequence::NativeText))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

}  // namespace sarovend
