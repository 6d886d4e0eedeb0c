# Build settings. The defaults are the loopback demo sites and the log-service
# fixture of tests/fixtures; a release build must name real ones.
option(ORVEL_RELEASE "Release build: refuses development settings" OFF)
# Test and demo builds check the thread rules of their entry points.
if(NOT ORVEL_RELEASE)
  add_compile_definitions(ORVEL_THREAD_CHECKS)
endif()

set(ORVEL_PORTAL_HOST "127.0.0.2" CACHE STRING "Publisher portal host (no scheme, port or /)")
set(ORVEL_GAME_HOST "127.0.0.3" CACHE STRING "Game site host")
set(ORVEL_PAYMENT_HOST "127.0.0.4" CACHE STRING "Payment site host")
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
  foreach(host ORVEL_PORTAL_HOST ORVEL_GAME_HOST ORVEL_PAYMENT_HOST ORVEL_LOG_SERVICE_HOST)
    if("${${host}}" MATCHES "^(127\\.|localhost$)")
      message(FATAL_ERROR "A release build needs a real ${host}")
    endif()
  endforeach()
  if(ORVEL_URL_INFO_ABOUT MATCHES "://(127\\.|localhost([:/]|$))")
    message(FATAL_ERROR "A release build needs a real ORVEL_URL_INFO_ABOUT")
  endif()
  if(ORVEL_EXTRA_CLIENT_SWITCHES)
    message(FATAL_ERROR "A release build passes no extra engine switches")
  endif()
endif()
foreach(host ORVEL_PORTAL_HOST ORVEL_GAME_HOST ORVEL_PAYMENT_HOST ORVEL_LOG_SERVICE_HOST)
  if(NOT "${${host}}" MATCHES "^[A-Za-z0-9._-]+$")
    message(FATAL_ERROR "${host} is a plain host name: no scheme, port or /, not empty")
  endif()
endforeach()
# The login page's policy finds hosts anywhere in an address: a game or
# payment host inside the access address would cancel the login page itself.
set(_access_base "http://${ORVEL_PORTAL_HOST}/game/s/wdAccess/?name=brsv2")
foreach(host ORVEL_GAME_HOST ORVEL_PAYMENT_HOST)
  string(FIND "${_access_base}" "${${host}}" _at)
  if(NOT _at EQUAL -1)
    message(FATAL_ERROR "${host} '${${host}}' occurs in the access address ${_access_base}: the login page would be cancelled")
  endif()
endforeach()

# Values as the bodies of C++ string literals: a backslash or quote in a key
# or address must stay that character, not start an escape or end the string.
foreach(setting ORVEL_PORTAL_HOST ORVEL_GAME_HOST ORVEL_PAYMENT_HOST ORVEL_LOG_SERVICE_HOST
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
