# Authenticode signatures of the shipped programs (osslsigncode). A release
# names the publisher's certificate; test and demo builds sign with a
# throwaway certificate and CA made at build time, one per build folder, so
# the client (win64 tree) and the installer (win32 tree) share a publisher.
# Key stores, one of: a PKCS#12 file; a certificate chain with its key in a
# file or on a PKCS#11 token; a signing command (a cloud signer's client).
set(ORVEL_SIGNING_PKCS12 "" CACHE FILEPATH "Code-signing certificate and key (PKCS#12)")
set(ORVEL_SIGNING_PASSWORD_FILE "" CACHE FILEPATH
  "File holding the password of ORVEL_SIGNING_PKCS12 or the PIN of the PKCS#11 token")
set(ORVEL_SIGNING_CERT "" CACHE FILEPATH
  "Code-signing certificate chain (PEM or DER); key in ORVEL_SIGNING_KEY or ORVEL_SIGNING_PKCS11_KEY")
set(ORVEL_SIGNING_KEY "" CACHE FILEPATH "Private key of ORVEL_SIGNING_CERT")
set(ORVEL_SIGNING_PKCS11_MODULE "" CACHE FILEPATH "PKCS#11 module of the token holding the key")
set(ORVEL_SIGNING_PKCS11_KEY "" CACHE STRING "PKCS#11 URI of the key on the token (pkcs11:...)")
set(ORVEL_SIGNING_PKCS11_ENGINE "" CACHE FILEPATH "OpenSSL's PKCS#11 engine (empty: found)")
set(ORVEL_SIGNING_COMMAND "" CACHE FILEPATH
  "Program that signs the file named as its one argument in place")
set(ORVEL_SIGNING_TIMESTAMP_URL "" CACHE STRING "RFC 3161 time-stamp service (empty: no time stamp)")
set(ORVEL_SIGNING_TIMEOUT 120 CACHE STRING "Seconds one signing attempt may take")
set(ORVEL_SIGNING_CA_FILE "" CACHE FILEPATH
  "Roots a release's signatures are checked against (empty: the system's)")
set(ORVEL_SIGNING_TSA_CA_FILE "" CACHE FILEPATH
  "Roots a release's time stamps are checked against (empty: the system's)")
# The build folder holds the trees (build/win64, build/win32); a tree made
# right in the source folder keeps its own.
get_filename_component(_build_folder ${PROJECT_BINARY_DIR} DIRECTORY)
if(_build_folder STREQUAL PROJECT_SOURCE_DIR)
  set(_build_folder ${PROJECT_BINARY_DIR})
endif()
set(ORVEL_TEST_SIGNING_DIR ${_build_folder}/signing CACHE PATH
  "Throwaway certificate of test and demo builds, shared by the trees of one build folder")

if(ORVEL_SIGNING_PKCS12 AND ORVEL_SIGNING_CERT)
  message(FATAL_ERROR "Either ORVEL_SIGNING_PKCS12 or ORVEL_SIGNING_CERT, not both")
endif()
if(NOT ORVEL_SIGNING_CERT STREQUAL "" AND NOT (ORVEL_SIGNING_KEY OR ORVEL_SIGNING_PKCS11_KEY)
    OR ORVEL_SIGNING_CERT STREQUAL "" AND (ORVEL_SIGNING_KEY OR ORVEL_SIGNING_PKCS11_KEY))
  message(FATAL_ERROR "ORVEL_SIGNING_CERT and ORVEL_SIGNING_KEY (or ORVEL_SIGNING_PKCS11_KEY) go together")
endif()
set(_stores)
foreach(setting ORVEL_SIGNING_PKCS12 ORVEL_SIGNING_KEY ORVEL_SIGNING_PKCS11_KEY ORVEL_SIGNING_COMMAND)
  if(${setting})
    list(APPEND _stores ${setting})
  endif()
endforeach()
list(LENGTH _stores _store_count)
if(_store_count GREATER 1)
  string(REPLACE ";" ", " _stores "${_stores}")
  message(FATAL_ERROR "One key store, not several: ${_stores}")
endif()
if(ORVEL_SIGNING_PKCS11_KEY)
  if(NOT ORVEL_SIGNING_PKCS11_KEY MATCHES "^pkcs11:[!-~]+$")
    message(FATAL_ERROR "ORVEL_SIGNING_PKCS11_KEY must be a PKCS#11 URI (pkcs11:token=...;object=...)")
  endif()
  # The cache is a plain file: the PIN belongs in ORVEL_SIGNING_PASSWORD_FILE.
  if(ORVEL_SIGNING_PKCS11_KEY MATCHES "[;?]pin-value=")
    message(FATAL_ERROR "ORVEL_SIGNING_PKCS11_KEY holds the PIN (pin-value): "
      "put it in a file named by ORVEL_SIGNING_PASSWORD_FILE instead")
  endif()
  if(NOT ORVEL_SIGNING_PKCS11_MODULE)
    message(FATAL_ERROR "ORVEL_SIGNING_PKCS11_KEY needs ORVEL_SIGNING_PKCS11_MODULE (the token's PKCS#11 module)")
  endif()
endif()
foreach(setting ORVEL_SIGNING_PKCS12 ORVEL_SIGNING_PASSWORD_FILE ORVEL_SIGNING_CERT ORVEL_SIGNING_KEY
    ORVEL_SIGNING_PKCS11_MODULE ORVEL_SIGNING_PKCS11_ENGINE ORVEL_SIGNING_COMMAND
    ORVEL_SIGNING_CA_FILE ORVEL_SIGNING_TSA_CA_FILE)
  if(${setting} AND NOT EXISTS "${${setting}}")
    message(FATAL_ERROR "${setting}: no file '${${setting}}'")
  endif()
endforeach()
if(NOT ORVEL_SIGNING_TIMEOUT MATCHES "^[1-9][0-9]*$")
  message(FATAL_ERROR "ORVEL_SIGNING_TIMEOUT must be a number of seconds")
endif()
if(ORVEL_SIGNING_TIMESTAMP_URL AND NOT ORVEL_SIGNING_TIMESTAMP_URL MATCHES "^https?://[!-~]+$")
  message(FATAL_ERROR "ORVEL_SIGNING_TIMESTAMP_URL must be an http(s) address")
endif()
if(_stores)
  set(ORVEL_SIGNING_THROWAWAY OFF)
elseif(ORVEL_RELEASE)
  message(FATAL_ERROR "A release build needs the publisher's code-signing certificate: "
    "-DORVEL_SIGNING_PKCS12=<file> [-DORVEL_SIGNING_PASSWORD_FILE=<file>], "
    "-DORVEL_SIGNING_CERT=<chain> with -DORVEL_SIGNING_KEY=<key> or "
    "-DORVEL_SIGNING_PKCS11_KEY=<pkcs11: URI> -DORVEL_SIGNING_PKCS11_MODULE=<module>, "
    "or -DORVEL_SIGNING_COMMAND=<program>")
else()
  set(ORVEL_SIGNING_THROWAWAY ON)
endif()
if(ORVEL_RELEASE)
  # Without a time stamp every signature dies with the certificate.
  if(NOT ORVEL_SIGNING_TIMESTAMP_URL)
    message(FATAL_ERROR "A release build needs -DORVEL_SIGNING_TIMESTAMP_URL=<RFC 3161 service>: "
      "without a time stamp the signatures stop verifying when the certificate expires")
  endif()
  # What the certificate files say; a token's or a command's certificate is
  # checked on the first signature.
  find_program(ORVEL_OPENSSL openssl REQUIRED)
  set(_chain "")
  if(ORVEL_SIGNING_CERT)
    execute_process(COMMAND ${ORVEL_OPENSSL} crl2pkcs7 -nocrl -certfile ${ORVEL_SIGNING_CERT}
      COMMAND ${ORVEL_OPENSSL} pkcs7 -print_certs -noout
      OUTPUT_VARIABLE _chain ERROR_QUIET)
    if(NOT _chain MATCHES "subject=")
      execute_process(COMMAND ${ORVEL_OPENSSL} x509 -inform DER -in ${ORVEL_SIGNING_CERT} -noout -subject -issuer
        OUTPUT_VARIABLE _chain ERROR_QUIET)
    endif()
  elseif(ORVEL_SIGNING_PKCS12)
    set(_pass -passin pass:)
    if(ORVEL_SIGNING_PASSWORD_FILE)
      set(_pass -passin file:${ORVEL_SIGNING_PASSWORD_FILE})
    endif()
    # Its bag attributes name each certificate's subject and issuer.
    execute_process(COMMAND ${ORVEL_OPENSSL} pkcs12 -in ${ORVEL_SIGNING_PKCS12} -nokeys ${_pass}
      OUTPUT_VARIABLE _chain ERROR_QUIET)
  endif()
  if((ORVEL_SIGNING_CERT OR ORVEL_SIGNING_PKCS12) AND NOT _chain MATCHES "subject=")
    message(FATAL_ERROR "No certificate could be read from "
      "${ORVEL_SIGNING_CERT}${ORVEL_SIGNING_PKCS12} (a wrong ORVEL_SIGNING_PASSWORD_FILE?)")
  endif()
  if(_chain MATCHES "throwaway")
    message(FATAL_ERROR "A release build is not signed with a test build's throwaway certificate")
  endif()
endif()

if(NOT WIN32)
  return()
endif()
find_program(ORVEL_OSSLSIGNCODE osslsigncode REQUIRED)

if(ORVEL_SIGNING_THROWAWAY)
  find_program(ORVEL_OPENSSL openssl REQUIRED)
  # Made once per build folder, kept while it exists: signatures stay
  # comparable between the trees and between builds of it.
  add_custom_target(orvel_test_certificate
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/make_test_certificate.sh ${ORVEL_OPENSSL} ${ORVEL_TEST_SIGNING_DIR}
    BYPRODUCTS ${ORVEL_TEST_SIGNING_DIR}/code-signing.pem ${ORVEL_TEST_SIGNING_DIR}/code-signing.key
    VERBATIM)
  set(ORVEL_SIGNING_CA ${ORVEL_TEST_SIGNING_DIR}/ca.pem)
  set(credentials -certs ${ORVEL_TEST_SIGNING_DIR}/code-signing.pem -key ${ORVEL_TEST_SIGNING_DIR}/code-signing.key)
else()
  add_custom_target(orvel_test_certificate)
  set(ORVEL_SIGNING_CA "${ORVEL_SIGNING_CA_FILE}")  # empty: the system's roots
  if(ORVEL_SIGNING_PKCS12)
    set(credentials -pkcs12 ${ORVEL_SIGNING_PKCS12})
  elseif(ORVEL_SIGNING_PKCS11_KEY)
    if(NOT ORVEL_SIGNING_PKCS11_ENGINE)
      find_program(ORVEL_OPENSSL openssl REQUIRED)
      execute_process(COMMAND ${ORVEL_OPENSSL} version -e OUTPUT_VARIABLE _engines)
      string(REGEX REPLACE "^ENGINESDIR: \"([^\"]*)\".*" "\\1" _engines "${_engines}")
      # A host file: the toolchain's find_file looks in the target's root only.
      set(_engine ${_engines}/pkcs11.so)
      if(NOT EXISTS ${_engine})
        message(FATAL_ERROR "OpenSSL's PKCS#11 engine is missing in ${_engines}: install the "
          "Debian package libengine-pkcs11-openssl (scripts/setup.sh does it) or set ORVEL_SIGNING_PKCS11_ENGINE")
      endif()
      set(ORVEL_SIGNING_PKCS11_ENGINE ${_engine})
    endif()
    set(credentials -pkcs11engine ${ORVEL_SIGNING_PKCS11_ENGINE} -pkcs11module ${ORVEL_SIGNING_PKCS11_MODULE}
      -certs ${ORVEL_SIGNING_CERT} -key <pkcs11-key>)
  elseif(ORVEL_SIGNING_CERT)
    set(credentials -certs ${ORVEL_SIGNING_CERT} -key ${ORVEL_SIGNING_KEY})
  endif()
  if(ORVEL_SIGNING_PASSWORD_FILE AND NOT ORVEL_SIGNING_COMMAND)
    list(APPEND credentials -readpass ${ORVEL_SIGNING_PASSWORD_FILE})
  endif()
endif()
set(_flags --timeout ${ORVEL_SIGNING_TIMEOUT})
if(ORVEL_SIGNING_TIMESTAMP_URL)
  list(APPEND _flags --timestamp ${ORVEL_SIGNING_TIMESTAMP_URL})
endif()
if(ORVEL_SIGNING_COMMAND)
  list(APPEND _flags --command ${ORVEL_SIGNING_COMMAND})
endif()
if(ORVEL_RELEASE)
  list(APPEND _flags --release)
  foreach(pair "--ca;ORVEL_SIGNING_CA_FILE" "--tsa-ca;ORVEL_SIGNING_TSA_CA_FILE")
    list(GET pair 0 flag)
    list(GET pair 1 setting)
    if(${setting})
      list(APPEND _flags ${flag} ${${setting}})
    endif()
  endforeach()
endif()
list(APPEND credentials -n ${ORVEL_PRODUCT_NAME} -i ${ORVEL_URL_INFO_ABOUT})
# The arguments of sign_file.sh, one a line (a PKCS#11 URI holds ";", which
# a CMake list cannot): also what is signed again when it changes.
set(ORVEL_SIGNING_STAMP ${PROJECT_BINARY_DIR}/signing.txt)
string(REPLACE ";" "\n" _args "${ORVEL_OSSLSIGNCODE};${PROJECT_SOURCE_DIR};${_flags};${credentials};--")
string(REPLACE "<pkcs11-key>" "${ORVEL_SIGNING_PKCS11_KEY}" _args "${_args}")
file(CONFIGURE OUTPUT ${ORVEL_SIGNING_STAMP} CONTENT "${_args}\n" @ONLY)
# ${ORVEL_SIGN} <file>: signs the file in place. Used after every change of
# the file's bytes (stripping) and before it is packed anywhere.
set(ORVEL_SIGN ${CMAKE_CURRENT_LIST_DIR}/sign_file.sh @${ORVEL_SIGNING_STAMP})

# orvel_sign_program(target): the linked program is signed in place.
function(orvel_sign_program target)
  add_dependencies(${target} orvel_test_certificate)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${ORVEL_SIGNING_STAMP})
  add_custom_command(TARGET ${target} POST_BUILD COMMAND ${ORVEL_SIGN} $<TARGET_FILE:${target}> VERBATIM)
endfunction()

# orvel_ship_program(target): what a shipped program goes through after the
# link, in the order the signature needs.
function(orvel_ship_program target)
  orvel_strip_program(${target})
  orvel_sign_program(${target})
endfunction()
