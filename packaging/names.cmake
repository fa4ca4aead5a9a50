# The names under which a desktop knows the program, used by the install rules, the window
# and the tests.

# The reverse-DNS name of the desktop entry, the icon and the metainfo.
set(TANDREL_APP_ID org.tandrel.Tandrel)
set(TANDREL_MIME_TYPE application/x-tes4-savegame)
# The day the project version was released; change it with the version.
set(TANDREL_RELEASE_DATE 2026-12-30)
set(TANDREL_SCREENSHOT_URL "https://tandrel.example/screenshot.png" CACHE STRING
    "Where the metainfo's screenshot, the README's picture, is published")
