# Build settings. The defaults are the loopback demo sites and the log-service
# fixture of tests/lib/orvel; a release build must name real ones.
option(ORVEL_RELEASE "Release build: refuses development settings" OFF)
# Test and demo builds check the thread rules of their entry points.
if(NOT ORVEL_RELEASE)
  add_compile_definitions(ORVEL_THREAD_CHECKS)
endif()

# The publisher's sites are origins, scheme://host[:port]: the client loads
# only these in its game window, and over TLS unless a release opts out.
set(ORVEL_PORTAL_ORIGIN "https://127.0.0.2" CACHE STRING "Publisher portal origin (https://host[:port])")
set(ORVEL_GAME_ORIGIN "https://127.0.0.3" CACHE STRING "Game site origin")
set(ORVEL_PAYMENT_ORIGIN "https://127.0.0.4" CACHE STRING "Payment site origin")
set(ORVEL_PARTNER_ORIGINS "" CACHE STRING "Partner origins the game window may show (;-separated)")
option(ORVEL_ALLOW_PLAIN_HTTP "Release: accept http:// origins (pages open to the network path)" OFF)
# The host settings of earlier builds: a tree's cache that holds their old
# default drops them; a value of the publisher's own must be given again.
foreach(old ORVEL_PORTAL_HOST:127.0.0.2 ORVEL_GAME_HOST:127.0.0.3 ORVEL_PAYMENT_HOST:127.0.0.4)
  string(REPLACE ":" ";" old "${old}")
  list(GET old 0 name)
  list(GET old 1 old_default)
  if(DEFINED ${name} AND NOT "${${name}}" STREQUAL old_default)
    string(REPLACE "_HOST" "_ORIGIN" new "${name}")
    message(FATAL_ERROR "${name} is replaced by ${new}, an origin: -D${new}=https://${${name}}")
  endif()
  unset(${name} CACHE)
endforeach()
set(ORVEL_LOG_SERVICE_HOST "127.0.0.5" CACHE STRING "Install-report log service host")
set(ORVEL_URL_INFO_ABOUT "http://127.0.0.2/" CACHE STRING "URLInfoAbout of the uninstall entry")
# DEVELOPMENT KEY: matches the test fixture only. A release build must set its own.
set(ORVEL_DEV_SIGNING_KEY "DEV-ONLY-KEY")
set(ORVEL_REPORT_SIGNING_KEY "${ORVEL_DEV_SIGNING_KEY}" CACHE STRING "12-character install-report signing key")
# Engine switches only the test and demo builds pass when nothing else gives them.
# Under Wine + Xvfb the engine's GPU compositing paints the pages black.
if(ORVEL_RELEASE)
  set(_extra_switches_default "")
else()
  set(_extra_switches_default "--disable-gpu")
endif()
set(ORVEL_EXTRA_CLIENT_SWITCHES "${_extra_switches_default}" CACHE STRING "Extra engine switches of demo/test builds")

string(LENGTH "${ORVEL_REPORT_SIGNING_KEY}" _key_length)
if(NOT _key_length EQUAL 12 OR ORVEL_REPORT_SIGNING_KEY MATCHES "[^ -~]")
  message(FATAL_ERROR "ORVEL_REPORT_SIGNING_KEY must be 12 printable ASCII characters")
endif()
foreach(setting ORVEL_URL_INFO_ABOUT ORVEL_EXTRA_CLIENT_SWITCHES)
  if("${${setting}}" MATCHES "[^ -~]")
    message(FATAL_ERROR "${setting} must be printable ASCII")
  endif()
endforeach()
if(ORVEL_RELEASE)
  if(ORVEL_REPORT_SIGNING_KEY STREQUAL ORVEL_DEV_SIGNING_KEY)
    message(FATAL_ERROR "A release build needs -DORVEL_REPORT_SIGNING_KEY=<the log service's key>")
  endif()
  if(ORVEL_LOG_SERVICE_HOST MATCHES "^(127\\.|localhost$)")
    message(FATAL_ERROR "A release build needs a real ORVEL_LOG_SERVICE_HOST")
  endif()
  foreach(origin ORVEL_PORTAL_ORIGIN ORVEL_GAME_ORIGIN ORVEL_PAYMENT_ORIGIN ORVEL_PARTNER_ORIGINS)
    foreach(value IN LISTS ${origin})
      if(value MATCHES "://(127\\.|localhost([:/]|$))")
        message(FATAL_ERROR "A release build needs a real ${origin}")
      endif()
      if(value MATCHES "^http:" AND NOT ORVEL_ALLOW_PLAIN_HTTP)
        message(FATAL_ERROR "${origin} '${value}' is plain HTTP: anyone on the player's network "
          "can replace its pages in the unsandboxed engine. Serve it over https://, or accept "
          "that with -DORVEL_ALLOW_PLAIN_HTTP=ON")
      endif()
    endforeach()
  endforeach()
  if(ORVEL_ALLOW_PLAIN_HTTP)
    message(WARNING "ORVEL_ALLOW_PLAIN_HTTP=ON: plain-HTTP origins are accepted; their pages "
      "can be replaced by anyone on the player's network path")
  endif()
  if(ORVEL_URL_INFO_ABOUT MATCHES "://(127\\.|localhost([:/]|$))")
    message(FATAL_ERROR "A release build needs a real ORVEL_URL_INFO_ABOUT")
  endif()
  if(ORVEL_EXTRA_CLIENT_SWITCHES)
    message(FATAL_ERROR "A release build passes no extra engine switches")
  endif()
endif()
if(NOT ORVEL_LOG_SERVICE_HOST MATCHES "^[A-Za-z0-9._-]+$")
  message(FATAL_ERROR "ORVEL_LOG_SERVICE_HOST is a plain host name: no scheme, port or /, not empty")
endif()
# Origins as the engine writes them: lower-case scheme and host, no default
# port, nothing after the authority.
set(_origin_form "^https?://[a-z0-9.-]+(:[1-9][0-9]?[0-9]?[0-9]?[0-9]?)?$")
set(_publisher_origins)
foreach(origin ORVEL_PORTAL_ORIGIN ORVEL_GAME_ORIGIN ORVEL_PAYMENT_ORIGIN ORVEL_PARTNER_ORIGINS)
  foreach(value IN LISTS ${origin})
    if(NOT value MATCHES "${_origin_form}" OR value MATCHES "^http://[^/]*:80$|^https://[^/]*:443$")
      message(FATAL_ERROR "${origin} '${value}' is not an origin: http(s)://host[:port], lower "
        "case, no default port, no path or trailing /")
    endif()
    if(value MATCHES ":([0-9]+)$" AND CMAKE_MATCH_1 GREATER 65535)
      message(FATAL_ERROR "${origin} '${value}': the port is beyond 65535")
    endif()
    list(FIND _publisher_origins "${value}" _seen)
    if(NOT _seen EQUAL -1)
      message(FATAL_ERROR "${origin} '${value}' is named twice among the publisher's origins")
    endif()
    list(APPEND _publisher_origins "${value}")
  endforeach()
endforeach()
foreach(origin ORVEL_PORTAL_ORIGIN ORVEL_GAME_ORIGIN ORVEL_PAYMENT_ORIGIN)
  if(NOT ${origin})
    message(FATAL_ERROR "${origin} is empty")
  endif()
endforeach()
# The partners as the body of a C++ array of wide strings.
set(ORVEL_PARTNER_ORIGINS_ARRAY "")
foreach(value IN LISTS ORVEL_PARTNER_ORIGINS)
  string(APPEND ORVEL_PARTNER_ORIGINS_ARRAY "L\"${value}\", ")
endforeach()

# Values as the bodies of C++ string literals: a backslash or quote in a key
# or address must stay that character, not start an escape or end the string.
foreach(setting ORVEL_PORTAL_ORIGIN ORVEL_GAME_ORIGIN ORVEL_PAYMENT_ORIGIN ORVEL_LOG_SERVICE_HOST
        ORVEL_URL_INFO_ABOUT ORVEL_REPORT_SIGNING_KEY ORVEL_EXTRA_CLIENT_SWITCHES)
  string(REPLACE "\\" "\\\\" _literal "${${setting}}")
  string(REPLACE "\"" "\\\"" _literal "${_literal}")
  set(${setting}_LITERAL "${_literal}")
endforeach()

# Generated headers: build/…/generated/orvel/{client,installer}_settings.h
set(ORVEL_GENERATED ${PROJECT_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/client_settings.h.in ${ORVEL_GENERATED}/orvel/client_settings.h @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/installer_settings.h.in ${ORVEL_GENERATED}/orvel/installer_settings.h @ONLY)
add_library(orvel_settings INTERFACE)
target_include_directories(orvel_settings INTERFACE ${ORVEL_GENERATED})

# Updates: the signed manifest's address (by default on the portal) and the
# public half of the key it is signed with. Test and demo builds make a
# development key once per build folder (build/update-key); scripts/make-update.sh
# signs with its private half.
set(ORVEL_UPDATE_MANIFEST_URL "${ORVEL_PORTAL_ORIGIN}/client/brsvgw2/update.json" CACHE STRING
  "Address of the signed update manifest (its signature: the same address + .sig)")
set(ORVEL_UPDATE_PUBLIC_KEY "" CACHE FILEPATH
  "Public half of the update key (PEM); empty: the build folder's development key")
get_filename_component(_update_build_folder ${PROJECT_BINARY_DIR} DIRECTORY)
if(_update_build_folder STREQUAL PROJECT_SOURCE_DIR)
  set(_update_build_folder ${PROJECT_BINARY_DIR})
endif()
set(ORVEL_DEV_UPDATE_KEY_DIR ${_update_build_folder}/update-key)
find_program(ORVEL_OPENSSL openssl REQUIRED)
if(NOT ORVEL_UPDATE_MANIFEST_URL MATCHES "^https?://[A-Za-z0-9._-]+(:[0-9]+)?/[!-~]*$"
   OR ORVEL_UPDATE_MANIFEST_URL MATCHES "[\\\\\"#]")
  message(FATAL_ERROR "ORVEL_UPDATE_MANIFEST_URL must be an http(s) address without \\, \" or #")
endif()
if(ORVEL_UPDATE_PUBLIC_KEY)
  set(_update_key ${ORVEL_UPDATE_PUBLIC_KEY})
elseif(ORVEL_RELEASE)
  message(FATAL_ERROR "A release build needs -DORVEL_UPDATE_PUBLIC_KEY=<the publisher's update key, PEM>")
else()
  execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/make_update_key.sh ${ORVEL_OPENSSL} ${ORVEL_DEV_UPDATE_KEY_DIR}
    RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "Could not make the development update key in ${ORVEL_DEV_UPDATE_KEY_DIR}")
  endif()
  set(_update_key ${ORVEL_DEV_UPDATE_KEY_DIR}/update-public.pem)
endif()
execute_process(COMMAND ${ORVEL_OPENSSL} pkey -pubin -in ${_update_key} -outform DER
  -out ${PROJECT_BINARY_DIR}/update-public.der RESULT_VARIABLE _rc ERROR_QUIET)
execute_process(COMMAND ${ORVEL_OPENSSL} pkey -pubin -in ${_update_key} -noout -text
  OUTPUT_VARIABLE _update_key_text ERROR_QUIET)
if(NOT _rc EQUAL 0 OR NOT _update_key_text MATCHES "Public-Key: \\(([0-9]+) bit\\)")
  message(FATAL_ERROR "ORVEL_UPDATE_PUBLIC_KEY is no PEM public key: ${_update_key}")
endif()
if(CMAKE_MATCH_1 LESS 2048 OR NOT _update_key_text MATCHES "Modulus")
  message(FATAL_ERROR "ORVEL_UPDATE_PUBLIC_KEY must be an RSA key of 2048 bits or more")
endif()
file(READ ${PROJECT_BINARY_DIR}/update-public.der _update_key_hex HEX)
if(ORVEL_RELEASE)
  if(ORVEL_UPDATE_MANIFEST_URL MATCHES "://(127\\.|localhost([:/]|$))")
    message(FATAL_ERROR "A release build needs a real ORVEL_UPDATE_MANIFEST_URL")
  endif()
  # The development key of this build folder, or one of any other, is no release key.
  get_filename_component(_update_key_dir ${_update_key} DIRECTORY)
  if(EXISTS ${_update_key_dir}/README)
    file(READ ${_update_key_dir}/README _readme)
    if(_readme MATCHES "Development update key")
      message(FATAL_ERROR "A release build refuses the development update key: "
        "-DORVEL_UPDATE_PUBLIC_KEY=<the publisher's update key>")
    endif()
  endif()
  if(EXISTS ${ORVEL_DEV_UPDATE_KEY_DIR}/update-public.pem)
    execute_process(COMMAND ${ORVEL_OPENSSL} pkey -pubin -in ${ORVEL_DEV_UPDATE_KEY_DIR}/update-public.pem
      -outform DER -out ${PROJECT_BINARY_DIR}/update-dev.der ERROR_QUIET)
    file(READ ${PROJECT_BINARY_DIR}/update-dev.der _dev_hex HEX)
    if(_dev_hex STREQUAL _update_key_hex)
      message(FATAL_ERROR "A release build refuses the development update key: "
        "-DORVEL_UPDATE_PUBLIC_KEY=<the publisher's update key>")
    endif()
  endif()
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," ORVEL_UPDATE_PUBLIC_KEY_BYTES "${_update_key_hex}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/update_settings.h.in ${ORVEL_GENERATED}/orvel/update_settings.h @ONLY)
