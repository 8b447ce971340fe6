#!/bin/sh
# bcx answers by its own copy of the library: with another
# bcxGetEan13CheckDigit preloaded (one that answers 7), every way of giving
# bcx an item still gets the answer of bcx's own version.
#   preload_test.sh BCX PRELOAD_LIBRARY SHARED_HOST
set -u
bcx=$1 preload=$2 host=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# The preload takes hold in a host that loads libbcxlib.so; otherwise the
# rows below would show nothing.
got=$(LD_PRELOAD="$preload" "$host")
if [ "$got" != 7 ]; then
  echo "the preloaded calculator is not used by a host of the shared library: it printed '$got'"
  exit 1
fi

printf '400638133393\n' >"$work/items"
# name|standard input (a file's text, or -)|arguments|expected output
while IFS='|' read -r name input args want; do
  [ -n "$name" ] || continue
  if [ "$input" = - ]; then
    # shellcheck disable=SC2086
    got=$(LD_PRELOAD="$preload" "$bcx" $args </dev/null)
  else
    # shellcheck disable=SC2086
    got=$(printf '%s\n' "$input" | LD_PRELOAD="$preload" "$bcx" $args)
  fi
  if [ "$got" != "$(printf '%b' "$want")" ]; then
    echo "$name: bcx $args printed '$got', want '$want'"
    failed=1
  fi
done <<ROWS
argument|-|check ean13 400638133393|1
argument, complete|-|complete ean13 400638133393|4006381333931
argument, verify|-|verify ean13 4006381333931|4006381333931 ok
argument, by another name|-|check gtin13 400638133393|1
argument, csv|-|check ean13 --format csv 400638133393|400638133393,1,ok,\r
standard input|400638133393|check ean13|1
standard input, verify|4006381333931|verify ean13|4006381333931 ok
standard input, csv|400638133393|check ean13 --format csv|400638133393,1,ok,\r
standard input, one thread|400638133393|check ean13 --jobs 1|1
file|-|check ean13 -i $work/items|1
file, csv|-|check ean13 -i $work/items --format csv|400638133393,1,ok,\r
call by name|-|call bcxGetEan13CheckDigit 400638133393|1
ROWS
exit $failed
