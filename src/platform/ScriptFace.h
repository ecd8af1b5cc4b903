#pragma once

#include <QFont>

namespace sarovend {

// The font a right-to-left line (Urdu, Arabic, Persian) is drawn in: font with a face that holds
// every letter of the Arabic script, Urdu's included, ahead of its own faces. Qt shapes a word one
// face at a time; a desktop's first face with Arabic letters (DejaVu Sans) lacks Urdu's heh goal,
// so a word that took its letters from two faces was drawn with them disjoined. The face is
// enlarged to the body of font's own face (at most by half), as its letters are drawn smaller.
QFont rightToLeftFont(QFont font);

}  // namespace sarovend
