#pragma once

class QTranslator;

namespace kelo {

// The translators installed for the user's UI language: the device's texts and Qt's own (the
// names of keys in the menus' key hints, and the like). Each is owned by the application
// (deleting it uninstalls it), or null where there is none.
struct UiLanguage {
    QTranslator* texts = nullptr;
    QTranslator* qt = nullptr;
};

// Loads the device's texts for the user's UI languages (LANGUAGE, LC_MESSAGES, LANG), the first
// of them that has a translation, with Qt's own translation of that language beside them; ours
// come first where both have a text. A user of any other language gets English: the texts of the
// sources, with their plural forms. UI thread, after the application exists.
UiLanguage installUiLanguage();

} // namespace kelo
