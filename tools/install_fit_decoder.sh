#!/bin/sh
# Installs Garmin's official JavaScript FIT decoder and an independent one (fit-file-parser),
# tools of the tests only (never shipped or linked), into FOLDER with npm install --prefix.
# Usage: install_fit_decoder.sh FOLDER
# Without node or npm, or without the network, it says so and leaves the tests to skip
# their decoding, unless RIDEO_REQUIRE_FIT_DECODER or CI is set: then it fails.
folder=$1
version=21.222.0
parser=6.1.2
[ -f "$folder/node_modules/@garmin/fitsdk/package.json" ] &&
  grep -q "\"version\": \"$version\"" "$folder/node_modules/@garmin/fitsdk/package.json" &&
  [ -f "$folder/node_modules/fit-file-parser/package.json" ] &&
  grep -q "\"version\": \"$parser\"" "$folder/node_modules/fit-file-parser/package.json" && exit 0
fail() {
  echo "install_fit_decoder.sh: $1" >&2
  if [ -n "$RIDEO_REQUIRE_FIT_DECODER$CI" ]; then exit 1; fi
  exit 0
}
command -v npm >/dev/null 2>&1 || fail "npm is not installed (Debian: nodejs npm)"
mkdir -p "$folder" || fail "cannot make $folder"
npm install --prefix "$folder" --no-audit --no-fund --no-save "@garmin/fitsdk@$version" \
  "fit-file-parser@$parser" >/dev/null ||
  fail "npm could not install @garmin/fitsdk@$version and fit-file-parser@$parser"
