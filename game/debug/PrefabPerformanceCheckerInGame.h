#pragma once
// One sample of the particle systems alive in the game, grouped per effect object name. The
// developer panel prints a sample to the log on its quick key, and its regular run appends one
// sample line every half second to a frame-effect file.
#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

struct EffectPerformanceReport {
    std::string Name;
    int PrefabCount = 0;
    int TotalParticleCount = 0;

    int ParticleCountAverage() const;
    std::string GetLog() const;
    std::string GetFileContent() const;
    static std::string GetFileHead();
};

class PrefabPerformanceCheckerInGame {
public:
    // Sets the time scale to 0 and leaves it there; callers restore it when they want to.
    void AnalyzeAllEffectsInGame();
    void PrintToLog() const;
    void AppendCsvContent(std::string& builder) const;
    // The sample clock and the client log's frame-rate start both restart at the game time now.
    static void Restart();

    const std::vector<EffectPerformanceReport>& Reports() const { return _reports; }
    int TotalParticleCount() const { return _totalParticleCount; }

private:
    void Analyze(engine::SceneObject* root);

    std::vector<EffectPerformanceReport> _reports;
    int _totalParticleCount = 0;
    static inline float _oldTime = 0;
};
