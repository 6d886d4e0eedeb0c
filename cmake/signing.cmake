# Authenticode signatures of the shipped programs (osslsigncode). A release
# names the publisher's certificate; test and demo builds sign with a
# throwaway certificate and CA made at build time, one per build folder, so
# the client (win64 tree) and the installer (win32 tree) share a publisher.
set(ORVEL_SIGNING_PKCS12 "" CACHE FILEPATH "Code-signing certificate and key (PKCS#12)")
set(ORVEL_SIGNING_PASSWORD_FILE "" CACHE FILEPATH "File holding the password of ORVEL_SIGNING_PKCS12")
set(ORVEL_SIGNING_CERT "" CACHE FILEPATH "Code-signing certificate chain (PEM or DER); key in ORVEL_SIGNING_KEY")
set(ORVEL_SIGNING_KEY "" CACHE FILEPATH "Private key of ORVEL_SIGNING_CERT")
set(ORVEL_SIGNING_TIMESTAMP_URL "" CACHE STRING "RFC 3161 time-stamp service (empty: no time stamp)")
# The build folder holds the trees (build/win64, build/win32); a tree made
# right in the source folder keeps its own.
get_filename_component(_build_folder ${PROJECT_BINARY_DIR} DIRECTORY)
if(_build_folder STREQUAL PROJECT_SOURCE_DIR)
  set(_build_folder ${PROJECT_BINARY_DIR})
endif()
set(ORVEL_TEST_SIGNING_DIR ${_build_folder}/signing CACHE PATH
  "Throwaway certificate of test and demo builds, shared by the trees of one build folder")

if(ORVEL_SIGNING_PKCS12 AND (ORVEL_SIGNING_CERT OR ORVEL_SIGNING_KEY))
  message(FATAL_ERROR "Either ORVEL_SIGNING_PKCS12 or ORVEL_SIGNING_CERT, not both")
endif()
if((ORVEL_SIGNING_CERT AND NOT ORVEL_SIGNING_KEY) OR (ORVEL_SIGNING_KEY AND NOT ORVEL_SIGNING_CERT))
  message(FATAL_ERROR "ORVEL_SIGNING_CERT and ORVEL_SIGNING_KEY go together")
endif()
foreach(setting ORVEL_SIGNING_PKCS12 ORVEL_SIGNING_PASSWORD_FILE ORVEL_SIGNING_CERT ORVEL_SIGNING_KEY)
  if(${setting} AND NOT EXISTS "${${setting}}")
    message(FATAL_ERROR "${setting}: no file '${${setting}}'")
  endif()
endforeach()
if(ORVEL_SIGNING_TIMESTAMP_URL AND NOT ORVEL_SIGNING_TIMESTAMP_URL MATCHES "^https?://[!-~]+$")
  message(FATAL_ERROR "ORVEL_SIGNING_TIMESTAMP_URL must be an http(s) address")
endif()
if(ORVEL_SIGNING_PKCS12 OR ORVEL_SIGNING_CERT)
  set(ORVEL_SIGNING_THROWAWAY OFF)
  if(ORVEL_RELEASE AND ORVEL_SIGNING_CERT)
    find_program(ORVEL_OPENSSL openssl REQUIRED)
    execute_process(COMMAND ${ORVEL_OPENSSL} x509 -in ${ORVEL_SIGNING_CERT} -noout -issuer
      OUTPUT_VARIABLE issuer ERROR_QUIET)
    if(issuer MATCHES "throwaway")
      message(FATAL_ERROR "A release build is not signed with a test build's throwaway certificate")
    endif()
  endif()
elseif(ORVEL_RELEASE)
  message(FATAL_ERROR "A release build needs the publisher's code-signing certificate: "
    "-DORVEL_SIGNING_PKCS12=<file> [-DORVEL_SIGNING_PASSWORD_FILE=<file>] or "
    "-DORVEL_SIGNING_CERT=<chain> -DORVEL_SIGNING_KEY=<key>")
else()
  set(ORVEL_SIGNING_THROWAWAY ON)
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
elseif(ORVEL_SIGNING_PKCS12)
  add_custom_target(orvel_test_certificate)
  set(ORVEL_SIGNING_CA "")  # the system's trusted roots
  set(credentials -pkcs12 ${ORVEL_SIGNING_PKCS12})
  if(ORVEL_SIGNING_PASSWORD_FILE)
    list(APPEND credentials -readpass ${ORVEL_SIGNING_PASSWORD_FILE})
  endif()
else()
  add_custom_target(orvel_test_certificate)
  set(ORVEL_SIGNING_CA "")
  set(credentials -certs ${ORVEL_SIGNING_CERT} -key ${ORVEL_SIGNING_KEY})
endif()
if(ORVEL_SIGNING_TIMESTAMP_URL)
  list(APPEND credentials -ts ${ORVEL_SIGNING_TIMESTAMP_URL})
endif()
list(APPEND credentials -n ${ORVEL_PRODUCT_NAME} -i ${ORVEL_URL_INFO_ABOUT})
# ${ORVEL_SIGN} <file>: signs the file in place. Used after every change of
# the file's bytes (stripping) and before it is packed anywhere.
set(ORVEL_SIGN ${CMAKE_CURRENT_LIST_DIR}/sign_file.sh ${ORVEL_OSSLSIGNCODE} ${PROJECT_SOURCE_DIR}
  ${credentials} --)

# orvel_sign_program(target): the linked program is signed in place.
function(orvel_sign_program target)
  add_dependencies(${target} orvel_test_certificate)
  add_custom_command(TARGET ${target} POST_BUILD COMMAND ${ORVEL_SIGN} $<TARGET_FILE:${target}> VERBATIM)
endfunction()

# orvel_ship_program(target): what a shipped program goes through after the
# link, in the order the signature needs.
function(orvel_ship_program target)
  orvel_strip_program(${target})
  orvel_sign_program(${target})
endfunction()
