#!/usr/bin/env bash
# Makes the sample card file contacts.hat from contacts.json, with the delivered codec key.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
tool="${1:-$here/../../build/cli/vardelo-cards}"
"$tool" build "$here/contacts.hat" --key "§5" < "$here/contacts.json"
