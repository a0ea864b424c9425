#include "platform/sdk/Analytics.h"

#include <filesystem>
#include <fstream>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/Application.h"

namespace sdk {

namespace {

std::mutex g_mutex;
std::vector<AnalyticsEvent> g_sent;

void Journal(const AnalyticsEvent& event) {
    const std::string& folder = engine::Application::PersistentDataPath();
    if (folder.empty()) return;
    std::filesystem::path path = std::filesystem::path(folder) / "sdk" / "analytics.log";
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::app);
    if (out) out << event.name << ' ' << nlohmann::json(event.properties).dump() << '\n';
}

}  // namespace

void Analytics::Track(const std::string& name, std::map<std::string, std::string> properties) {
    std::lock_guard lock(g_mutex);
    g_sent.push_back({name, std::move(properties)});
    Journal(g_sent.back());
}

std::vector<AnalyticsEvent> Analytics::Sent() {
    std::lock_guard lock(g_mutex);
    return g_sent;
}

void Analytics::ResetForTests() {
    std::lock_guard lock(g_mutex);
    g_sent.clear();
}

}  // namespace sdk
