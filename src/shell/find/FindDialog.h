#pragma once
// "Find Verse": a field for words and the verses that hold them, searched as they are typed.
// Each result shows "sura:verse", the sura's name, the pane its line comes from and that line
// with the query's words marked. The arrow and page keys move through the results from the
// field as well; Enter, the Recite button or a double click choose the result and close the
// dialog; Esc closes it with nothing chosen.

#include "shell/SecondaryDialog.h"
#include "shell/find/VerseIndex.h"

#include <optional>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

namespace sarovend {
class PaneNames;
}

namespace sarovend::find {

class ResultModel;

class FindDialog : public SecondaryDialog {
    Q_OBJECT
public:
    // index outlives the dialog. query: the words to start with (selected, so typing replaces
    // them).
    // colours: the results are shown in the translation panes' colours.
    FindDialog(const VerseIndex& index, const QString& query, const PaneColours& colours, QWidget* parent = nullptr);
    ~FindDialog() override;
    // What the results call the panes their lines come from; the usual names until set.
    void setPaneNames(const PaneNames& names);

    // The verse chosen when the dialog closed; nothing when it was closed without one.
    const std::optional<FoundVerse>& chosen() const { return chosen_; }
    QString query() const;
    // The results now listed, best first.
    const std::vector<FoundVerse>& results() const;
    // The result row the Recite button would take (-1: none).
    int currentRow() const;

    QLineEdit* wordsEdit = nullptr;
    QListView* resultList = nullptr;
    QLabel* statusLabel = nullptr;
    QLabel* problemsLabel = nullptr;  // what the index could not read; hidden when all was read
    QPushButton* reciteButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void search();
    void recite();

    const VerseIndex& index_;
    ResultModel* model_ = nullptr;
    std::optional<FoundVerse> chosen_;
};

}  // namespace sarovend::find
