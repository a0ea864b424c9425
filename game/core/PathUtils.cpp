/*
 * Holds the program's table of folder and file paths, converts between the resource, asset,
 * archive and full forms of a path, and lists, copies and deletes folders. The table getters go
 * through T(), which builds the table on first use and then makes the archive folder; the
 * application paths and version must therefore be available by the first call. Most composed paths
 * pass through CombinePath, which settles the separators. Folder work rests on ListDirectory, and
 * its failures are mostly logged, while DirectoryCreate throws.
 */
#include "game/core/PathUtils.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>

#include "engine/Application.h"
#include "game/core/FileUtils.h"
#include "game/core/Version.h"
#include "game/frame/log/LogManager.h"

namespace fs = std::filesystem;

namespace {

// The paths derived from the application's folders and version, together with a few fixed resource
// paths. It is filled completely before it is published and not changed afterwards, which is why
// the getters can hand out references into it.
struct Table {
    std::string persistentDataPath, tempPath, gameRecordPath, sharePath, assetsPath, streamingAssetsPath,
        streamingAssetsWWWPath, publicTableFileResourcePath, clientTableFileResourcePath,
        languageTableFileResourcePath, allConfigFileResourcePath, archivePath, patchVersionPath, downloadArchivePath,
        appInfoFilePath, afficheFilePath, afficheAfterLoginFilePath, updateTableDataPath, updateConfigPath,
        codePatchPath, idiomFolderPath, idiomExplainFolderPath, idiomDictionariesFolderPath;
};

// Guards the creation and removal of the table, not the reading of its strings.
std::mutex g_tableLock;
std::unique_ptr<Table> g_table;
// Set at run time rather than derived, so it lives outside the table. Its getter returns a
// reference, so a later set changes what an earlier caller sees through it.
std::string g_guangBoDownloadUrl = "http://localhost/guangbo.json";

// Computed in the order the fields depend on one another. Pure: nothing here logs, so a log hook
// that reads a path cannot re-enter the computation.
std::unique_ptr<Table> ComputeTable() {
    auto t = std::make_unique<Table>();
    // Read once here. The version becomes a folder name under the archive, so a version that
    // changes later is not noticed until the table is built anew.
    const std::string version = Version::GetAppVersion();
    t->persistentDataPath = engine::Application::PersistentDataPath();
    t->tempPath = PathUtils::CombinePath(t->persistentDataPath, "temp");
    t->gameRecordPath = PathUtils::CombinePath(t->persistentDataPath, "GameRecord");
    t->sharePath = PathUtils::CombinePath(t->persistentDataPath, "Share");
    t->assetsPath = engine::Application::DataPath();
    // Appended without a separator: a data path of /app/base.apk gives /app/base.apk!assets.
    t->streamingAssetsPath = t->assetsPath + "!assets";
    // The closing slash matters to GetStreamingAssetsBundlePath, which uses this text as a prefix;
    // without it a sibling folder whose name merely begins the same would match too.
    t->streamingAssetsWWWPath = engine::Application::StreamingAssetsPath() + "/";
    t->publicTableFileResourcePath = PathUtils::CombinePath(PathUtils::BytesResourcePath, "PublicTableData.bytes");
    t->clientTableFileResourcePath = PathUtils::CombinePath(PathUtils::BytesResourcePath, "ClientTableData.bytes");
    t->languageTableFileResourcePath = PathUtils::CombinePath(PathUtils::BytesResourcePath, "LanguageTableData.bytes");
    t->allConfigFileResourcePath = PathUtils::CombinePath(PathUtils::BytesResourcePath, "AllConfigData.bytes");
    // Must be set before the paths below, which are built on it.
    t->archivePath = PathUtils::CombinePath(t->persistentDataPath, "archive");
    t->patchVersionPath = PathUtils::CombinePath(t->archivePath, PathUtils::PatchVersionName);
    t->downloadArchivePath = PathUtils::CombinePath(t->archivePath, version);
    t->appInfoFilePath = PathUtils::CombinePath(t->archivePath, PathUtils::AppInfoName);
    t->afficheFilePath = PathUtils::CombinePath(t->archivePath, PathUtils::AfficheFileName);
    t->afficheAfterLoginFilePath = PathUtils::CombinePath(t->archivePath, PathUtils::AfficheAfterLoginFileName);
    // With the data folder /data and version 1.2.0 this lies in /data/archive/1.2.0/, the same
    // folder that downloadArchivePath names.
    t->updateTableDataPath = PathUtils::CombinePath(t->archivePath, version, PathUtils::UpdateTableDataName);
    t->updateConfigPath = PathUtils::CombinePath(t->archivePath, version, PathUtils::UpdateConfigName);
    t->codePatchPath = PathUtils::CombinePath(t->archivePath, version, PathUtils::CodePatchName);
    t->idiomFolderPath = PathUtils::CombinePath(t->archivePath, PathUtils::IdiomFolderName);
    t->idiomExplainFolderPath = PathUtils::CombinePath(t->archivePath, PathUtils::IdiomExplainFolderName);
    t->idiomDictionariesFolderPath = PathUtils::CombinePath(t->archivePath, PathUtils::IdiomDictionariesName);
    return t;
}

// Takes the table as a parameter and runs without the lock. A failure is logged and not passed on,
// so a path getter still returns its path.
void CreateArchiveFolder(const Table& t) {
    // Without a data folder the archive would land in the file-system root.
    if (t.persistentDataPath.empty())
        LogManager::LogError("PersistentDataPath is empty, archive folder not created");
    else
        try {
            PathUtils::DirectoryCreate(t.archivePath, true);
        } catch (const fs::filesystem_error& e) {
            // The paths stay usable; the downloads that need the folder fail on their own.
            LogManager::LogError("DirectoryCreate fail : ", t.archivePath, " ", e.code().message());
        }
}

// The table is published first and the archive folder made after the lock is let go, so the
// folder's log lines may read paths again.
const Table& T() {
    // Taken on each call, also once the table exists. If the computation throws, the lock is
    // released and g_table stays null, so the next call tries again.
    std::unique_lock lock(g_tableLock);
    if (g_table) return *g_table;
    g_table = ComputeTable();
    // The reference is taken while the lock is held, because g_table itself may not be read after
    // the unlock.
    const Table& table = *g_table;
    // The mutex is not recursive: a log hook asking for a path on this thread would block forever
    // if it were still held. In return, another thread may receive paths shortly before the
    // archive folder exists.
    lock.unlock();
    CreateArchiveFolder(table);
    return table;
}

std::string Slashed(std::string_view s) {
    std::string out(s);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

// substr stops at the end of s, so a text shorter than the prefix compares unequal instead of
// throwing. The comparison is case-sensitive.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Removes all leading slashes, where CombinePath takes off just one per part; text made only of
// slashes becomes empty.
std::string TrimStartSlashes(std::string_view s) {
    std::size_t i = s.find_first_not_of('/');
    return i == std::string_view::npos ? std::string() : std::string(s.substr(i));
}

std::string ToLowerAscii(std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char above 127 can be.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Text of nothing but white space gives an empty string: the first loop runs b up to e, and the
// second then has nothing to do.
std::string TrimWhite(const std::string& s) {
    auto white = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    std::size_t b = 0, e = s.size();
    while (b < e && white(s[b])) ++b;
    while (e > b && white(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Position of the extension's "." in the last segment, or npos.
std::size_t ExtensionDot(const std::string& path) {
    std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos) return dot;
    std::size_t slash = path.find_last_of("/\\");
    // A dot before the last separator belongs to a folder name: in "a.b/c" the dot is at 1 and the
    // slash at 3, so there is no extension.
    if (slash != std::string::npos && slash > dot) return std::string::npos;
    return dot;
}

// Matches a whole file name against a pattern in which * stands for any run of characters and ?
// for exactly one, case-sensitively. It runs without recursion by remembering only the latest
// star. For "a.txt" and "*.txt" the star first takes nothing, "a" fails against ".", the star then
// takes "a", and the rest matches.
bool Matches(std::string_view name, std::string_view pattern) {
    std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // Remembers where the star stands and where in the name it began; at first it takes no
            // characters.
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            // On a mismatch the latest star takes one character more and the pattern after it
            // starts again. Earlier stars need no second try, since the latest one can absorb
            // whatever they would have taken.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The name is used up, so only trailing stars may be left over: "a" matches "a*" but not "a?".
    return p == pattern.size();
}

// The absolute, normal form without a trailing separator.
fs::path NormalAbsolute(const std::string& p) {
    std::error_code ec;
    // Uses the error code instead of an exception; on failure the path is normalised as it was
    // given.
    fs::path abs = fs::absolute(fs::path(p), ec);
    if (ec) abs = fs::path(p);
    // Works on the text alone, so the path need not exist and symbolic links are not resolved.
    abs = abs.lexically_normal();
    // A trailing slash leaves the last component empty; dropping it lets MakeRelativePath compare
    // folders and read their names. The root has no relative part and stays as it is.
    if (!abs.has_filename() && abs.has_relative_path()) abs = abs.parent_path();
    return abs;
}

// An error reads as "not a folder". A link to a folder counts as a folder here, unlike in
// ListDirectory, so a link given as the starting folder is entered.
bool IsDir(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

// One directory's own files and subdirectories, in the file system's order; symbolic links to
// folders are not followed, so a link loop cannot trap the walk.
bool ListDirectory(const std::string& dirName, std::vector<fs::path>* files, std::vector<fs::path>* dirs,
                   std::error_code& ec) {
    fs::directory_iterator it(fs::path(dirName), ec), end;
    // The error-code form of the step keeps a failure from throwing. When the listing breaks off,
    // the entries found so far remain in the vectors and the result is false.
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code statEc;
        // Looks at the link itself, so a link to a folder lands among the files. Deleting a tree
        // therefore removes the link and leaves its target's contents alone.
        fs::file_status st = it->symlink_status(statEc);
        // An entry whose status cannot be read is left out without making the listing fail.
        if (statEc) continue;
        if (fs::is_directory(st)) {
            if (dirs) dirs->push_back(it->path());
        } else if (files) {
            files->push_back(it->path());
        }
    }
    return !ec;
}

// Appends to out without clearing it, which lets callers gather several folders or patterns in one
// list. The pattern is tested against file names only, so subfolders are entered whatever they are
// called.
void CollectFiles(const std::string& dirName, const std::string& pattern, bool recursive,
                  std::vector<std::string>& out) {
    std::vector<fs::path> files, dirs;
    std::error_code ec;
    // A broken listing is logged, and the work goes on with the entries that were read.
    if (!ListDirectory(dirName, &files, &dirs, ec))
        LogManager::LogException("GetFilesInDirectory ", dirName, " : ", ec.message());
    // A folder's own matches come before those of its subfolders, and each path starts with
    // dirName as the caller wrote it.
    for (const fs::path& f : files)
        if (Matches(f.filename().string(), pattern)) out.push_back(f.generic_string());
    if (recursive)
        for (const fs::path& d : dirs) CollectFiles(d.generic_string(), pattern, true, out);
}

// Makes a file or folder writable by its owner, the POSIX side of clearing a read-only flag.
void MakeWritable(const fs::path& p, bool folder) {
    std::error_code ec;
    // A folder also needs the read and execute bits, because listing it and removing its entries
    // depend on them. An error is dropped here; it shows when the removal that follows fails.
    auto add = fs::perms::owner_write | (folder ? fs::perms::owner_exec | fs::perms::owner_read : fs::perms::none);
    fs::permissions(p, add, fs::perm_options::add, ec);
}

void DeleteMatchingFiles(const std::string& dirName, const std::string& pattern) {
    std::vector<fs::path> files;
    std::error_code ec;
    // If the listing fails nothing is deleted, not even the files already found.
    if (!ListDirectory(dirName, &files, nullptr, ec)) {
        LogManager::LogException("DeleteFilesInDirectory ", dirName, " : ", ec.message());
        return;
    }
    // On POSIX, removing a file needs write permission on the folder that holds it, so the folder
    // comes before its files.
    MakeWritable(dirName, true);
    for (const fs::path& f : files) {
        if (!Matches(f.filename().string(), pattern)) continue;
        MakeWritable(f, false);
        // remove also returns false when the file is already gone, with no error set; only a real
        // error is logged, and the loop goes on to the next file.
        if (!fs::remove(f, ec) && ec) LogManager::LogError("FileDelete fail : ", f.generic_string(), " ", ec.message());
    }
}

}  // namespace

// Builds the table at a moment the caller chooses, instead of inside whichever getter happens to
// run first. Further calls find it built and change nothing.
void PathUtils::Initialize() { T(); }

// This getter and those after it return references into the table, valid until ResetForTests drops
// it.
const std::string& PathUtils::PersistentDataPath() { return T().persistentDataPath; }
const std::string& PathUtils::TempPath() { return T().tempPath; }
const std::string& PathUtils::GameRecordPath() { return T().gameRecordPath; }
const std::string& PathUtils::SharePath() { return T().sharePath; }
const std::string& PathUtils::AssetsPath() { return T().assetsPath; }
const std::string& PathUtils::StreamingAssetsPath() { return T().streamingAssetsPath; }
const std::string& PathUtils::StreamingAssetsWWWPath() { return T().streamingAssetsWWWPath; }
const std::string& PathUtils::PublicTableFileResourcePath() { return T().publicTableFileResourcePath; }
const std::string& PathUtils::ClientTableFileResourcePath() { return T().clientTableFileResourcePath; }
const std::string& PathUtils::LanguageTableFileResourcePath() { return T().languageTableFileResourcePath; }
const std::string& PathUtils::AllConfigFileResourcePath() { return T().allConfigFileResourcePath; }
const std::string& PathUtils::ArchivePath() { return T().archivePath; }
const std::string& PathUtils::PatchVersionPath() { return T().patchVersionPath; }
const std::string& PathUtils::DownloadArchivePath() { return T().downloadArchivePath; }
const std::string& PathUtils::AppInfoFilePath() { return T().appInfoFilePath; }
const std::string& PathUtils::AfficheFilePath() { return T().afficheFilePath; }
const std::string& PathUtils::AfficheAfterLoginFilePath() { return T().afficheAfterLoginFilePath; }
const std::string& PathUtils::UpdateTableDataPath() { return T().updateTableDataPath; }
const std::string& PathUtils::UpdateConfigPath() { return T().updateConfigPath; }
const std::string& PathUtils::CodePatchPath() { return T().codePatchPath; }
const std::string& PathUtils::IdiomFolderPath() { return T().idiomFolderPath; }
const std::string& PathUtils::IdiomExplainFolderPath() { return T().idiomExplainFolderPath; }
const std::string& PathUtils::IdiomDictionariesFolderPath() { return T().idiomDictionariesFolderPath; }

const std::string& PathUtils::GuangBoDownloadUrl() { return g_guangBoDownloadUrl; }
void PathUtils::SetGuangBoDownloadUrl(std::string url) { g_guangBoDownloadUrl = std::move(url); }

// From here on the paths are composed anew on each call and returned by value, so they can outlive
// the table.
std::string PathUtils::UIConfigsResourcePath() { return CombinePath(ConfigsResourcePath, "UIs"); }
std::string PathUtils::SceneConfigsResourcePath() { return CombinePath(ConfigsResourcePath, "Scenes"); }
std::string PathUtils::FuBenConfigsResourcePath() { return CombinePath(ConfigsResourcePath, "FuBen"); }
std::string PathUtils::UIConfigResourcePath() { return CombinePath(UIConfigsResourcePath(), "UIConfig.json"); }
std::string PathUtils::UIDynamicEffectConfigResourcePath() {
    return CombinePath(UIConfigsResourcePath(), "UIEffect/UIDynamicEffectConfig.json");
}
std::string PathUtils::GlobalSceneConfigResourcePath() { return CombinePath(SceneConfigsResourcePath(), "GlobalScene.json"); }
std::string PathUtils::BeginnerGuideFirstBattleRecordResourcePath() {
    return CombinePath(BytesResourcePath, "BeginnerGuideFirstBattleRecord.bytes");
}
std::string PathUtils::BeginnerGuideBattleSecondRecordResourcePath() {
    return CombinePath(BytesResourcePath, "BeginnerGuideSecondBattleRecord.bytes");
}
std::string PathUtils::ZJMonsterBattleRecordResourcePath() { return CombinePath(BytesResourcePath, "ZJMonsterBattleRecord.bytes"); }
std::string PathUtils::ZhenYingJunTunBattleRecordResourcePath() {
    return CombinePath(BytesResourcePath, "ZhenYingJunTunBattleRecord.bytes");
}
std::string PathUtils::ShareResourcePath() { return CombinePath(BytesResourcePath, "ShareImage.bytes"); }
// Lies in the writable data folder, so unlike its neighbours this call needs the table and may
// trigger its construction.
std::string PathUtils::ShareDocumentPath() { return CombinePath(PersistentDataPath(), "ShareImage.jpg"); }
std::string PathUtils::FullScreenUIViewResourcePath() {
    return CombinePath(PrefabsUIsWidgetsResourcePath, "UIView/FullScreenUIView.prefab");
}
std::string PathUtils::PopUpUIViewResourcePath() { return CombinePath(PrefabsUIsWidgetsResourcePath, "UIView/PopUpUIView.prefab"); }
std::string PathUtils::CameraMaskResourcePath() { return CombinePath(PrefabsCamerasResourcePath, "Other/CameraMask_Skill.prefab"); }
std::string PathUtils::UI3DLightResourcePath() { return CombinePath(PrefabsLightsResourcePath, "UI3DLight"); }
std::string PathUtils::UIGreyMaterialResourcePath() { return CombinePath(UIMaterialsResourcePath, "UIGrey.mat"); }
std::string PathUtils::BlinkMaterialResourcePath() { return CombinePath(UIMaterialsResourcePath, "Blink.mat"); }
std::string PathUtils::UI3DActorRenderTextureResourcePath() { return CombinePath(UITexturesResourcePath, "UI3DActor.renderTexture"); }
std::string PathUtils::UIMovieRenderTextureResourcePath() { return CombinePath(UITexturesResourcePath, "Movie.renderTexture"); }
std::string PathUtils::HallBackgroundResourcePath() { return CombinePath(PrefabsScenesResourcePath, "ZhuCheng/HallRender_Back"); }
std::string PathUtils::EffectUIAnimationsCombetTextsPath() { return CombinePath(EffectUIAnimationsNonReferencesPath, "CombetTexts"); }
std::string PathUtils::EffectUITankChouKaAnimationsResourcePath() {
    return CombinePath(EffectUIAnimationsNonReferencesPath, "UITank_ChouKa_XiYou_Move.controller");
}
std::string PathUtils::EffectUITankDrawShowAnimationsResourcePath() {
    return CombinePath(EffectUIAnimationsNonReferencesPath, "TankDrawShowUIView_1.controller");
}
std::string PathUtils::TankDeathTextureResourcePath() { return CombinePath(TankMaskTextureResourcePath, "TankModel_DeathBlend"); }
std::string PathUtils::GameNoticeToggleElementViewResourcePath() {
    return CombinePath(PrefabsUIsResourcePath, "Login/GameNoticeToggleElementView");
}
std::string PathUtils::EliminateHallScenePartElementViewResourcePath() {
    return CombinePath(PrefabsUIsResourcePath, "Eliminate/EliminateHallScenePart");
}
std::string PathUtils::EliminateTuJianElementViewResourcePath() {
    return CombinePath(PrefabsUIsResourcePath, "Eliminate/EliminateTuJianElementView");
}
std::string PathUtils::EliminateRotateBuffResourcePath() { return CombinePath(PrefabsUIsResourcePath, "Eliminate/EliminateRotateBuff"); }
std::string PathUtils::RedPacketTiXianMethodElementViewResourcePath() {
    return CombinePath(PrefabsUIsResourcePath, "RedPacket/RedPacketTiXianMethodElementView");
}
std::string PathUtils::RedPacketMethodElementViewResourcePath() {
    return CombinePath(PrefabsUIsResourcePath, "RedPacket/RedPacketMethodElementView");
}
std::string PathUtils::RootPath() {
    const std::string& assets = AssetsPath();
    // Goes up two levels when "Shell" occurs anywhere in the assets path, otherwise one. The dots
    // are not resolved: /work/game/Assets gives /work/game/Assets/../, whose closing slash the
    // next CombinePath accepts.
    return CombinePath(assets, assets.find("Shell") != std::string::npos ? "../../" : "../");
}
std::string PathUtils::BuildPackageDataFilePath() { return CombinePath(RootPath(), "BuildTools/Tools/BuildPackageData.json"); }

namespace {
// Takes the bare widget name and adds folder and extension: "ScrollView" becomes
// BuiltIn/ScrollView.prefab below the widgets folder.
std::string BuiltInWidget(const char* name) {
    return PathUtils::CombinePath(PathUtils::PrefabsUIsWidgetsResourcePath, std::string("BuiltIn/") + name + ".prefab");
}
std::string FunctionWidget(const char* name) {
    return PathUtils::CombinePath(PathUtils::PrefabsUIsWidgetsResourcePath, std::string("Function/") + name + ".prefab");
}
}  // namespace

std::string PathUtils::LinkImageTextResourcePath() { return BuiltInWidget("LinkImageText"); }
std::string PathUtils::BmpFontTextResourcePath() { return BuiltInWidget("BmpFontText"); }
std::string PathUtils::GradientTextResourcePath() { return BuiltInWidget("GradientText"); }
std::string PathUtils::ScrollViewResourcePath() { return BuiltInWidget("ScrollView"); }
std::string PathUtils::SmartScrollViewResourcePath() { return BuiltInWidget("SmartScrollView"); }
std::string PathUtils::MultiSmartScrollViewResourcePath() { return BuiltInWidget("MultiSmartScrollView"); }
std::string PathUtils::TextSliderResourcePath() { return BuiltInWidget("TextSlider"); }
std::string PathUtils::MultiTextSliderResourcePath() { return BuiltInWidget("MultiTextSlider"); }
std::string PathUtils::ToggleGroupResourcePath() { return BuiltInWidget("ToggleGroup"); }
std::string PathUtils::ToggleSmartScrollViewResourcePath() { return BuiltInWidget("ToggleSmartScrollView"); }
std::string PathUtils::UIContentResourcePath() { return BuiltInWidget("UIContent"); }
std::string PathUtils::CountSelectorResourcePath() { return FunctionWidget("CountSelector"); }
std::string PathUtils::BoxProgressResourcePath() { return FunctionWidget("BoxProgress"); }
std::string PathUtils::MatterIconViewResourcePath() { return FunctionWidget("MatterIconView"); }
std::string PathUtils::MaxOverLapMatterIconViewResourcePath() { return FunctionWidget("MaxOverLapMatterIconView"); }
std::string PathUtils::MenuResourcePath() { return FunctionWidget("Menu"); }
std::string PathUtils::QiPaoResourcePath() { return FunctionWidget("QiPao"); }
std::string PathUtils::PlayerHeadResourcePath() { return FunctionWidget("PlayerHeadView"); }

// Joins the parts with forward slashes and turns backslashes into them. The parts "a\b", "/c/" and
// "/d/" give "a/b/c/d/": the middle part is stripped and closed with a slash of its own, while the
// last one keeps its ending. No dots are resolved and the file system is not consulted.
std::string PathUtils::CombinePath(std::span<const std::string_view> paths) {
    if (paths.empty()) {
        LogManager::LogError("CombinePath paths is empty");
        return {};
    }
    std::string result = Slashed(paths[0]);
    // The first part always ends in a slash, so a single part "a" gives "a/". An empty first part
    // gives "/", which puts the result at the root; CreateArchiveFolder checks for an empty data
    // folder for this reason.
    if (result.empty() || result.back() != '/') result.push_back('/');
    for (std::size_t i = 1; i < paths.size(); ++i) {
        std::string part = Slashed(paths[i]);
        // A leading slash in a later part does not restart the path at the root, as it would with
        // the path operators of std::filesystem.
        if (!part.empty() && part.front() == '/') part.erase(0, 1);
        if (i + 1 < paths.size()) {
            if (!part.empty() && part.back() == '/') part.pop_back();
            part.push_back('/');
        }
        result += part;
    }
    return result;
}

std::string PathUtils::CombinePath(const std::vector<std::string>& paths) {
    // The views point into the caller's strings, which outlive this call; the result is a string
    // of its own.
    std::vector<std::string_view> views(paths.begin(), paths.end());
    return CombinePath(std::span<const std::string_view>(views));
}

// Gives toPath as seen from fromPath's folder. From the folder /a/b to the file /a/x/f.txt, the
// folders compare as "../x" and the result is "../x/f.txt". Empty input gives empty text.
std::string PathUtils::MakeRelativePath(const std::string& fromPath, const std::string& toPath) {
    if (fromPath.empty() || toPath.empty()) return {};
    fs::path fromAbs = NormalAbsolute(fromPath), toAbs = NormalAbsolute(toPath);
    // Asks the file system, so a path that does not exist is treated as a file.
    bool toIsDir = IsDir(toAbs);
    // A file stands for the folder it lies in. A starting folder that does not exist counts as a
    // file too, which makes its parent the base.
    fs::path from = IsDir(fromAbs) ? fromAbs : fromAbs.parent_path();
    fs::path to = toIsDir ? toAbs : toAbs.parent_path();
    std::string toName = toAbs.filename().generic_string();
    // A file directly in the starting folder is just its name; the relative form would be "." and
    // add a needless "./".
    if (from == to) return toName;
    std::string rel = to.lexically_relative(from).generic_string();
    if (toIsDir) return rel;
    return CombinePath(rel, toName);
}

std::string PathUtils::GetAssetPathFromResourcePath(const std::string& resourcePath) {
    return CombinePath(ResourcesAssetPath, resourcePath);
}

std::string PathUtils::GetFullPathFromResourcePath(const std::string& resourcePath) {
    return CombinePath(AssetsPath(), ResourcesName, resourcePath);
}

std::string PathUtils::GetResourcePathFromAssetPath(const std::string& assetPath) {
    // Text outside the resources root gives an empty result, which callers can use as the sign
    // that it is no resource.
    if (!StartsWith(assetPath, ResourcesAssetPath)) return {};
    // Drops the extension as well as the root, so the root followed by /UI/Icon.png gives UI/Icon.
    // Trimming the slashes makes it irrelevant whether the root constant ends in one.
    return TrimStartSlashes(GetPathWithoutExtension(assetPath).substr(ResourcesAssetPath.size()));
}

std::string PathUtils::GetResourcePathFromAssetPathWithExtension(const std::string& assetPath) {
    if (!StartsWith(assetPath, ResourcesAssetPath)) return {};
    return TrimStartSlashes(std::string_view(assetPath).substr(ResourcesAssetPath.size()));
}

std::string PathUtils::GetFullPathFromAssetPath(const std::string& assetPath) {
    // The extension is lost on the way; the variant below keeps it and so can name an actual file.
    return GetFullPathFromResourcePath(GetResourcePathFromAssetPath(assetPath));
}

std::string PathUtils::GetFullPathFromAssetPathWithExtension(const std::string& assetPath) {
    return GetFullPathFromResourcePath(GetResourcePathFromAssetPathWithExtension(assetPath));
}

std::string PathUtils::GetResourcePathFromFullPath(const std::string& fileFullPath) {
    // Keeps the extension, unlike GetResourcePathFromAssetPath. A file outside the resources
    // folder comes back with leading "../" steps instead of as empty text.
    return MakeRelativePath(CombinePath(AssetsPath(), ResourcesName), fileFullPath);
}

std::string PathUtils::GetAssetPathFromFullPath(const std::string& fileFullPath) {
    return CombinePath(AssetsName, MakeRelativePath(AssetsPath(), fileFullPath));
}

// Removes the prefab root and the extension. GetResourcePathFromPrefabPath puts the root back but
// not the extension, so the two are not exact opposites.
std::string PathUtils::GetPrefabPathFromResourcePath(const std::string& assetPath) {
    if (!StartsWith(assetPath, PrefabsResourcePath)) return {};
    return TrimStartSlashes(GetPathWithoutExtension(assetPath).substr(PrefabsResourcePath.size()));
}

std::string PathUtils::GetResourcePathFromPrefabPath(const std::string& prefabPath) {
    return CombinePath(PrefabsResourcePath, prefabPath);
}

std::string PathUtils::GetResourcePathFromAudioPath(const std::string& audioPath) {
    return CombinePath(AudiosResourcePath, audioPath);
}

std::string PathUtils::GetFullPathFromArchivePath(const std::string& fileArchivePath) {
    return CombinePath(DownloadArchivePath(), fileArchivePath);
}

std::string PathUtils::GetArchivePathFromFullPath(const std::string& fileFullPath) {
    const std::string& root = DownloadArchivePath();
    // Only paths below the current version's download folder qualify; for anything else the result
    // is empty.
    if (!StartsWith(fileFullPath, root)) return {};
    return TrimStartSlashes(std::string_view(fileFullPath).substr(root.size()));
}

std::string PathUtils::GetArchivePathFromAssetPath(const std::string& assetPath) {
    return ToLowerAscii(CombinePath(DownloadArchivePath(), assetPath));
}

// Prefers a downloaded copy over the packaged file. A path below the streaming folder is mapped to
// its place in the version's archive folder, and that path is returned if it exists; otherwise the
// input comes back unchanged.
std::string PathUtils::GetStreamingAssetsBundlePath(const std::string& filePath) {
    const std::string& www = StreamingAssetsWWWPath();
    if (!StartsWith(filePath, www)) return filePath;
    std::string rest = TrimStartSlashes(std::string_view(filePath).substr(www.size()));
    std::string candidate = GetArchivePathFromAssetPath(CombinePath(AssetsName, StreamingAssetsName, rest));
    std::error_code ec;
    // An error during the check counts as absent, so the packaged file is used.
    return fs::exists(fs::path(candidate), ec) ? candidate : filePath;
}

std::string PathUtils::GetPatchBundleKeyFromAssetPath(const std::string& assetPath) { return PathToNameString(assetPath); }

// Flattens a path into a single lower-case name: " Assets/UI\Main.prefab " becomes
// "assets_ui_main.prefab". The dot of the extension stays.
std::string PathUtils::PathToNameString(const std::string& pathString) {
    std::string s = Slashed(pathString);
    std::replace(s.begin(), s.end(), '/', '_');
    return ToLowerAscii(TrimWhite(s));
}

std::string PathUtils::GetAssetPathFromPatchBundleKey(const std::string& patchBundleKey) {
    std::string s = patchBundleKey;
    // A lower-case path with forward slashes and no underscores survives the way to a key and
    // back: ui/main becomes ui_main and then ui/main again.
    std::replace(s.begin(), s.end(), '_', '/');
    return s;
}

bool PathUtils::IsUIPrefabPath(const std::string& resourcePath) {
    // Searches for the folders anywhere in the text and not only at its start, so asset and full
    // paths are recognised as well.
    return !resourcePath.empty() && (resourcePath.find(PrefabsUIsResourcePath) != std::string::npos ||
                                     resourcePath.find(PrefabsUIEffectsResourcePath) != std::string::npos);
}

std::string PathUtils::GetPathWithoutExtension(const std::string& path) {
    std::size_t dot = ExtensionDot(path);
    // Only the last extension goes: "a/b.tar.gz" gives "a/b.tar", and "a.b/c" stays whole.
    return dot == std::string::npos ? path : path.substr(0, dot);
}

std::string PathUtils::GetExtensionWithoutPoint(const std::string& name) {
    std::size_t dot = ExtensionDot(name);
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string PathUtils::GetExtensionWithPoint(const std::string& name) {
    if (name.empty()) return name;
    std::size_t dot = ExtensionDot(name);
    // A name ending in a dot has no extension, so the result is empty and not a lone ".".
    if (dot == std::string::npos || dot + 1 == name.size()) return {};
    return name.substr(dot);
}

void PathUtils::DirectoryCreate(const std::string& dirName, bool recursive) {
    std::error_code ec;
    fs::path dir(dirName);
    // An existing folder is a success. Any error left in ec by this check is overwritten by the
    // create call below.
    if (fs::is_directory(dir, ec)) return;
    if (recursive)
        fs::create_directories(dir, ec);
    else
        fs::create_directory(dir, ec);
    // Without recursive, a missing parent ends here as well. CreateArchiveFolder catches the
    // exception; DirectoryCopy lets it through to its caller.
    if (ec) throw fs::filesystem_error("cannot create the folder", dir, ec);
}

bool PathUtils::IsDirectory(const std::string& path) { return !path.empty() && IsDir(fs::path(path)); }

bool PathUtils::IsEmptyDirectory(const std::string& path) {
    // A path that is missing or is no folder counts as empty.
    if (!IsDirectory(path)) return true;
    // Searches the whole tree for files, so a folder holding nothing but empty subfolders is also
    // empty.
    return GetFilesInDirectory(path, "*", true).empty();
}

void PathUtils::DirectoryDelete(const std::string& dirName, bool recursive) {
    if (!IsDirectory(dirName)) return;
    std::vector<fs::path> files, dirs;
    std::error_code ec;
    if (!ListDirectory(dirName, &files, &dirs, ec)) {
        LogManager::LogException("DirectoryDelete ", dirName, " : ", ec.message());
        return;
    }
    // Subfolders go first, because remove takes a folder only when nothing is left in it.
    if (recursive)
        for (const fs::path& d : dirs) DirectoryDelete(d.generic_string(), true);
    MakeWritable(dirName, true);
    for (const fs::path& f : files) {
        MakeWritable(f, false);
        if (!fs::remove(f, ec) && ec) LogManager::LogError("FileDelete fail : ", f.generic_string(), " ", ec.message());
    }
    // Without recursive, any subfolders are still there, so this removal fails and is logged
    // although the files are already gone.
    if (!fs::remove(fs::path(dirName), ec) && ec) LogManager::LogError("DirectoryDelete fail : ", dirName, " ", ec.message());
}

void PathUtils::DirectoryDeleteOnlyFiles(const std::string& dirName, const std::string& pattern) {
    // Stays silent when the path is no folder, where DeleteFilesInDirectory logs an error.
    // Subfolders and the folder itself remain.
    if (IsDirectory(dirName)) DeleteMatchingFiles(dirName, pattern);
}

void PathUtils::DeleteAssetDirectory(const std::string& path) {
    DirectoryDelete(path, true);
    // The companion file lies beside the folder, under the same name plus the meta extension, so
    // deleting the folder does not take it along.
    FileUtils::FileDelete(GetPathWithoutExtension(path) + "." + FileUtils::MetaFileExtension);
}

void PathUtils::DirectoryCopy(const std::string& sourceDirName, const std::string& destDirName) {
    if (!IsDirectory(sourceDirName)) return;
    // Made before any file is copied, so an empty source still produces its target folder.
    DirectoryCreate(destDirName, true);
    // The list is complete before the first copy, so files written during the loop are not picked
    // up. The relative path keeps the tree: a/b.txt below the source becomes a/b.txt below the
    // target. Subfolders without files leave no trace in the copy.
    for (const std::string& file : GetFilesInDirectory(sourceDirName, "*", true))
        FileUtils::FileCopy(file, CombinePath(destDirName, MakeRelativePath(sourceDirName, file)));
}

void PathUtils::DirectoryMove(const std::string& sourceDirName, const std::string& destDirName) {
    if (!IsDirectory(sourceDirName)) return;
    // Copying before deleting also works between file systems, where a rename would not. If the
    // target folder cannot be made, the exception leaves before the deletion and the source stays.
    DirectoryCopy(sourceDirName, destDirName);
    DirectoryDelete(sourceDirName, true);
}

std::vector<std::string> PathUtils::GetFilesInDirectory(const std::string& dirName, const std::string& pattern,
                                                        bool recursive) {
    std::vector<std::string> out;
    if (!IsDirectory(dirName)) {
        LogManager::LogError("GetFilesInDirectory path is not directory : ", dirName);
        return out;
    }
    CollectFiles(dirName, pattern, recursive, out);
    return out;
}

std::vector<std::string> PathUtils::GetFilesInDirectories(const std::vector<std::string>& dirNames,
                                                          const std::string& pattern, bool recursive) {
    std::vector<std::string> out;
    for (const std::string& dir : dirNames) {
        if (!IsDirectory(dir)) {
            LogManager::LogError("GetFilesInDirectory path is not directory : ", dir);
            // All or nothing: one path that is no folder discards what the earlier folders gave.
            return {};
        }
        CollectFiles(dir, pattern, recursive, out);
    }
    return out;
}

std::vector<std::string> PathUtils::GetMultiFilesInDirectory(const std::string& dirName,
                                                             const std::vector<std::string>& patterns, bool recursive) {
    std::vector<std::string> out;
    if (!IsDirectory(dirName)) {
        LogManager::LogError("GetMultiFilesInDirectory path is not directory : ", dirName);
        return out;
    }
    // Walks the folder once per pattern, so the results are grouped by pattern, and a file
    // matching two patterns appears twice.
    for (const std::string& pattern : patterns) CollectFiles(dirName, pattern, recursive, out);
    return out;
}

void PathUtils::DeleteFilesInDirectory(const std::string& dirName, const std::string& pattern, bool recursive) {
    if (!IsDirectory(dirName)) {
        LogManager::LogError("DeleteFilesInDirectory path is not directory : ", dirName);
        return;
    }
    // A blank pattern ends the call before any file is touched; clearing a folder takes an
    // explicit "*".
    if (TrimWhite(pattern).empty()) return;
    DeleteMatchingFiles(dirName, pattern);
    if (!recursive) return;
    std::vector<fs::path> dirs;
    std::error_code ec;
    if (!ListDirectory(dirName, nullptr, &dirs, ec))
        LogManager::LogException("DeleteFilesInDirectory ", dirName, " : ", ec.message());
    // Each level checks and lists its own folder again. Only files are deleted, so the folder tree
    // itself remains.
    for (const fs::path& d : dirs) DeleteFilesInDirectory(d.generic_string(), pattern, true);
}

std::vector<std::string> PathUtils::GetChildDirectorys(const std::string& path) {
    std::vector<std::string> out;
    std::vector<fs::path> dirs;
    std::error_code ec;
    // The listing runs only if the path is a folder; both failures give the same log line and an
    // empty result. Only direct children are returned, without links to folders.
    if (!IsDirectory(path) || !ListDirectory(path, nullptr, &dirs, ec)) {
        LogManager::LogError("GetChildDirectorys path is not directory : ", path);
        return out;
    }
    for (const fs::path& d : dirs) out.push_back(d.generic_string());
    return out;
}

void PathUtils::ResetForTests() {
    std::lock_guard lock(g_tableLock);
    // References handed out by the getters become invalid here. The next getter builds a new table
    // and reads the application paths and version again.
    g_table.reset();
    g_guangBoDownloadUrl = "http://localhost/guangbo.json";
}
