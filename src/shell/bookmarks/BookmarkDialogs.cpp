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

constexpr int kIndexRole = Qt::UserRole;

QString suraText(int sura) {
    const std::string_view name = suraName(sura);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

AddBookmarkDialog::AddBookmarkDialog(const Bookmark& proposed, QWidget* parent)
    : SecondaryDialog(QStringLiteral("Add Bookmark"), parent), proposed_(proposed) {
    setObjectName(QStringLiteral("AddBookmarkDialog"));
    auto* range = new QLabel(QStringLiteral("%1 %2 of sura %3, %4")
                                 .arg(proposed.begin == proposed.end ? QStringLiteral("Verse") : QStringLiteral("Verses"))
                                 .arg(rangeText(proposed.sura, proposed.begin, proposed.end).section(u':', 1))
                                 .arg(proposed.sura)
                                 .arg(suraText(proposed.sura)),
                             this);
    auto* prompt = new QLabel(QStringLiteral("&Name:"), this);
    txtName = new QLineEdit(proposed.name, this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setMinimumWidth(320);
    txtName->selectAll();
    prompt->setBuddy(txtName);

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    cmdOK = box->button(QDialogButtonBox::Ok);
    cmdOK->setDefault(true);
    connect(txtName, &QLineEdit::textChanged, this,
            [this](const QString& text) { cmdOK->setEnabled(!text.trimmed().isEmpty()); });
    connect(box, &QDialogButtonBox::accepted, this, [this] {
        if (txtName->text().trimmed().isEmpty()) return;
        added_ = true;
        accept();
    });
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* name = new QHBoxLayout;
    name->addWidget(prompt);
    name->addWidget(txtName, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(range);
    layout->addLayout(name);
    layout->addWidget(box);
    fixBorder();
    txtName->setFocus();
}

Bookmark AddBookmarkDialog::bookmark() const {
    Bookmark b = proposed_;
    b.name = txtName->text().trimmed();
    return b;
}

OrganiseBookmarksDialog::OrganiseBookmarksDialog(std::vector<Bookmark> bookmarks, const PaneColours& colours,
                                                 QWidget* parent)
    : SecondaryDialog(QStringLiteral("Organise Bookmarks"), parent), original_(std::move(bookmarks)) {
    setObjectName(QStringLiteral("OrganiseBookmarksDialog"));
    lstBookmarks = new QTreeWidget(this);
    lstBookmarks->setObjectName(QStringLiteral("lstBookmarks"));
    lstBookmarks->setColumnCount(2);
    lstBookmarks->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Verses")});
    lstBookmarks->setRootIsDecorated(false);
    lstBookmarks->setUniformRowHeights(true);
    lstBookmarks->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    lstBookmarks->setMinimumSize(460, 260);
    usePaneColours(lstBookmarks, colours);
    lstBookmarks->header()->setStretchLastSection(false);
    lstBookmarks->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lstBookmarks->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    for (std::size_t i = 0; i < original_.size(); ++i) {
        const Bookmark& b = original_[i];
        auto* item = new QTreeWidgetItem(lstBookmarks, {b.name, defaultBookmarkName(b.sura, b.begin, b.end)});
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        item->setData(0, kIndexRole, static_cast<int>(i));
    }
    // Only the name is edited; a name emptied takes back the one it had.
    connect(lstBookmarks, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (column != 0 || !item->text(0).trimmed().isEmpty()) return;
        item->setText(0, original_[static_cast<std::size_t>(item->data(0, kIndexRole).toInt())].name);
    });
    if (!original_.empty()) lstBookmarks->setCurrentItem(lstBookmarks->topLevelItem(0));

    cmdRename = new QPushButton(QStringLiteral("&Rename"), this);
    cmdDelete = new QPushButton(QStringLiteral("&Delete"), this);
    cmdUp = new QPushButton(QStringLiteral("Move &Up"), this);
    cmdDown = new QPushButton(QStringLiteral("Move &Down"), this);
    for (QPushButton* button : {cmdRename, cmdDelete, cmdUp, cmdDown}) button->setAutoDefault(false);
    connect(cmdRename, &QPushButton::clicked, this, &OrganiseBookmarksDialog::renameCurrent);
    connect(cmdDelete, &QPushButton::clicked, this, &OrganiseBookmarksDialog::deleteCurrent);
    connect(cmdUp, &QPushButton::clicked, this, [this] { moveCurrent(-1); });
    connect(cmdDown, &QPushButton::clicked, this, [this] { moveCurrent(1); });
    connect(lstBookmarks, &QTreeWidget::currentItemChanged, this, &OrganiseBookmarksDialog::updateButtons);

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(box, &QDialogButtonBox::accepted, this, [this] {
        confirmed_ = true;
        accept();
    });
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* side = new QVBoxLayout;
    for (QPushButton* button : {cmdRename, cmdDelete, cmdUp, cmdDown}) side->addWidget(button);
    side->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(lstBookmarks, 1);
    top->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("The bookmarks in the order the menu lists them:"), this));
    layout->addLayout(top);
    layout->addWidget(box);
    fixBorder();
    updateButtons();
}

std::vector<Bookmark> OrganiseBookmarksDialog::bookmarks() const {
    std::vector<Bookmark> list;
    for (int row = 0; row < lstBookmarks->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = lstBookmarks->topLevelItem(row);
        Bookmark b = original_[static_cast<std::size_t>(item->data(0, kIndexRole).toInt())];
        b.name = item->text(0).trimmed();
        list.push_back(std::move(b));
    }
    return list;
}

void OrganiseBookmarksDialog::renameCurrent() {
    if (QTreeWidgetItem* item = lstBookmarks->currentItem()) lstBookmarks->editItem(item, 0);
}

void OrganiseBookmarksDialog::deleteCurrent() {
    const int row = lstBookmarks->indexOfTopLevelItem(lstBookmarks->currentItem());
    if (row < 0) return;
    delete lstBookmarks->takeTopLevelItem(row);
    if (const int count = lstBookmarks->topLevelItemCount(); count > 0)
        lstBookmarks->setCurrentItem(lstBookmarks->topLevelItem(std::min(row, count - 1)));
    updateButtons();
}

void OrganiseBookmarksDialog::moveCurrent(int step) {
    const int row = lstBookmarks->indexOfTopLevelItem(lstBookmarks->currentItem());
    const int to = row + step;
    if (row < 0 || to < 0 || to >= lstBookmarks->topLevelItemCount()) return;
    QTreeWidgetItem* item = lstBookmarks->takeTopLevelItem(row);
    lstBookmarks->insertTopLevelItem(to, item);
    lstBookmarks->setCurrentItem(item);
    updateButtons();
}

void OrganiseBookmarksDialog::updateButtons() {
    const int row = lstBookmarks->indexOfTopLevelItem(lstBookmarks->currentItem());
    const int count = lstBookmarks->topLevelItemCount();
    cmdRename->setEnabled(row >= 0);
    cmdDelete->setEnabled(row >= 0);
    cmdUp->setEnabled(row > 0);
    cmdDown->setEnabled(row >= 0 && row + 1 < count);
}

}  // namespace sarovend
