/*
 * Binds one video player to the movie texture and runs playback as a routine. Init has to come
 * first: it stores the player that the other methods look up, and finishes the setup only when the
 * texture load calls back. PlayAsync then starts the player, shows the panel, watches once a frame
 * for the end and leaves through Stop, which hides the panel again.
 */
#include "game/presentation/VideoManager.h"

#include "engine/Application.h"
#include "engine/AudioSource.h"
#include "engine/Image.h"
#include "engine/RenderTextureContents.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "game/assets/loaders/RSimpleResourceLoader.h"
#include "game/core/PathUtils.h"
#include "game/frame/log/LogManager.h"

void VideoManager::Init(engine::VideoPlayer* videoPlayer) {
    if (!videoPlayer) {
        LogManager::LogError("null == videoPlayer");
        return;
    }
    _videoPlayer = videoPlayer;
    // ShowPanel finds the panel through `_videoPlayer`, so this has to follow the assignment.
    ShowPanel(false);
    const std::string path = PathUtils::UIMovieRenderTextureResourcePath();
    // The load may finish after the player is destroyed; the Ref lets the callback notice that and
    // leave.
    engine::Ref<engine::VideoPlayer> player(videoPlayer);
    RRenderTextureLoader::Load(path, [player, path](bool isOk, std::shared_ptr<engine::RenderTexture> texture) {
        // Without the texture the player still runs; it only has nothing to show.
        if (!isOk || !texture) LogManager::LogError("无法加载", path);
        engine::VideoPlayer* p = player.Get();
        if (!p) return;
        p->source = engine::VideoSource::Url;
        p->renderMode = engine::VideoRenderMode::RenderTexture;
        p->targetTexture = texture;
        p->playOnAwake = false;
        p->waitForFirstFrame = false;
        p->isLooping = false;
        p->playbackSpeed = 1;
        p->audioOutputMode = engine::VideoAudioOutputMode::AudioSource;
        engine::SceneObject* go = p->GetSceneObject();
        engine::AudioSource* audio = go->GetComponent<engine::AudioSource>();
        // A source already on the object is reused, so a second Init does not stack up another
        // one.
        if (!audio) audio = go->AddComponent<engine::AudioSource>();
        audio->playOnAwake = false;
        p->SetTargetAudioSource(0, audio);
        if (auto* image = go->GetComponent<engine::RawImage>()) image->SetTexture(texture);
    });
}

engine::Routine VideoManager::PlayAsync(std::string videoResourcePath, float time) {
    engine::VideoPlayer* player = _videoPlayer.Get();
    if (!player) co_return;
    // Drops what the texture holds from an earlier video before the new one draws into it.
    if (player->targetTexture) engine::RenderTextureContents::Release(player->targetTexture.get());
    player->url = PathUtils::CombinePath(engine::Application::StreamingAssetsPath(), videoResourcePath);
    player->Play();
    ShowPanel(true);
    // The routine watches this player by reference, so a player destroyed during playback ends the
    // loop.
    engine::Ref<engine::VideoPlayer> watched(player);
    auto over = [watched, time] {
        engine::VideoPlayer* p = watched.Get();
        // A time of 5 ends playback on the first frame whose position is 5 or more; 0 leaves it to
        // run until the player stops.
        return !p || !p->isPlaying() || (time > 0 && p->time() >= time);
    };
    while (!over()) co_await engine::NextFrame{};
    Stop();
}

void VideoManager::Stop() {
    engine::VideoPlayer* player = _videoPlayer.Get();
    if (!player) return;
    player->Stop();
    player->clip = nullptr;
    ShowPanel(false);
}

void VideoManager::ShowPanel(bool show) const {
    engine::VideoPlayer* player = _videoPlayer.Get();
    // The panel is the player's parent, so a player at the scene root has nothing to show or hide.
    engine::Transform* parent = player ? player->GetTransform()->Parent() : nullptr;
    if (!parent) return;
    engine::SceneObject* panel = parent->GetSceneObject();
    if (panel->ActiveSelf() != show) panel->SetActive(show);
}
