# SPDX-License-Identifier: MIT
# The names under which a desktop knows the program, used by the install rules, the window
# and the tests, and the addresses a packager may give it.

# The reverse-DNS name of the desktop entry, the icon and the metainfo.
set(TANDREL_APP_ID org.tandrel.Tandrel)
set(TANDREL_MIME_TYPE application/x-tes4-savegame)

# Where the project is published. Each appears in the metainfo (and the homepage in the Debian
# package) only when set: the project names no address it does not have.
set(TANDREL_HOMEPAGE_URL "" CACHE STRING "The project's homepage")
set(TANDREL_BUGTRACKER_URL "" CACHE STRING "Where users report bugs")
set(TANDREL_SCREENSHOT_URL "" CACHE STRING
    "Where the metainfo's screenshot, packaging/screenshot.png, is published")
# Build trees configured by earlier versions cache the placeholder address those proposed.
if(TANDREL_SCREENSHOT_URL MATCHES "\\.example/")
    set_property(CACHE TANDREL_SCREENSHOT_URL PROPERTY VALUE "")
endif()
