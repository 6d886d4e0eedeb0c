#!/usr/bin/env bash
# A release configure refuses the development signing key, loopback hosts,
# extra engine switches, a missing or throwaway code-signing certificate, a
# key store named twice or half, a token PIN in the settings and a missing
# time-stamp service, and accepts real values of every key store. Every configure refuses
# hosts that cannot work (empty, not a host name, or ones the login page's
# policy would find in the access address), and the generated literals hold
# each value exactly, whatever characters it has.
set -u
src=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# A publisher's certificate (self-made, not the throwaway one), as a chain
# with its key and as PKCS#12 with a password.
openssl req -x509 -newkey rsa:2048 -nodes -days 30 -subj "/O=Tarnwick/CN=Tarnwick release" \
  -keyout "$scratch/publisher.key" -out "$scratch/publisher.pem" 2>/dev/null
printf 'pass-word\n' >"$scratch/password"
openssl pkcs12 -export -in "$scratch/publisher.pem" -inkey "$scratch/publisher.key" \
  -passout file:"$scratch/password" -out "$scratch/publisher.p12"
touch "$scratch/module.so"
real=(-DORVEL_SIGNING_PKCS12="$scratch/publisher.p12" -DORVEL_SIGNING_PASSWORD_FILE="$scratch/password"
      -DORVEL_SIGNING_TIMESTAMP_URL=http://ts.example/
      -DORVEL_RELEASE=ON -DORVEL_REPORT_SIGNING_KEY=Zq7-real-key -DORVEL_PORTAL_HOST=portal.example
      -DORVEL_GAME_HOST=game.example -DORVEL_PAYMENT_HOST=pay.example
      -DORVEL_LOG_SERVICE_HOST=log.example -DORVEL_URL_INFO_ABOUT=https://portal.example/
      -DORVEL_EXTRA_CLIENT_SWITCHES=)
configure() {  # configure <expected message or ""> <args...>
  local want=$1; shift
  rm -rf "$scratch/b"
  out=$(cmake -S "$src" -B "$scratch/b" -G Ninja "$@" 2>&1)
  local rc=$?
  if [ -z "$want" ]; then
    [ $rc = 0 ] || { echo "release configure with real settings failed:"; echo "$out" | tail -5; exit 1; }
  else
    # CMake wraps its messages: matched as one line.
    [ $rc != 0 ] && tr -s ' \n' ' ' <<<"$out" | grep -qF "$want" || { echo "expected refusal '$want' (rc $rc):"; echo "$out" | grep -A3 "Error" | head -8; exit 1; }
  fi
}
configure "needs -DORVEL_REPORT_SIGNING_KEY" "${real[@]}" -DORVEL_REPORT_SIGNING_KEY=DEV-ONLY-KEY
configure "needs a real ORVEL_PORTAL_HOST" "${real[@]}" -DORVEL_PORTAL_HOST=127.0.0.2
configure "needs a real ORVEL_LOG_SERVICE_HOST" "${real[@]}" -DORVEL_LOG_SERVICE_HOST=localhost
configure "needs a real ORVEL_URL_INFO_ABOUT" "${real[@]}" -DORVEL_URL_INFO_ABOUT=http://127.0.0.2/
configure "passes no extra engine switches" "${real[@]}" -DORVEL_EXTRA_CLIENT_SWITCHES=--disable-gpu
configure "must be 12 printable ASCII" "${real[@]}" -DORVEL_REPORT_SIGNING_KEY=short
configure "plain host name" "${real[@]}" -DORVEL_GAME_HOST=game.example:8080
configure "plain host name" "${real[@]}" -DORVEL_PORTAL_HOST=
configure "plain host name" "${real[@]}" -DORVEL_PAYMENT_HOST=
configure "plain host name" "${real[@]}" '-DORVEL_PORTAL_HOST=portal.example"x'
configure "ORVEL_GAME_HOST 'game' occurs in the access address" "${real[@]}" -DORVEL_GAME_HOST=game
configure "ORVEL_GAME_HOST 'game.example' occurs" "${real[@]}" -DORVEL_PORTAL_HOST=www.game.example
configure "ORVEL_PAYMENT_HOST 'portal.example' occurs" "${real[@]}" -DORVEL_PAYMENT_HOST=portal.example
configure "must be printable ASCII" "${real[@]}" "-DORVEL_URL_INFO_ABOUT=https://p.example/a$(printf '\t')b"
configure "needs the publisher's code-signing certificate" "${real[@]}" -DORVEL_SIGNING_PKCS12=
"$src/cmake/make_test_certificate.sh" openssl "$scratch/signing"
configure "throwaway certificate" "${real[@]}" -DORVEL_SIGNING_PKCS12= \
  -DORVEL_SIGNING_CERT="$scratch/signing/code-signing.pem" -DORVEL_SIGNING_KEY="$scratch/signing/code-signing.key"
configure "ORVEL_SIGNING_PKCS12: no file" "${real[@]}" -DORVEL_SIGNING_PKCS12="$scratch/none.p12"
configure "not both" "${real[@]}" -DORVEL_SIGNING_CERT="$scratch/publisher.pem" \
  -DORVEL_SIGNING_KEY="$scratch/publisher.key"
configure "go together" "${real[@]}" -DORVEL_SIGNING_PKCS12= -DORVEL_SIGNING_CERT="$scratch/publisher.pem"
configure "must be an http(s) address" "${real[@]}" "-DORVEL_SIGNING_TIMESTAMP_URL=timestamp.example"
configure "needs -DORVEL_SIGNING_TIMESTAMP_URL" "${real[@]}" -DORVEL_SIGNING_TIMESTAMP_URL=
configure "wrong ORVEL_SIGNING_PASSWORD_FILE" "${real[@]}" -DORVEL_SIGNING_PASSWORD_FILE="$scratch/module.so"
configure "One key store, not several: ORVEL_SIGNING_PKCS12, ORVEL_SIGNING_COMMAND" "${real[@]}" \
  -DORVEL_SIGNING_COMMAND=/bin/true
configure "ORVEL_SIGNING_COMMAND: no file" "${real[@]}" -DORVEL_SIGNING_PKCS12= \
  -DORVEL_SIGNING_COMMAND="$scratch/none.sh"
token=(-DORVEL_SIGNING_PKCS12= -DORVEL_SIGNING_CERT="$scratch/publisher.pem"
       -DORVEL_SIGNING_PKCS11_MODULE="$scratch/module.so" "-DORVEL_SIGNING_PKCS11_KEY=pkcs11:token=t;object=k")
configure "holds the PIN" "${real[@]}" "${token[@]}" "-DORVEL_SIGNING_PKCS11_KEY=pkcs11:token=t;object=k;pin-value=1234"
configure "must be a PKCS#11 URI" "${real[@]}" "${token[@]}" "-DORVEL_SIGNING_PKCS11_KEY=token=t"
configure "needs ORVEL_SIGNING_PKCS11_MODULE" "${real[@]}" "${token[@]}" -DORVEL_SIGNING_PKCS11_MODULE=
configure "One key store, not several: ORVEL_SIGNING_KEY, ORVEL_SIGNING_PKCS11_KEY" "${real[@]}" "${token[@]}" \
  -DORVEL_SIGNING_KEY="$scratch/publisher.key"
configure "go together" "${real[@]}" -DORVEL_SIGNING_PKCS12= "-DORVEL_SIGNING_PKCS11_KEY=pkcs11:token=t"
configure "throwaway certificate" "${real[@]}" "${token[@]}" -DORVEL_SIGNING_CERT="$scratch/signing/code-signing.pem"
openssl pkcs12 -export -in "$scratch/signing/code-signing.pem" -inkey "$scratch/signing/code-signing.key" \
  -certfile "$scratch/signing/ca.pem" -passout pass: -out "$scratch/throwaway.p12"
configure "throwaway certificate" "${real[@]}" -DORVEL_SIGNING_PKCS12="$scratch/throwaway.p12" \
  -DORVEL_SIGNING_PASSWORD_FILE=
configure "" "${real[@]}"
configure "" "${real[@]}" -DORVEL_SIGNING_PKCS12= -DORVEL_SIGNING_CERT="$scratch/publisher.pem" \
  -DORVEL_SIGNING_KEY="$scratch/publisher.key" -DORVEL_SIGNING_TIMESTAMP_URL=http://ts.example/
configure "" "${real[@]}" "${token[@]}"
configure "" "${real[@]}" -DORVEL_SIGNING_PKCS12= -DORVEL_SIGNING_COMMAND=/bin/true

# A key with a backslash escape, a quote and a semicolon, and an address with
# quotes: the compiled strings are exactly what was configured.
key='Za\tb"c;d\e\'
about='https://portal.example/?a="b"\'
configure "" "${real[@]}" "-DORVEL_REPORT_SIGNING_KEY=$key" "-DORVEL_URL_INFO_ABOUT=$about"
cat >"$scratch/literal.cpp" <<'CPP'
#include <cstdio>
#include <initializer_list>
#include "orvel/installer_settings.h"
int main() {
  for (const wchar_t* s : {settings::kReportSigningKey, settings::kUrlInfoAbout}) {
    for (; *s; ++s) std::putchar(static_cast<int>(*s));
    std::putchar('\n');
  }
}
CPP
c++ -std=c++17 -I"$scratch/b/generated" "$scratch/literal.cpp" -o "$scratch/literal" ||
  { echo "the generated settings header does not compile"; exit 1; }
printf '%s\n%s\n' "$key" "$about" | cmp - <("$scratch/literal") ||
  { echo "generated literals differ from the configured values:"; "$scratch/literal"; exit 1; }
echo "release settings checked"
