#include "shell/settingsfile/settings_file_values.h"

namespace settingsfile {

SettingsFileValues settingsFileValues;

}  // namespace settingsfile
