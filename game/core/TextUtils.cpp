/*
 * Formats text through one shared builder, with null formats and null lists stopped before it, and
 * adjusts the grey flag and alpha of live labels.
 */
#include "game/core/TextUtils.h"

#include "engine/Log.h"
#include "engine/Text.h"
#include "game/ui/text/LinkImageText.h"

std::string TextUtils::FormatList(const char* format, std::span<const FormatArg> args) {
    if (!format) {
        engine::Log::Warning("Format is invalid.");
        return {};
    }
    // The capacity is kept between calls, so later formats seldom allocate.
    if (s_CachedStringBuilder.capacity() < 1024) s_CachedStringBuilder.reserve(1024);
    s_CachedStringBuilder.clear();
    CompositeFormat::AppendFormat(s_CachedStringBuilder, format, args);
    // Returns a copy, so the next call cannot change text already handed out.
    return s_CachedStringBuilder;
}

std::string TextUtils::Format(const char* format, const std::vector<FormatArg>* args) {
    if (!format) {
        engine::Log::Warning("Format is invalid.");
        return {};
    }
    if (!args) {
        engine::Log::Warning("Args is invalid.");
        return {};
    }
    return FormatList(format, *args);
}

void TextUtils::MakeGrey(engine::Text* text, bool isGrey) {
    auto* label = engine::IsLive(text) ? dynamic_cast<LinkImageText*>(text) : nullptr;
    if (!label) return;
    label->IsGrey = isGrey;
    label->SetVerticesDirty();
}

void TextUtils::MakeAlpha(engine::Text* text, bool isAlpha, float alpha) {
    if (!engine::IsLive(text)) return;
    engine::Color c = text->color;
    // An alpha of 0.3 gives 0.7; without isAlpha the colour is written back unchanged.
    if (isAlpha) c.a = 1 - alpha;
    text->color = c;
}
