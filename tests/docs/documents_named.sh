#!/bin/sh
# Every path the documents and the programs' help texts name exists where
# they are read, in an installation or a build tree:
#   tests/docs/documents_named.sh DOC_DIR [PROGRAM...]
# - each relative link and picture of a Markdown document in DOC_DIR (also
#   one the package compressed) is a file beside it;
# - the setup guide names no folder of the source tree (build/, tests/,
#   scripts/ ...), which an installation does not hold;
# - the setup guide each PROGRAM's --help names is a file.
set -eu
[ $# -ge 1 ] || { echo "usage: documents_named.sh DOC_DIR [PROGRAM...]" >&2; exit 2; }
doc_dir=$1
shift
failed=0
bad() {
  echo "documents: $*" >&2
  failed=1
}
found_docs=0
for doc in "$doc_dir"/*.md "$doc_dir"/*.md.gz; do
  [ -f "$doc" ] || continue
  found_docs=$((found_docs + 1))
  for target in $(zcat -f "$doc" | grep -o '](\([^) ]*\)' | sed 's/^](//'); do
    case $target in
      http://* | https://* | mailto:* | \#*) continue ;;
    esac
    target=${target%%#*}
    [ -e "$doc_dir/$target" ] || [ -e "$doc_dir/$target.gz" ] ||
      bad "$(basename "$doc") links $target, which is not in $doc_dir"
  done
done
[ "$found_docs" -gt 0 ] || bad "no Markdown documents in $doc_dir"
guide="$doc_dir/setup.md"
if [ -f "$guide" ]; then
  if grep -nE '(^|[^A-Za-z0-9_./-])(build|tests|scripts|fixtures|sample|docs|debian)/' "$guide" >&2; then
    bad "the setup guide names the source tree's folders above, which an installation does not hold"
  fi
else
  bad "no setup guide $guide"
fi
for program in "$@"; do
  named=$("$program" --help | sed -n 's/.*Setup guide: //p')
  case $named in
    /*) [ -f "$named" ] || bad "$program --help names $named, which does not exist" ;;
    *) bad "$program --help names no setup guide that exists: $named" ;;
  esac
done
[ "$failed" -eq 0 ] && echo "documents: every path named in $doc_dir${*:+ and by $*} exists"
exit "$failed"
