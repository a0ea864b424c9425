#pragma once
// The trace of play: one JSON object per line, appended to a file named at start-up, each with
// the event name "ev" and "t", the game seconds since start-up. A diagnostic for replaying and
// checking what happened on the board; without a file nothing is written.
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

class PlayTrace {
public:
    // Appends to the file from now on; false (logged) when it cannot be opened.
    static bool Open(const std::string& path);
    static void Close();
    static bool IsOpen();
    // Writes the event with its fields; "ev" and "t" are added.
    static void Write(const std::string& ev, nlohmann::json fields = nlohmann::json::object());

    static void ResetForTests() { Close(); }

private:
    static inline std::ofstream s_out;
};
