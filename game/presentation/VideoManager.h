#pragma once
// Plays a video shipped with the app into the UI: a video player on a raw image draws into the
// shared "movie" render texture, and the player's parent object (its panel) shows only while a
// video plays. The hub makes the manager at start; nothing in play gives it a player, so there
// it stays idle; the presentation demo plays its clip through it. Reached as
// VideoManager::Instance().
#include <string>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/VideoPlayer.h"
#include "game/core/Singleton.h"

class VideoManager : public Singleton<VideoManager> {
public:
    // Keeps the player, hides its panel and sets it up for the movie texture once that loads.
    void Init(engine::VideoPlayer* videoPlayer);
    // Plays the frame file at `videoResourcePath` under the streaming assets and shows the panel;
    // ends after the video's end, or at its `time` position when that is above 0, then stops.
    engine::Routine PlayAsync(std::string videoResourcePath, float time);
    // Stops the player, clears its clip and hides the panel.
    void Stop();

    engine::VideoPlayer* VideoPlayer() const { return _videoPlayer.Get(); }

private:
    void ShowPanel(bool show) const;

    engine::Ref<engine::VideoPlayer> _videoPlayer;
};
