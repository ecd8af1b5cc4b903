#include "views/ClipboardLink.h"

#include "core/RecitationState.h"

#include <QClipboard>

#include <utility>

namespace sarovend {

namespace {
constexpr int kRetryMs = 50;
}

ClipboardLink::ClipboardLink(ClipboardLinkInputs inputs, QClipboard* clipboard, QObject* parent)
    : QObject(parent), in_(std::move(inputs)), clipboard_(clipboard) {
    retry_.setSingleShot(true);
    retry_.setInterval(kRetryMs);
    connect(&retry_, &QTimer::timeout, this, &ClipboardLink::followPending);
    if (clipboard_) {
        connect(clipboard_, &QClipboard::dataChanged, this, [this] {
            // The text is fetched only when it may be used.
            if (acting()) clipboardTextChanged(clipboard_->text(QClipboard::Clipboard));
        });
    }
}

bool ClipboardLink::acting() const { return in_.state->loaded && !(in_.shuttingDown && in_.shuttingDown()); }

void ClipboardLink::clipboardTextChanged(const QString& text) {
    if (!acting()) return;
    if (const std::optional<VerseLink> link = parseVerseLink(text.toStdString())) follow(*link);
}

void ClipboardLink::follow(const VerseLink& link) {
    if (!acting()) return;
    pending_ = link;
    followPending();
}

void ClipboardLink::followPending() {
    // A link that arrives while one is being followed is taken up by the loop below.
    if (following_) return;
    if (in_.state->opening) {
        retry_.start();
        return;
    }
    following_ = true;
    while (pending_ && acting()) {
        const VerseLink link = *std::exchange(pending_, std::nullopt);
        // Selecting the sura opens it, letting events run; a newer link may come in meanwhile.
        if (!in_.selectSura(link.sura - 1) || in_.state->opening || pending_) continue;
        std::int16_t first = link.first;
        std::int16_t last = link.last;
        in_.callSetTextAndRange(first, last);
    }
    following_ = false;
}

}  // namespace sarovend
