#pragma once
// The "client_resource" record of the start-up shell's configuration: where the resource
// manager reads assets from. One definition, the config record of the shell's configs.
#include "game/data/shell/ShellConfigs.h"
