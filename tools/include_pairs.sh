#!/usr/bin/env bash
# Prints every pair of source folders that include each other (a knot the
# floors forbid), one "a <-> b" a line; prints nothing on a clean tree.
#   tools/include_pairs.sh [checkout]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

edges() {  # <source dir> <prefix>  ->  "from to" lines
  local dir=$1 prefix=$2 file rel from inc top
  while IFS= read -r file; do
    rel=${file#"$dir"/}
    from=${rel%%/*}
    [ "$from" = "$rel" ] && from=.
    sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file" |
      while IFS= read -r inc; do
        if [ -n "$prefix" ]; then
          case "$inc" in "$prefix"/*) inc=${inc#"$prefix"/} ;; *) continue ;; esac
        fi
        top=${inc%%/*}
        [ "$top" = "$inc" ] && top=.
        [ -d "$dir/$top" ] || [ "$top" = . ] || continue
        [ "$top" != "$from" ] && echo "$from $top"
      done
  done < <(find "$dir" -name '*.[ch]pp')
}

for tree in "app/src:" "engine/src:engine"; do
  edges "${tree%%:*}" "${tree#*:}" | sort -u > /tmp/include_pairs.$$
  awk 'NR == FNR { seen[$1 " " $2] = 1; next }
       ($2 " " $1) in seen && $1 < $2 { print $1 " <-> " $2 }' \
    /tmp/include_pairs.$$ /tmp/include_pairs.$$ | sed "s|^|${tree%%:*}: |"
  rm -f /tmp/include_pairs.$$
done
