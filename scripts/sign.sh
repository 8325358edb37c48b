#!/usr/bin/env bash
# Signs a Windows program in place with the publisher's certificate (Authenticode, SHA-256).
# scripts/package.sh runs it on Vantorel.exe, the uninstaller and the installer when it is
# given a certificate:
#   VANTOREL_SIGN_PKCS12=cert.pfx [VANTOREL_SIGN_PASSWORD_FILE=file] \
#     [VANTOREL_SIGN_TIMESTAMP=http://timestamp.server] scripts/package.sh
# `osslsigncode remove-signature` gives back the unsigned file, byte for byte: compare that
# with a build of your own.
#   sign.sh FILE
set -euo pipefail
file=$1
args=(sign -pkcs12 "$VANTOREL_SIGN_PKCS12" -h sha256 -n Vantorel)
if [ -n "${VANTOREL_SIGN_PASSWORD_FILE:-}" ]; then args+=(-readpass "$VANTOREL_SIGN_PASSWORD_FILE"); fi
if [ -n "${VANTOREL_SIGN_TIMESTAMP:-}" ]; then args+=(-ts "$VANTOREL_SIGN_TIMESTAMP"); fi
osslsigncode "${args[@]}" -in "$file" -out "$file.signed" >/dev/null
mv "$file.signed" "$file"
