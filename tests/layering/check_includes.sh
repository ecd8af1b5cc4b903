#!/usr/bin/env bash
# Every source folder may include only the folders below it (and itself): the content store and
# the platform at the bottom, the main window and the assembly at the top. An include that runs
# the other way is named with its file and line, and the check fails.
#   check_includes.sh SRC_DIR
set -u
src=${1:?usage: check_includes.sh SRC_DIR}

# What each folder may include besides itself.
declare -A allowed=(
  [content]=""
  [platform]=""
  [controls]="content"
  [core]="content"
  [engine]="content core"
  [views]="content platform controls core"
  [dialogs]="content platform controls core"
  [shell]="content platform controls core"
  [shell/find]="content platform controls core shell"
  [shell/bookmarks]="content platform controls core shell"
  [window]="content platform controls core views shell"
  [window/commands]="content platform controls core engine views dialogs shell shell/find shell/bookmarks window"
  [assembly]="content platform controls core engine views dialogs shell shell/find shell/bookmarks window window/commands"
  [app]="content platform controls core engine views dialogs shell shell/find shell/bookmarks window window/commands assembly"
)

status=0
while IFS= read -r -d '' file; do
  rel=${file#"$src"/}
  folder=${rel%/*}
  if [[ -z ${allowed[$folder]+set} ]]; then
    echo "$rel: folder $folder has no place in the layering"
    status=1
    continue
  fi
  while IFS=: read -r line target; do
    target=${target#*\"}
    dir=${target%/*}
    [[ $dir == "$folder" ]] && continue
    ok=0
    for a in ${allowed[$folder]}; do [[ $dir == "$a" ]] && ok=1; done
    if ((!ok)); then
      echo "$rel:$line: $folder includes $target"
      status=1
    fi
  done < <(grep -nE '^#include "[a-z]+(/[a-z]+)?/[^"]+"' "$file" | sed -E 's/^([0-9]+):#include "([^"]+)".*/\1:"\2/')
done < <(find "$src" \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
exit $status
