#pragma once
// Which suras have their Arabic frames split over several pages, and the verse entries each
// page holds. Suras not in the table (1, 31, 32 and 44 to 114) have one image.

#include "content/SuraContent.h"

#include <vector>

namespace sarovend {

// The pages of a sura in order, page "a" first; empty for a single-image sura.
std::vector<PageEntry> pagesOfSura(int sura);

}  // namespace sarovend
