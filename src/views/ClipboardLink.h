#pragma once
// The clipboard verse link: once start-up is over (loaded), text such as "2:255" or
// "36:1-12" put on the desktop's clipboard by any program opens that sura, sets that verse or
// range and recites it (the text's rules: views/VerseLinkText.h). Any other text is ignored
// without a message, and so is text already on the clipboard at start.
//
// A link seen while a sura opens (the opening lets events run) waits until that opening is
// over, and the newest link wins: selecting another sura in the middle of an opening would
// recite the verse table of the sura being replaced. When the sura cannot be opened (the
// selection goes back to the sura that was open), nothing is recited.

#include "views/VerseLinkText.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>

class QClipboard;

namespace sarovend {

struct RecitationState;

struct ClipboardLinkInputs {
    const RecitationState* state = nullptr;  // required: loaded, opening
    // Selects item listIndex of the sura selector, which opens that sura when it was not the
    // open one; true when that item is the selected one afterwards. Required.
    std::function<bool(int listIndex)> selectSura;
    // Sets the range to these verse numbers and recites it. Required.
    std::function<void(std::int16_t& verseBegin, std::int16_t& verseEnd)> callSetTextAndRange;
    // True once shut-down has run; empty: never.
    std::function<bool()> shuttingDown;
};

class ClipboardLink : public QObject {
    Q_OBJECT
public:
    // Follows the changes of the clipboard (QClipboard::Clipboard, not the selection); null:
    // only what is handed to clipboardTextChanged.
    ClipboardLink(ClipboardLinkInputs inputs, QClipboard* clipboard, QObject* parent = nullptr);

    // The clipboard now holds text.
    void clipboardTextChanged(const QString& text);
    // Opens the link's sura and recites its range as a copied link is followed, once start-up
    // is over (a link come earlier is dropped). Here a verse may be 0, the opening line of a sura
    // other than 1 and 9.
    void follow(const VerseLink& link);

private:
    bool acting() const;
    void followPending();

    ClipboardLinkInputs in_;
    QClipboard* clipboard_;
    std::optional<VerseLink> pending_;  // the newest link not followed yet
    bool following_ = false;
    QTimer retry_;  // looks again while an opening runs
};

}  // namespace sarovend
