/*
 * Two bookmark dialogs built on SecondaryDialog. AddBookmarkDialog shows a proposed bookmark's
 * range and asks for a name, and bookmark() returns the proposal with the trimmed name.
 * OrganiseBookmarksDialog lists its copy of the bookmarks, each row tagged with its index into
 * original_, so renaming, deleting and moving touch only the rows. bookmarks() then rebuilds the
 * list in row order from original_ with the edited names. Both OK handlers set a flag (added_,
 * confirmed_) before accept(), and updateButtons runs after each change to the current row or the
 * row count.
 */
#include "shell/bookmarks/BookmarkDialogs.h"

#include "core/SuraCatalogue.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace sarovend {

namespace {

// The index is stored on column 0 and stays with its item through take and insert, so it keeps
// pointing at the right original_ entry after any reordering.
constexpr int kIndexRole = Qt::UserRole;

QString suraText(int sura) {
    const std::string_view name = suraName(sura);
    // The length is passed explicitly, so the view does not need to end in a null character.
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

AddBookmarkDialog::AddBookmarkDialog(const Bookmark& proposed, QWidget* parent)
    : SecondaryDialog(QStringLiteral("Add Bookmark"), parent), proposed_(proposed) {
    setObjectName(QStringLiteral("AddBookmarkDialog"));
    auto* range =
        new QLabel(QStringLiteral("%1 %2 of sura %3, %4")
                       .arg(proposed.begin == proposed.end ? QStringLiteral("Verse") : QStringLiteral("Verses"))
                       .arg(rangeText(proposed.sura, proposed.begin, proposed.end).section(u':', 1))
                       .arg(proposed.sura)
                       .arg(suraText(proposed.sura)),
                   this);
    auto* prompt = new QLabel(QStringLiteral("&Name:"), this);
    nameEdit = new QLineEdit(proposed.name, this);
    nameEdit->setObjectName(QStringLiteral("nameEdit"));
    nameEdit->setMinimumWidth(320);
    // The proposed name starts selected, so typing replaces it.
    nameEdit->selectAll();
    prompt->setBuddy(nameEdit);

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    okButton = box->button(QDialogButtonBox::Ok);
    okButton->setDefault(true);
    // textChanged does not fire for the text set in the constructor, so OK starts enabled even for
    // an empty proposed name; the accepted handler checks the name again for that case.
    connect(nameEdit, &QLineEdit::textChanged, this,
            [this](const QString& text) { okButton->setEnabled(!text.trimmed().isEmpty()); });
    connect(box, &QDialogButtonBox::accepted, this, [this] {
        if (nameEdit->text().trimmed().isEmpty()) return;
        added_ = true;
        accept();
    });
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* name = new QHBoxLayout;
    name->addWidget(prompt);
    name->addWidget(nameEdit, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(range);
    layout->addLayout(name);
    layout->addWidget(box);
    fixBorder();
    nameEdit->setFocus();
}

// Starts from the proposal, so sura and range are unchanged and only the name comes from the edit.
Bookmark AddBookmarkDialog::bookmark() const {
    Bookmark b = proposed_;
    b.name = nameEdit->text().trimmed();
    return b;
}

OrganiseBookmarksDialog::OrganiseBookmarksDialog(std::vector<Bookmark> bookmarks, const PaneColours& colours,
                                                 QWidget* parent)
    : SecondaryDialog(QStringLiteral("Organise Bookmarks"), parent), original_(std::move(bookmarks)) {
    setObjectName(QStringLiteral("OrganiseBookmarksDialog"));
    bookmarkTree = new QTreeWidget(this);
    bookmarkTree->setObjectName(QStringLiteral("bookmarkTree"));
    bookmarkTree->setColumnCount(2);
    bookmarkTree->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Verses")});
    bookmarkTree->setRootIsDecorated(false);
    bookmarkTree->setUniformRowHeights(true);
    bookmarkTree->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    bookmarkTree->setMinimumSize(460, 260);
    usePaneColours(bookmarkTree, colours);
    bookmarkTree->header()->setStretchLastSection(false);
    bookmarkTree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    bookmarkTree->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    for (std::size_t i = 0; i < original_.size(); ++i) {
        const Bookmark& b = original_[i];
        // The Verses column shows the range's default name. Edits to it are never read back: the
        // handler below and bookmarks() use column 0 only.
        auto* item = new QTreeWidgetItem(bookmarkTree, {b.name, defaultBookmarkName(b.sura, b.begin, b.end)});
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        item->setData(0, kIndexRole, static_cast<int>(i));
    }
    // Only the name is edited; a name emptied takes back the one it had.
    connect(bookmarkTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (column != 0 || !item->text(0).trimmed().isEmpty()) return;
        // The name comes back from original_, not from the last accepted edit.
        item->setText(0, original_[static_cast<std::size_t>(item->data(0, kIndexRole).toInt())].name);
    });
    // The first row is made current, so the side buttons act on it straight away.
    if (!original_.empty()) bookmarkTree->setCurrentItem(bookmarkTree->topLevelItem(0));

    renameButton = new QPushButton(QStringLiteral("&Rename"), this);
    deleteButton = new QPushButton(QStringLiteral("&Delete"), this);
    moveUpButton = new QPushButton(QStringLiteral("Move &Up"), this);
    moveDownButton = new QPushButton(QStringLiteral("Move &Down"), this);
    for (QPushButton* button : {renameButton, deleteButton, moveUpButton, moveDownButton})
        button->setAutoDefault(false);
    connect(renameButton, &QPushButton::clicked, this, &OrganiseBookmarksDialog::renameCurrent);
    connect(deleteButton, &QPushButton::clicked, this, &OrganiseBookmarksDialog::deleteCurrent);
    connect(moveUpButton, &QPushButton::clicked, this, [this] { moveCurrent(-1); });
    connect(moveDownButton, &QPushButton::clicked, this, [this] { moveCurrent(1); });
    connect(bookmarkTree, &QTreeWidget::currentItemChanged, this, &OrganiseBookmarksDialog::updateButtons);

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(box, &QDialogButtonBox::accepted, this, [this] {
        confirmed_ = true;
        accept();
    });
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* side = new QVBoxLayout;
    for (QPushButton* button : {renameButton, deleteButton, moveUpButton, moveDownButton}) side->addWidget(button);
    side->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(bookmarkTree, 1);
    top->addLayout(side);
    auto* listLabel = new QLabel(QStringLiteral("The bookmarks in the order the menu lists them:"), this);
    listLabel->setBuddy(bookmarkTree);
    // Spoken without the label's colon.
    bookmarkTree->setAccessibleName(QStringLiteral("The bookmarks in the order the menu lists them"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(listLabel);
    layout->addLayout(top);
    layout->addWidget(box);
    fixBorder();
    updateButtons();
}

// Rows are read in their current order, and deleted rows no longer exist. For example, with
// originals A, B, C, deleting B and moving C up leaves rows tagged 2 and 0, giving [C, A].
std::vector<Bookmark> OrganiseBookmarksDialog::bookmarks() const {
    std::vector<Bookmark> list;
    for (int row = 0; row < bookmarkTree->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = bookmarkTree->topLevelItem(row);
        Bookmark b = original_[static_cast<std::size_t>(item->data(0, kIndexRole).toInt())];
        b.name = item->text(0).trimmed();
        list.push_back(std::move(b));
    }
    return list;
}

void OrganiseBookmarksDialog::renameCurrent() {
    if (QTreeWidgetItem* item = bookmarkTree->currentItem()) bookmarkTree->editItem(item, 0);
}

void OrganiseBookmarksDialog::deleteCurrent() {
    const int row = bookmarkTree->indexOfTopLevelItem(bookmarkTree->currentItem());
    if (row < 0) return;
    // takeTopLevelItem removes the item from the tree without freeing it, so it is deleted here.
    delete bookmarkTree->takeTopLevelItem(row);
    if (const int count = bookmarkTree->topLevelItemCount(); count > 0)
        bookmarkTree->setCurrentItem(bookmarkTree->topLevelItem(std::min(row, count - 1)));
    updateButtons();
}

void OrganiseBookmarksDialog::moveCurrent(int step) {
    const int row = bookmarkTree->indexOfTopLevelItem(bookmarkTree->currentItem());
    const int to = row + step;
    // Moving the top row up, the bottom row down, or with no current row does nothing.
    if (row < 0 || to < 0 || to >= bookmarkTree->topLevelItemCount()) return;
    QTreeWidgetItem* item = bookmarkTree->takeTopLevelItem(row);
    bookmarkTree->insertTopLevelItem(to, item);
    // Taking the item out moves the current row elsewhere, so the moved item is made current
    // again.
    bookmarkTree->setCurrentItem(item);
    updateButtons();
}

void OrganiseBookmarksDialog::updateButtons() {
    const int row = bookmarkTree->indexOfTopLevelItem(bookmarkTree->currentItem());
    const int count = bookmarkTree->topLevelItemCount();
    renameButton->setEnabled(row >= 0);
    deleteButton->setEnabled(row >= 0);
    moveUpButton->setEnabled(row > 0);
    // Move Down needs a row below the current one.
    moveDownButton->setEnabled(row >= 0 && row + 1 < count);
}

}  // namespace sarovend
