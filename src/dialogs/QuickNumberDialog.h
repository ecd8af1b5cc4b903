#pragma once
// The two quick selection dialogs ("Quick Sura Select", "Move to Verse"): one text box for a
// number that is accepted as soon as no further digit could make sense, and three labels. A
// dialog is hidden, not destroyed, when it finishes; its text box is emptied each time it is
// shown.
//
// Keys typed into numberEdit reach numberKeyTyped as their character (keyAscii) before the
// box sees them; keys without a character (arrows, Delete, Home) are the box's own. The box
// has no context menu and takes no drops, so its text holds only what the filters let through.

#include "dialogs/RecitationDialog.h"

#include <array>

class QLabel;
class QLineEdit;

namespace sarovend {

class QuickNumberDialog : public RecitationDialog {
    Q_OBJECT
public:
    QLineEdit* numberEdit = nullptr;
    std::array<QLabel*, 2> textLabels{};
    QLabel* unitLabel = nullptr;

    // The leading decimal value of a text, 0 when it starts with no digit ("12v" gives 12).
    // Values beyond kValueLimit count as kValueLimit, which is larger than any number compared.
    static constexpr long kValueLimit = 1'000'000000L;
    static long valueOf(const QString& text);

protected:
    // typable: the characters the box takes besides Backspace, Enter and Esc.
    QuickNumberDialog(const QString& caption, const QString& what, const QString& unit, const QString& typable,
                      QWidget* parent);

    // A key typed into numberEdit whose character (keyAscii: 13 Enter, or one of typable) has
    // passed the filter; set keyAscii to 0 to discard the key.
    virtual void acceptKey(int& keyAscii) = 0;
    // The text of numberEdit changed (also when it is emptied).
    virtual void numberChanged() = 0;

    // The value of the text, and of the text with a "0" appended: above a limit, no further digit
    // can follow.
    long typedValue() const;
    long typedValueWithDigit() const;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // keyAscii: the character of a key typed into numberEdit (8 Backspace, 13 Enter, 27 Esc).
    // Any other character than those and the typable ones is discarded; Esc is discarded and
    // closes the dialog. Set to 0: the key is discarded.
    void numberKeyTyped(int& keyAscii);

    QString typable_;
};

}  // namespace sarovend
