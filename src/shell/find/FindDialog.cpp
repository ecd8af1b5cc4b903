/*
 * A search dialog over a VerseIndex. Each change in the word field runs search(), which splits the
 * text into query words, asks the index for the matching verses and resets ResultModel with both.
 * The model gives each row a heading, its pane's name, its line and the ranges of the query words
 * in that line. ResultDelegate draws these in two lines in the panes' colours, starting the line
 * so that its first mark shows, and lays out right-to-left lines on their own. recite() keeps the
 * current result in chosen_ and accepts; the event filter passes arrow and page keys from the
 * field to the list.
 */
#include "shell/find/FindDialog.h"

#include "core/PaneNames.h"
#include "core/SuraCatalogue.h"
#include "platform/CodePage.h"
#include "platform/ScriptFace.h"

#include <QAbstractListModel>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace sarovend::find {

// The results of the last search, with what their rows show.
class ResultModel final : public QAbstractListModel {
public:
    // Only a reference to the index is held, so the index has to outlive the model.
    explicit ResultModel(const VerseIndex& index, QObject* parent) : QAbstractListModel(parent), index_(index) {}

    // A reset, not row inserts: the views drop their current index, and search() then sets it
    // again.
    void setResults(std::vector<FoundVerse> results, std::vector<std::string> words) {
        beginResetModel();
        results_ = std::move(results);
        words_ = std::move(words);
        endResetModel();
    }
    const std::vector<FoundVerse>& results() const { return results_; }
    void setPaneNames(const PaneNames& names) { names_ = names; }

    int rowCount(const QModelIndex& parent = {}) const override {
        // A flat list: only the invisible root has rows.
        return parent.isValid() ? 0 : static_cast<int>(results_.size());
    }

    // "2:255  AL-BAQARA", the pane and the line of the result in row.
    QString heading(int row) const {
        // The row is not checked here; data() and the delegate pass only rows of valid indexes.
        const FoundVerse& f = results_[static_cast<std::size_t>(row)];
        const std::string_view name = suraName(f.sura);
        return QStringLiteral("%1:%2  %3")
            .arg(f.sura)
            .arg(verseOfEntry(f.sura, f.entry))
            .arg(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    }
    QString pane(int row) const {
        return names_.name(index_.line(results_[static_cast<std::size_t>(row)].line).translation);
    }
    QString line(int row) const {
        const VerseLine& found = index_.line(results_[static_cast<std::size_t>(row)].line);
        // The line is kept in data form and decoded according to its utf8 flag.
        return fromDataText(found.text, found.utf8);
    }
    // The ranges are worked out again from the decoded text at each call, so they index QString
    // characters.
    std::vector<std::pair<int, int>> marks(const QString& text) const { return markedRanges(text, words_); }

    QVariant data(const QModelIndex& index, int role) const override {
        // Rejects an index that points past the current results.
        if (!index.isValid() || index.row() >= rowCount()) return {};
        switch (role) {
            case Qt::DisplayRole:
                // The delegate draws the parts itself; this joined text, such as "2:255  AL-BAQARA
                // (pane): line", is what the view reports as the row's text.
                return heading(index.row()) + QStringLiteral(" (") + pane(index.row()) + QStringLiteral("): ") +
                       line(index.row());
            case Qt::ToolTipRole:
                return line(index.row());
            default:
                return {};
        }
    }

private:
    const VerseIndex& index_;
    PaneNames names_;
    std::vector<FoundVerse> results_;
    std::vector<std::string> words_;
};

namespace {

// In pixels. sizeHint adds it three times, above, between and below the two lines, as paint
// offsets them.
constexpr int kPadding = 4;

// A result in two lines: the verse, its sura and its pane; then the line, from shortly before
// its first mark, with the query's words in bold on a lighter ground.
class ResultDelegate final : public QStyledItemDelegate {
public:
    ResultDelegate(const ResultModel& model, const PaneColours& colours, QObject* parent)
        : QStyledItemDelegate(parent), model_(model), colours_(colours) {}

    // A row is as tall as the fonts it is drawn in: the heading's, then the line's (a
    // right-to-left line is drawn in its script's font, whose marks reach further down).
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QFontMetrics fm(option.font);
        // Three paddings match paint: the area starts one padding down, and the second baseline
        // sits a line height plus a padding below it.
        return {200, fm.height() + lineHeight(option.font, model_.line(index.row())) + 3 * kPadding};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        painter->save();
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        const QColor back = selected ? option.palette.color(QPalette::Highlight) : colours_.back;
        const QColor ink = selected ? option.palette.color(QPalette::HighlightedText) : colours_.text;
        painter->fillRect(option.rect, back);
        // A thin rule at the row's bottom, a shade darker than its ground, separates the results.
        painter->setPen(selected ? back.darker(130) : colours_.back.darker(115));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());

        QFont plain = option.font;
        QFont bold = plain;
        bold.setBold(true);
        const QFontMetrics fm(plain), fmBold(bold);
        // The sides are inset twice as far as the top and bottom.
        const QRect area = option.rect.adjusted(2 * kPadding, kPadding, -2 * kPadding, -kPadding);
        const int row = index.row();

        // The heading: the verse and sura in bold, the pane after them.
        painter->setPen(ink);
        painter->setFont(bold);
        const QString heading = model_.heading(row);
        painter->drawText(area.left(), area.top() + fm.ascent(), heading);
        painter->setFont(plain);
        // The pane follows the bold heading after the width of three plain blanks.
        painter->drawText(area.left() + fmBold.horizontalAdvance(heading) + fm.horizontalAdvance(QStringLiteral("   ")),
                          area.top() + fm.ascent(), model_.pane(row));

        // The line, in runs of plain and marked text, cut with an ellipsis where it leaves the row.
        const QString text = model_.line(row);
        const auto marks = model_.marks(text);
        // from is the first character of the line shown. When it is past 0, the line is led by an
        // ellipsis and a blank.
        int from = shownFrom(text, marks, fm, area.width());
        const QString lead = from > 0 ? QStringLiteral("\u2026 ") : QString();
        const int baseline = area.top() + fm.height() + kPadding + fm.ascent();
        int x = area.left();
        // Draws one run at x and moves x past it. Once a run had to be cut, x jumps to the right
        // edge, so the first test skips every later run.
        const auto draw = [&](const QString& run, bool marked) {
            if (x >= area.right()) return;
            const QFontMetrics& m = marked ? fmBold : fm;
            QString shown = run;
            if (x + m.horizontalAdvance(run) > area.right())
                shown = m.elidedText(run, Qt::ElideRight, area.right() - x);
            const int width = m.horizontalAdvance(shown);
            if (marked) {
                // The mark's ground reaches one pixel past the text on each side.
                const QRect ground(x - 1, baseline - m.ascent(), width + 2, m.height());
                painter->fillRect(ground, selected ? back.lighter(150) : markGround());
            }
            painter->setFont(marked ? bold : plain);
            painter->setPen(ink);
            painter->drawText(x, baseline, shown);
            x += width;
            if (shown != run) x = area.right();
        };
        if (text.isRightToLeft()) {
            // shift makes "mark index minus shift" an index into the shown string. With from 40
            // and a two-character lead, shift is 38, and a mark at 45 lands at 7: two for the lead
            // and five past from.
            drawRightToLeft(painter, lead + text.mid(from), marks, from - static_cast<int>(lead.size()),
                            QRect(area.left(), baseline - fm.ascent(), area.width(), lineHeight(plain, text)), plain,
                            ink, selected ? back.lighter(150) : markGround());
            // This return skips the restore at the end, so the painter is restored here.
            painter->restore();
            return;
        }
        if (!lead.isEmpty()) draw(lead, false);
        // Marks are walked in order. The gap from the last end to each mark's start is drawn
        // plain, and nothing is drawn when a mark starts at or before from.
        for (const auto& [begin, end] : marks) {
            if (begin > from) draw(text.mid(from, begin - from), false);
            draw(text.mid(begin, end - begin), true);
            from = end;
        }
        if (from < text.size()) draw(text.mid(from), false);
        painter->restore();
    }

private:
    static int lineHeight(const QFont& font, const QString& line) {
        const int latin = QFontMetrics(font).height();
        // If the Latin font is 16 pixels high and the script's font 22, a right-to-left line takes
        // 22.
        return line.isRightToLeft() ? std::max(latin, QFontMetrics(rightToLeftFont(font)).height()) : latin;
    }

    // A right-to-left line (Urdu, Arabic, Persian), laid out as a whole from the row's right
    // edge, the marks in bold on their ground; what does not fit is cut off at the left edge.
    // shift: the index in shown of the line's character 0 is -shift.
    static void drawRightToLeft(QPainter* painter, const QString& shown, const std::vector<std::pair<int, int>>& marks,
                                int shift, const QRect& row, const QFont& font, const QColor& ink,
                                const QColor& ground) {
        QTextLayout layout(shown, rightToLeftFont(font));
        // The whole string is one unwrapped line aligned right, so its beginning sits at the row's
        // right edge.
        QTextOption option(Qt::AlignRight);
        option.setTextDirection(Qt::RightToLeft);
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        QList<QTextLayout::FormatRange> formats;
        for (const auto& [begin, end] : marks) {
            // Marks are clipped to the shown string. With shift 38, a mark [30, 36) ends before
            // index 0 and is dropped, while [36, 42) becomes [0, 4).
            const int start = std::max(0, begin - shift);
            if (end - shift <= start) continue;
            QTextLayout::FormatRange range;
            range.start = start;
            range.length = end - shift - start;
            range.format.setFontWeight(QFont::Bold);
            range.format.setBackground(ground);
            formats.append(range);
        }
        layout.setFormats(formats);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        // The line is given the row's width; the clip rect cuts off whatever overflows at the
        // left. That clip stays in force until paint restores the painter.
        if (line.isValid()) line.setLineWidth(row.width());
        layout.endLayout();
        painter->setClipRect(row);
        painter->setPen(ink);
        layout.draw(painter, row.topLeft());
    }

    // Where the line is shown from: its start when its first mark fits in the row from there,
    // else a word start that leaves that mark in the first three quarters of the row.
    static int shownFrom(const QString& text, const std::vector<std::pair<int, int>>& marks, const QFontMetrics& fm,
                         int width) {
        if (marks.empty()) return 0;
        const int markEnd = marks.front().second;
        // If everything up to the first mark's end fits the row, the line is shown from its start.
        if (fm.horizontalAdvance(text.left(markEnd)) <= width) return 0;
        // With a row 400 pixels wide and an ellipsis-and-blank 12 wide, room is 288.
        const int room = width * 3 / 4 - fm.horizontalAdvance(QStringLiteral("\u2026 "));
        int from = marks.front().first;
        // Moves back one word start at a time while the text from there to the mark's end still
        // fits in room, and stops at the first that does not. If even the nearest word start does
        // not fit, the line starts at the mark itself; index 0 is never taken here.
        for (int start = from - 1; start > 0; --start) {
            if (!text.at(start - 1).isSpace()) continue;  // not a word's start
            if (fm.horizontalAdvance(text.mid(start, markEnd - start)) > room) break;
            from = start;
        }
        return from;
    }

    QColor markGround() const {
        // A lighter shade of the panes' ground, or a darker one on a light ground.
        return colours_.back.lightness() > 200 ? colours_.back.darker(120) : colours_.back.lighter(145);
    }

    const ResultModel& model_;
    PaneColours colours_;
};

}  // namespace

FindDialog::FindDialog(const VerseIndex& index, const QString& query, const PaneColours& colours, QWidget* parent)
    : SecondaryDialog(QStringLiteral("Find Verse"), parent), index_(index) {
    setObjectName(QStringLiteral("FindDialog"));
    auto* prompt =
        new QLabel(QStringLiteral("Find the verses that hold these &words (in any order, in any translation):"), this);
    wordsEdit = new QLineEdit(this);
    wordsEdit->setObjectName(QStringLiteral("wordsEdit"));
    wordsEdit->setClearButtonEnabled(true);
    prompt->setBuddy(wordsEdit);

    // The model is a child of the dialog and the delegate a child of the list, so each is deleted
    // with its parent.
    model_ = new ResultModel(index_, this);
    resultList = new QListView(this);
    resultList->setObjectName(QStringLiteral("resultList"));
    resultList->setModel(model_);
    resultList->setItemDelegate(new ResultDelegate(*model_, colours, resultList));
    resultList->setUniformItemSizes(false);  // a right-to-left line takes a taller row
    resultList->setSelectionMode(QAbstractItemView::SingleSelection);
    resultList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    resultList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    resultList->setMinimumSize(640, 330);
    usePaneColours(resultList, colours);

    statusLabel = new QLabel(this);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    // The list has no label of its own: it is spoken as the status calls it ("3 verses").
    statusLabel->setBuddy(resultList);
    problemsLabel = new QLabel(this);
    problemsLabel->setObjectName(QStringLiteral("problemsLabel"));
    problemsLabel->setWordWrap(true);
    // At most three problems are named in the label: with five, three follow "Not searched:" and
    // then "; and 2 more". The tooltip lists them all.
    if (!index_.problems().empty()) {
        QStringList problems;
        for (const std::string& p : index_.problems()) problems << QString::fromStdString(p);
        const qsizetype shown = std::min<qsizetype>(problems.size(), 3);
        QString text = QStringLiteral("Not searched: ") + problems.mid(0, shown).join(QStringLiteral("; "));
        if (problems.size() > shown) text += QStringLiteral("; and %1 more").arg(problems.size() - shown);
        problemsLabel->setText(text);
        problemsLabel->setToolTip(problems.join(QLatin1Char('\n')));
    }
    problemsLabel->setVisible(!index_.problems().empty());

    reciteButton = new QPushButton(QStringLiteral("&Recite"), this);
    // As the default button, Recite takes Enter pressed in the field. Close is kept from becoming
    // default so Enter never closes the dialog.
    reciteButton->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(statusLabel, 1);
    buttons->addWidget(reciteButton);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(wordsEdit);
    layout->addWidget(resultList, 1);
    layout->addWidget(problemsLabel);
    layout->addLayout(buttons);
    fixBorder();

    // Every edit searches again. The signal is connected before the query is set, so setText below
    // already searches when the query is not empty.
    connect(wordsEdit, &QLineEdit::textChanged, this, &FindDialog::search);
    connect(resultList, &QListView::doubleClicked, this, &FindDialog::recite);
    connect(reciteButton, &QPushButton::clicked, this, &FindDialog::recite);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    wordsEdit->installEventFilter(this);

    // setText emits nothing when the query equals the field's empty text, so search() is called
    // once more to fill the status either way.
    wordsEdit->setText(query);
    wordsEdit->selectAll();
    search();
    wordsEdit->setFocus();
}

FindDialog::~FindDialog() = default;

void FindDialog::setPaneNames(const PaneNames& names) {
    model_->setPaneNames(names);
    resultList->viewport()->update();
}

QString FindDialog::query() const { return wordsEdit->text(); }

const std::vector<FoundVerse>& FindDialog::results() const { return model_->results(); }

int FindDialog::currentRow() const {
    const QModelIndex current = resultList->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void FindDialog::search() {
    // The same words drive the search and the marks drawn in each line.
    std::vector<std::string> words = queryWords(wordsEdit->text());
    std::vector<FoundVerse> found = index_.search(words);
    const auto count = static_cast<int>(found.size());
    model_->setResults(std::move(found), std::move(words));
    // The best result is made current so that Enter recites it at once. With no results the reset
    // leaves no current row, and the button is disabled.
    if (count > 0) resultList->setCurrentIndex(model_->index(0));
    reciteButton->setEnabled(count > 0);
    // An empty or blank field gets its own message instead of "no verse".
    if (wordsEdit->text().trimmed().isEmpty())
        statusLabel->setText(QStringLiteral("Type words of a verse."));
    else if (count == 0)
        statusLabel->setText(QStringLiteral("No verse holds all of these words."));
    else
        statusLabel->setText(count == 1 ? QStringLiteral("1 verse") : QStringLiteral("%1 verses").arg(count));
    // A list takes no name from its buddy label.
    resultList->setAccessibleName(statusLabel->text());
}

void FindDialog::recite() {
    const int row = currentRow();
    // With no current row nothing is chosen and the dialog stays open.
    if (row < 0) return;
    // The result is copied before accept(), so chosen() still answers after the dialog has closed.
    chosen_ = results()[static_cast<std::size_t>(row)];
    accept();
}

bool FindDialog::eventFilter(QObject* watched, QEvent* event) {
    // The keys that move through a list move through the results from the field too.
    if (watched == wordsEdit && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                // The key goes to the list and is consumed, so the field's cursor does not move.
                // Every other key reaches the field.
                QCoreApplication::sendEvent(resultList, event);
                return true;
            default:
                break;
        }
    }
    return SecondaryDialog::eventFilter(watched, event);
}

}  // namespace sarovend::find
