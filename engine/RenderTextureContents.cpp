/*
 * Keeps CPU pictures in a map keyed by the texture's address, with a weak owner beside each
 * picture to tell whether that address still belongs to the same texture.
 */
#include "engine/RenderTextureContents.h"

#include <map>

namespace engine {
namespace {

struct Entry {
    // Weak, so an entry does not keep its texture alive.
    std::weak_ptr<RenderTexture> owner;
    std::shared_ptr<Texture2D> picture;
};

std::map<const RenderTexture*, Entry>& Entries() {
    static std::map<const RenderTexture*, Entry> entries;
    return entries;
}

}  // namespace

void RenderTextureContents::Set(const std::shared_ptr<RenderTexture>& texture, std::shared_ptr<Texture2D> picture) {
    auto& entries = Entries();
    // Dead entries are swept only here, even for a null texture; until then their pictures stay in
    // memory.
    for (auto it = entries.begin(); it != entries.end();) it = it->second.owner.expired() ? entries.erase(it) : std::next(it);
    if (!texture) return;
    entries[texture.get()] = {texture, std::move(picture)};
}

std::shared_ptr<Texture2D> RenderTextureContents::Get(const RenderTexture* texture) {
    auto it = Entries().find(texture);
    // An address taken over by a new texture is not the old one's.
    if (it == Entries().end() || it->second.owner.lock().get() != texture) return nullptr;
    return it->second.picture;
}

void RenderTextureContents::Release(const RenderTexture* texture) { Entries().erase(texture); }

}  // namespace engine
