#pragma once
// What the three translation panes are called. A data set may name them (main.dat's panes.txt,
// for a set whose panes hold other translations or other languages); a pane it does not name
// keeps its usual name, "Pickthal", "Yusuf Ali" or "Shakir". The name titles the pane's caption
// strip, its check box and its item in the main menu, names its controls to a screen reader, and
// says which pane a Find Verse result comes from.

#include "content/SuraContent.h"

#include <QString>

#include <array>
#include <string>

namespace sarovend {

class PaneNames {
public:
    PaneNames() = default;
    // names: UTF-8, in the order of Translation; "" keeps the usual name.
    explicit PaneNames(const std::array<std::string, 3>& names);

    // The names of the data set in dataFolder. A set without main.dat, or whose main.dat cannot
    // be read or holds no names, keeps the usual ones (main.dat's damage is told where its About
    // texts are read); names that are there but cannot be read set *problem, for the user.
    static PaneNames ofDataSet(const QString& dataFolder, QString* problem = nullptr);

    // "Pickthal", "Urdu".
    QString name(Translation translation) const;
    // The caption strip's title: "Pickthal Translation" for a usual name, "Urdu" for a given one.
    QString title(Translation translation) const;
    // The title letter-spaced, as the strips draw their titles:
    // "P i c k t h a l  T r a n s l a t i o n", "U r d u". Scripts whose letters join or combine
    // (Arabic, the Indic scripts) are not spaced apart.
    QString caption(Translation translation) const;
    // The main menu's item: the name with its first letter as the access key ("&Urdu").
    QString menuText(Translation translation) const;

    // The translation shown in a panel of the window (2, 3 or 4).
    static Translation ofPanel(int panel);

private:
    std::array<QString, 3> given_;  // "" where the data set gives no name
};

}  // namespace sarovend
