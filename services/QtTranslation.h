#pragma once

// Puts Qt's own texts (the edit box's menu, the names of keys, the standard buttons) in Czech,
// whatever the player's locale. Call once, after the application and before any window.
// False if the translation could not be loaded; the texts then stay English.
bool InstallQtTranslation();
