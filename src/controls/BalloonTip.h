#pragma once
// One tooltip window that shows tips for the widgets added to it, with its own delay, display
// time, widest tip and font.

#include <QFont>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class QTimer;
class QWidget;

namespace sarovend {

class BalloonTip : public QObject {
    Q_OBJECT
public:
    explicit BalloonTip(QObject* parent = nullptr);
    ~BalloonTip() override;

    void create(QWidget* parentWidget);
    void destroy();

    int maxWidth() const { return maxWidth_; }
    void setMaxWidth(int value);
    // Times in milliseconds, clamped to 0..32767 (the caller's variable is clamped too).
    int visibleTime() const { return visibleTime_; }
    void setVisibleTime(int& timeMs);
    void setVisibleTime(int&& timeMs) { setVisibleTime(timeMs); }
    int delayTime() const { return delayTime_; }
    void setDelayTime(int& timeMs);
    void setDelayTime(int&& timeMs) { setDelayTime(timeMs); }
    // A null description changes nothing.
    void setFont(const QFont* textFont);
    // The font the object owns now (none before the first setFont).
    const QFont* ownedFont() const { return font_.get(); }

    void addControl(QWidget* control, const QString& caption, bool centerTip = false);
    void updateControl(QWidget* control, const QString& caption, bool centerTip = false);

    // The tip text of a tool (empty when not added), and the tip window while shown.
    QString toolText(const QWidget* control) const;
    QLabel* tipWindow() const { return tip_.data(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Tool {
        QPointer<QWidget> widget;
        QString caption;
        bool center = false;
    };
    Tool* findTool(const QWidget* w);
    const Tool* findTool(const QWidget* w) const;
    void showTip();
    void hideTip();
    void applyFont();

    QPointer<QWidget> owner_;
    QPointer<QLabel> tip_;  // a child of the owner, which may go first
    QTimer* delayTimer_ = nullptr;
    QTimer* popTimer_ = nullptr;
    int maxWidth_ = 300;
    int visibleTime_ = 5000;
    int delayTime_ = 500;
    std::unique_ptr<QFont> font_;
    std::vector<Tool> tools_;
    QPointer<QWidget> hovered_;
    bool poppedOut_ = false;  // the tip of the hovered tool timed out; shown again after leaving
};

}  // namespace sarovend
