#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes. Its name is lower-case, so paths that the game lower-cases still point into it.
#include <string>

class TempFolder {
public:
    TempFolder() : TempFolder(std::string()) {}
    // The folder under `base` instead (another file system, such as /dev/shm).
    explicit TempFolder(const std::string& base);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return _path; }
    // The path of a name inside the folder ("a/b.txt" is allowed).
    std::string operator/(const std::string& name) const { return _path + "/" + name; }

    // Points the engine's persistent data, temporary cache, streaming and content folders
    // into this folder, and makes the path table recompute from them.
    void UseAsDataFolders() const;

private:
    std::string _path;
};
