#pragma once
// Verse entries and verse numbers. A sura's verse table counts entries from 0. Every sura but 1
// and 9 opens with the invocation as an entry of its own, so its entry i is verse i; sura 1's
// invocation is its verse 1 and sura 9 has none, so there entry i is verse i + 1.
//
// The data set numbers its per-verse tables (frame heights, commentary lists) in an older way,
// where only sura 9 is shifted: dataVerseOfEntry. The control panel's slider tooltips and its
// commentary link read that number too. Every other surface says the verse the pane shows.

namespace sarovend {

// The one sura without the invocation before its first verse: its entry 0 is verse 1.
inline constexpr int kSuraWithoutInvocation = 9;

// Whether the sura's opening entry is its first verse (suras 1 and 9).
constexpr bool opensWithFirstVerse(int sura) { return sura == 1 || sura == kSuraWithoutInvocation; }

// The verse number the translation panes show for an entry, and a verse link names.
constexpr int verseOfEntry(int sura, int entry) { return opensWithFirstVerse(sura) ? entry + 1 : entry; }

// The entry that shows a verse number; negative when there is none (verse 0 of suras 1 and 9).
constexpr int entryOfVerse(int sura, int verse) { return opensWithFirstVerse(sura) ? verse - 1 : verse; }

// The number the data set's per-verse tables give an entry.
constexpr int dataVerseOfEntry(int sura, int entry) { return sura == kSuraWithoutInvocation ? entry + 1 : entry; }

}  // namespace sarovend
