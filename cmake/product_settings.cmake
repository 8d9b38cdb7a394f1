# The values fixed in the program beside the maker's web host, and the product
# settings file that the build tree and the install carry.
#
# The settings file holds what an installer leaves for the program: its version
# (a plain decimal number that the update check compares with the maker's), the
# product's web page, and whether the program may go online at start. The build
# tree's copy sits at build/etc/xdg/Velmora/Tarnwell.conf, where build/bin/tarnwell
# finds it beside itself.

set(TARNWELL_FEEDBACK_MAILBOX "feedback" CACHE STRING "The local part of the maker's feedback mail address")
set(TARNWELL_TUTORIAL_VIDEO_ID "tarnwell-tutorial" CACHE STRING "The identifier of the tutorial video on the maker's player page")
# The application's id, in reverse-DNS form: the name of its desktop entry (which
# the window gives the desktop, to be matched with its icon) and of its AppStream
# metadata. Never changed once released: software centres know the program by it.
set(TARNWELL_APP_ID "com.velmora.tarnwell")

# The three go into C++ strings and into addresses as they stand, so each is held
# to the characters its place allows.
foreach(check
    "TARNWELL_MAKER_WEB_HOST;^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$;a host name"
    "TARNWELL_FEEDBACK_MAILBOX;^[A-Za-z0-9._+-]+$;the local part of a mail address"
    "TARNWELL_TUTORIAL_VIDEO_ID;^[A-Za-z0-9._-]+$;letters, digits, '.', '_' and '-'")
  list(GET check 0 name)
  list(GET check 1 pattern)
  list(GET check 2 meaning)
  if(NOT "${${name}}" MATCHES "${pattern}")
    message(FATAL_ERROR "${name} is \"${${name}}\"; it must be ${meaning}")
  endif()
endforeach()

# Version as a plain decimal number: "1.0", never "1.0.0", which no number parses.
set(TARNWELL_SETTINGS_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")
set(TARNWELL_SETTINGS_WEBSITE "https://${TARNWELL_MAKER_WEB_HOST}/tarnwell.html")
# No request goes out while the maker's host is a name reserved for examples and
# tests (example.com, .net and .org, and the .example, .test, .invalid and
# .localhost domains): nobody's server answers there for us.
string(TOLOWER "${TARNWELL_MAKER_WEB_HOST}" host_lower)
if(host_lower MATCHES "(^|\\.)example\\.(com|net|org)$" OR host_lower MATCHES "(^|\\.)(example|test|invalid|localhost)$")
  set(TARNWELL_SETTINGS_CHECK_ONLINE "false")
else()
  set(TARNWELL_SETTINGS_CHECK_ONLINE "true")
endif()

set(TARNWELL_SETTINGS_FILE ${CMAKE_BINARY_DIR}/etc/xdg/Velmora/Tarnwell.conf)
configure_file(${CMAKE_CURRENT_LIST_DIR}/Tarnwell.conf.in ${TARNWELL_SETTINGS_FILE} @ONLY)
