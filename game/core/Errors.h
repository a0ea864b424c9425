#pragma once
// The game's error types: what an operation throws when its failure belongs to the caller
// instead of a neutral answer that could pass for a result. Each derives from the standard
// type a caller would already catch for that kind of failure.
#include <stdexcept>

#include "engine/FormatError.h"

// An argument the operation cannot take (a count of 0, an empty text to look for).
class ArgumentError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// An index, range or precision outside what the operation allows.
class ArgumentOutOfRangeError : public ArgumentError {
public:
    using ArgumentError::ArgumentError;
};

// A text that is not in the form the operation reads: a composite format, a number, a colour.
// The engine's, so that the composite formatter below the game throws the same type.
using FormatError = engine::FormatError;

// A damaged JSON text.
class JsonParseError : public FormatError {
public:
    using engine::FormatError::FormatError;
};

// A key (or, in a two-way dictionary, a value) that is already present.
class DuplicateKeyError : public ArgumentError {
public:
    using ArgumentError::ArgumentError;
};
