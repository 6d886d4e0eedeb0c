#!/usr/bin/env bash
# A release configure refuses the development signing key, loopback hosts,
# plain-HTTP origins without the publisher's opt-out, extra engine switches,
# a missing or throwaway code-signing certificate, a key store named twice or
# half, a token PIN in the settings and a missing time-stamp service, and
# accepts real values of every key store. Every configure refuses origins
# that cannot work (empty, not an origin, named twice) and the old host
# settings, and the generated literals hold each value exactly, whatever
# characters it has.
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
openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 2>/dev/null |
  openssl pkey -pubout -out "$scratch/update-public.pem"
real=(-DORVEL_SIGNING_PKCS12="$scratch/publisher.p12" -DORVEL_SIGNING_PASSWORD_FILE="$scratch/password"
      -DORVEL_SIGNING_TIMESTAMP_URL=http://ts.example/
      -DORVEL_RELEASE=ON -DORVEL_REPORT_SIGNING_KEY=Zq7-real-key -DORVEL_PORTAL_ORIGIN=https://portal.example
      -DORVEL_GAME_ORIGIN=https://game.example -DORVEL_PAYMENT_ORIGIN=https://pay.example
      -DORVEL_LOG_SERVICE_HOST=log.example -DORVEL_URL_INFO_ABOUT=https://portal.example/
      -DORVEL_EXTRA_CLIENT_SWITCHES= -DORVEL_UPDATE_PUBLIC_KEY="$scratch/update-public.pem")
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
configure "needs a real ORVEL_PORTAL_ORIGIN" "${real[@]}" -DORVEL_PORTAL_ORIGIN=https://127.0.0.2
configure "needs a real ORVEL_PARTNER_ORIGINS" "${real[@]}" "-DORVEL_PARTNER_ORIGINS=https://p.example;https://localhost:8443"
configure "ORVEL_GAME_ORIGIN 'http://game.example' is plain HTTP" "${real[@]}" -DORVEL_GAME_ORIGIN=http://game.example
configure "ORVEL_PARTNER_ORIGINS 'http://p.example' is plain HTTP" "${real[@]}" -DORVEL_PARTNER_ORIGINS=http://p.example
configure "ORVEL_PORTAL_HOST is replaced by ORVEL_PORTAL_ORIGIN" "${real[@]}" -DORVEL_PORTAL_HOST=portal.example
configure "needs a real ORVEL_LOG_SERVICE_HOST" "${real[@]}" -DORVEL_LOG_SERVICE_HOST=localhost
configure "needs a real ORVEL_URL_INFO_ABOUT" "${real[@]}" -DORVEL_URL_INFO_ABOUT=http://127.0.0.2/
configure "passes no extra engine switches" "${real[@]}" -DORVEL_EXTRA_CLIENT_SWITCHES=--disable-gpu
configure "must be 12 printable ASCII" "${real[@]}" -DORVEL_REPORT_SIGNING_KEY=short
configure "plain host name" "${real[@]}" -DORVEL_LOG_SERVICE_HOST=log.example:8080
configure "is not an origin" "${real[@]}" -DORVEL_GAME_ORIGIN=game.example
configure "is not an origin" "${real[@]}" -DORVEL_GAME_ORIGIN=https://game.example/
configure "is not an origin" "${real[@]}" -DORVEL_GAME_ORIGIN=https://game.example:443
configure "is not an origin" "${real[@]}" -DORVEL_GAME_ORIGIN=https://Game.example
configure "ORVEL_PORTAL_ORIGIN is empty" "${real[@]}" -DORVEL_PORTAL_ORIGIN=
configure "is not an origin" "${real[@]}" '-DORVEL_PORTAL_ORIGIN=https://portal.example"x'
configure "is not an origin" "${real[@]}" -DORVEL_PAYMENT_ORIGIN=https://u@pay.example
configure "the port is beyond 65535" "${real[@]}" -DORVEL_PAYMENT_ORIGIN=https://pay.example:70000
configure "ORVEL_PAYMENT_ORIGIN 'https://portal.example' is named twice" "${real[@]}" -DORVEL_PAYMENT_ORIGIN=https://portal.example
configure "ORVEL_PARTNER_ORIGINS 'https://game.example' is named twice" "${real[@]}" -DORVEL_PARTNER_ORIGINS=https://game.example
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
configure "needs -DORVEL_UPDATE_PUBLIC_KEY" "${real[@]}" -DORVEL_UPDATE_PUBLIC_KEY=
"$src/cmake/make_update_key.sh" openssl "$scratch/update-key"
configure "refuses the development update key" "${real[@]}" \
  -DORVEL_UPDATE_PUBLIC_KEY="$scratch/update-key/update-public.pem"
# A copy of this build folder's development key, without its note.
cp "$scratch/update-key/update-public.pem" "$scratch/copied-dev-key.pem"
configure "refuses the development update key" "${real[@]}" \
  -DORVEL_UPDATE_PUBLIC_KEY="$scratch/copied-dev-key.pem"
configure "no PEM public key" "${real[@]}" -DORVEL_UPDATE_PUBLIC_KEY="$scratch/publisher.pem"
configure "needs a real ORVEL_UPDATE_MANIFEST_URL" "${real[@]}" \
  -DORVEL_UPDATE_MANIFEST_URL=http://127.0.0.2/client/brsvgw2/update.json
configure "must be an http(s) address" "${real[@]}" -DORVEL_UPDATE_MANIFEST_URL=portal.example/u.json
configure "" "${real[@]}"
configure "" "${real[@]}" "-DORVEL_PARTNER_ORIGINS=https://cashier.example;https://pay2.example:8443"
# The publisher's explicit opt-out lets plain HTTP through, and says so.
configure "" "${real[@]}" -DORVEL_GAME_ORIGIN=http://game.example -DORVEL_ALLOW_PLAIN_HTTP=ON
tr -s ' \n' ' ' <<<"$out" | grep -qF "ORVEL_ALLOW_PLAIN_HTTP=ON: plain-HTTP origins are accepted" ||
  { echo "the opt-out's configure does not say what it accepts"; exit 1; }
configure "" "${real[@]}" -DORVEL_SIGNING_PKCS12= -DORVEL_SIGNING_CERT="$scratch/publisher.pem" \
  -DORVEL_SIGNING_KEY="$scratch/publisher.key" -DORVEL_SIGNING_TIMESTAMP_URL=http://ts.example/
configure "" "${real[@]}" "${token[@]}"
configure "" "${real[@]}" -DORVEL_SIGNING_PKCS12= -DORVEL_SIGNING_COMMAND=/bin/true

# A key with a backslash escape, a quote and a semicolon, and an address with
# quotes: the compiled strings are exactly what was configured.
key='Za\tb"c;d\e\'
about='https://portal.example/?a="b"\'
partners='https://a.example;https://b.example:8443'
configure "" "${real[@]}" "-DORVEL_REPORT_SIGNING_KEY=$key" "-DORVEL_URL_INFO_ABOUT=$about" \
  "-DORVEL_PARTNER_ORIGINS=$partners"
cat >"$scratch/literal.cpp" <<'CPP'
#include <cstdio>
#include <initializer_list>
#include "orvel/client_settings.h"
#include "orvel/installer_settings.h"
int main() {
  for (const wchar_t* s : {settings::kReportSigningKey, settings::kUrlInfoAbout,
                           settings::kPortalOrigin, settings::kPartnerOrigins[0],
                           settings::kPartnerOrigins[1]}) {
    for (; *s; ++s) std::putchar(static_cast<int>(*s));
    std::putchar('\n');
  }
}
CPP
c++ -std=c++17 -I"$scratch/b/generated" "$scratch/literal.cpp" -o "$scratch/literal" ||
  { echo "the generated settings header does not compile"; exit 1; }
printf '%s\n%s\n%s\n%s\n%s\n' "$key" "$about" https://portal.example https://a.example \
  https://b.example:8443 | cmp - <("$scratch/literal") ||
  { echo "generated literals differ from the configured values:"; "$scratch/literal"; exit 1; }
echo "release settings checked"
