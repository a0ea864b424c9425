#pragma once
// A config's JSON key is its field's name; this writes the name once.
#include "engine/JsonRecord.h"

#define CONFIG_FIELD(Type, name) engine::JsonField(#name, &Type::name)
