// Qt's own words in the program's dialogs (the file dialogs' "Look in", a message box's buttons)
// in the user's language, from the translations Debian installs with qt6-translations-l10n. The
// program's own captions and messages are Japanese already and do not go through them.
#pragma once

class QCoreApplication;
class QLocale;

// Installs Qt's translations for locale into application; returns false when there are none for
// that language, which leaves Qt's English words.
bool installQtTranslations(QCoreApplication &application, const QLocale &locale);
