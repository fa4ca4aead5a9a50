// SPDX-License-Identifier: MIT
#pragma once

// Qt
#include <QLocale>

// Loads Qt's own translations into the application for the locale's languages, so that Qt's
// dialogs and the boxes' standard buttons speak the user's language. The window's own texts
// have no translation and stay as they are. Where no translation of Qt is installed (Debian:
// qt6-translations-l10n) or the language has none, Qt keeps its English; returns whether one
// was loaded. Call it once the application object is made.
bool installQtTranslations(const QLocale &locale = QLocale::system());
