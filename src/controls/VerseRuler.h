#pragma once
// The verse ruler: evenly spaced red tick lines on a coloured background, placed under the
// range sliders so that the ticks mark verse positions along their tracks.

#include "controls/ColorValue.h"

#include <QWidget>
#include <vector>

namespace sarovend {

class VerseRuler : public QWidget {
    Q_OBJECT
public:
    explicit VerseRuler(QWidget* parent = nullptr);

    int verses() const { return verses_; }
    void setVerses(int value);  // stores and repaints at once, even when unchanged
    ColorValue backColor() const { return backColor_; }
    void setBackColor(ColorValue value);

    // The x of every line in twips for an inner width of widthTwips: n + 1 lines.
    static std::vector<double> linePositions(int verses, double widthTwips);
    std::vector<double> linePositions() const;

    int paintCount() const { return paintCount_; }

signals:
    void keyDown(QKeyCombination key);  // letters and digits by the key's place (KeyPlace.h)

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int verses_ = 0;
    ColorValue backColor_ = kSysButtonFace;
    int paintCount_ = 0;
};

}  // namespace sarovend
