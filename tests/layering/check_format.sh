#!/usr/bin/env bash
# Every C++ source and header follows the layout of .clang-format; a file that does not is named
# with what clang-format would change.
#   check_format.sh SOURCE_DIR CLANG_FORMAT
set -u
cd "${1:?usage: check_format.sh SOURCE_DIR CLANG_FORMAT}" || exit 1
format=${2:?usage: check_format.sh SOURCE_DIR CLANG_FORMAT}
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  files=$(git ls-files '*.cpp' '*.h')
else
  files=$(find src tests bench tools fuzz \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null)
fi
# shellcheck disable=SC2086
"$format" --dry-run -Werror $files
