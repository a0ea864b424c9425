#pragma once
// What the stand-ins share: their settings ("key=value" pairs joined by ",", numbers only, read
// from the environment) and their journals, stamped lines in the data folder's "sdk/" folder.
#include <functional>
#include <string>

namespace sdk {

// Calls `apply(key, value)` for each pair of the setting's text. A bad value, or a key that
// `apply` does not take (it answers false), is logged with the setting's name and skipped.
void ReadStandInSetting(const char* setting, const std::string& text,
                        const std::function<bool(const std::string& key, double value)>& apply);
// The same for the setting's value in the environment; nothing when it is unset.
void ReadStandInSetting(const char* setting, const std::function<bool(const std::string& key, double value)>& apply);

// "<data folder>/sdk/<file>", or empty while there is no data folder.
std::string StandInJournalPath(const char* file);
// Appends "<UTC time> <line>"; an empty path or a file that cannot be written is skipped: a
// journal is never a reason for a call to fail.
void AppendStandInJournal(const std::string& path, const std::string& line);

}  // namespace sdk
