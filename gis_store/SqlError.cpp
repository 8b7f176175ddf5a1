/*
 * Carries an SQLite failure message as a standard runtime error.
 */
#include "SqlError.h"

TSqlError::TSqlError(const std::string& message) : std::runtime_error(message) {}
