#pragma once

class QTranslator;

namespace kelo {

// Loads the device's texts for the user's UI languages (LANGUAGE, LC_MESSAGES, LANG), the first
// of them that has a translation, and installs them in the application; English, the texts of the
// sources, otherwise. Returns the installed translator, owned by the application (deleting it
// uninstalls it), or null when no language has one. UI thread, after the application exists.
QTranslator* installUiLanguage();

} // namespace kelo
