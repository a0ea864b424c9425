/*
 * Gives the rest of the program its path strings and the operations on them through one class of
 * static members. The strings come in three forms that differ in lifetime: getters returning a
 * reference to a stored string, fixed constants built at program start, and functions that build a
 * new string on each call. The constants and stored folders are the raw material, CombinePath
 * glues them together, and the conversions move a path from one form to another. The directory
 * operations take the finished text. The state shared between calls is the computed folder table
 * and the one settable address, so neither belongs to a particular caller.
 */
#pragma once
// The one owner of every file-system and resource path of the framework, the path joiner every
// other path goes through, the conversions between full, asset, resource and archive paths, and
// the directory operations.
//
// The folders in the persistent data folder are computed once, from the engine's data folders,
// on the first read (or by Initialize at start-up); the "archive" folder exists from then on.
// Paths always use "/". File-system failures are logged and answered with a neutral value.
#include <array>
#include <concepts>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Every member is static, so an object of this class would carry no state. The folder table is not
// declared as a member either, which leaves the getters as the way to reach it from here. The
// constants are inline variables: the whole program shares one copy of each, and a global defined
// after including this header is initialized after them, so it may use them in its own
// initializer.
class PathUtils {
public:
    // Computes the folder table from the engine's data folders and creates the "archive" folder.
    // Later calls keep the table already computed.
    static void Initialize();

    // The table of the persistent data folder, computed once.
    static const std::string& PersistentDataPath();
    // These getters return a reference, so reading one copies nothing and the text stays valid
    // after the call. ResetForTests discards the table behind them, so take a copy of any path
    // that has to outlive a reset, and read the getter again afterwards.
    static const std::string& TempPath();
    static const std::string& GameRecordPath();
    static const std::string& SharePath();
    static const std::string& AssetsPath();
    static const std::string& StreamingAssetsPath();
    static const std::string& StreamingAssetsWWWPath();
    static const std::string& PublicTableFileResourcePath();
    static const std::string& ClientTableFileResourcePath();
    static const std::string& LanguageTableFileResourcePath();
    static const std::string& AllConfigFileResourcePath();
    static const std::string& ArchivePath();
    static const std::string& PatchVersionPath();
    static const std::string& DownloadArchivePath();
    static const std::string& AppInfoFilePath();
    static const std::string& AfficheFilePath();
    static const std::string& AfficheAfterLoginFilePath();
    static const std::string& UpdateTableDataPath();
    static const std::string& UpdateConfigPath();
    static const std::string& CodePatchPath();
    static const std::string& IdiomFolderPath();
    static const std::string& IdiomExplainFolderPath();
    static const std::string& IdiomDictionariesFolderPath();
    static inline const std::string IdiomCDNFilePath;
    static inline const std::string IdiomExplainCDNFilePath;

    // The constants in this group are bare names with no folder in front. Used directly as a path,
    // one would resolve against the process's working directory, so join it to a folder first.
    static inline const std::string AfficheFileName = "affiche.json";
    static inline const std::string AfficheAfterLoginFileName = "afficheAfterLogin.json";
    static inline const std::string AppInfoName = "appservice.json";
    static inline const std::string PatchVersionName = "patchversion.json";
    static inline const std::string UpdateTableDataName = "updatetable.bytes";
    static inline const std::string UpdateConfigName = "updateconfig.bytes";
    static inline const std::string CodePatchName = "assembly-csharp.patch.bytes";
    static inline const std::string IdiomFolderName = "idioms";
    static inline const std::string IdiomExplainFolderName = "idiomsExplain";
    static inline const std::string IdiomDictionariesName = "idiomDictionaries";

    static inline const std::string AssetsName = "Assets";
    static inline const std::string ResourcesName = "Resources";
    static inline const std::string StreamingAssetsName = "StreamingAssets";
    // Written out in full, not built from AssetsName and ResourcesName, so a change to either name
    // has to be repeated here by hand.
    static inline const std::string ResourcesAssetPath = "Assets/Resources";
    static inline const std::string ScenesAssetPath = "Assets/Scenes";
    // From here on the constants leave out the "Assets/Resources" prefix and have no "/" at either
    // end. That suits CombinePath: BytesResourcePath and "a.bytes" join to "Bytes/a.bytes". Keep
    // new entries in the same shape, since plain concatenation with + would give "Bytesa.bytes".
    static inline const std::string BytesResourcePath = "Bytes";
    static inline const std::string ConfigsResourcePath = "Configs";
    static inline const std::string AudiosResourcePath = "Audios";
    static inline const std::string DatabasesResourcePath = "Databases";
    static inline const std::string PrefabsResourcePath = "Prefabs";
    // Nested folders repeat the parent's text instead of referring to PrefabsResourcePath.
    // Renaming the parent folder therefore means editing each constant that begins with "Prefabs",
    // including the one for the canvas prefab further down.
    static inline const std::string PrefabsLightsResourcePath = "Prefabs/Lights";
    static inline const std::string PrefabsCamerasResourcePath = "Prefabs/Cameras";
    static inline const std::string PrefabsEffectsResourcePath = "Prefabs/Effects";
    static inline const std::string PrefabsUIEffectsResourcePath = "Prefabs/UIEffects";
    static inline const std::string PrefabsScenesResourcePath = "Prefabs/Scenes";
    static inline const std::string PrefabsJiaoFeiResourcePath = "Prefabs/Scenes/JiaoFei";
    static inline const std::string PrefabsRolesTankResourcePath = "Prefabs/Roles/Tank";
    static inline const std::string PrefabsUIsResourcePath = "Prefabs/UIs";
    static inline const std::string PrefabsUIsWidgetsResourcePath = "Prefabs/UIs/Widgets";
    static inline const std::string UISpritesResourcePath = "UI/Atlases";
    static inline const std::string UISkinsResourcePath = "UI/Skins";
    static inline const std::string UIMaterialsResourcePath = "UI/Materials";
    static inline const std::string UITexturesResourcePath = "UI/Textures";
    static inline const std::string EffectUIAnimationsNonReferencesPath = "EffectsUI/Animations/NonReferences";
    static inline const std::string ModelsResourcePath = "Models";
    static inline const std::string EffectsTexturesResourcePath = "Effects/Textures";
    // "EffectsUI" is a sibling of "Effects", not a folder inside it. A prefix test against
    // "Effects" would match both trees, while "Effects/" matches only the first.
    static inline const std::string EffectsUIsTexturesResourcePath = "EffectsUI/Textures";
    static inline const std::string TankTextureResourcePath = "Models/Roles/Tanks/Textures/Base";
    // This folder's name extends the one above, so "Models/Roles/Tanks/Textures/Base_Low/x" also
    // starts with the text of TankTextureResourcePath. Code that sorts textures by folder has to
    // compare with a trailing "/" or test for this folder first.
    static inline const std::string TankLowTextureResourcePath = "Models/Roles/Tanks/Textures/Base_Low";
    static inline const std::string TankBlendTextureResourcePath = "Models/Roles/Tanks/Textures/Blend";
    static inline const std::string TankMaskTextureResourcePath = "Models/Roles/Tanks/Textures/Mask";
    // Unlike the folder constants above, this one and the next two name a complete file, extension
    // included. Use them as they are or as the last part of a join; anything appended would be
    // treated as lying below a file.
    static inline const std::string ShellAllTableFileResourcePath = "Bytes/ShellAllTableData.bytes";
    static inline const std::string ShellAllConfigFileResourcePath = "Bytes/ShellAllConfigData.bytes";
    static inline const std::string UICanvasResourcePath = "Prefabs/UIs/UICanvas.prefab";

    static inline const std::string LogUploadUrl;
    // The broadcast-notice address; a setting that nothing reads yet.
    static const std::string& GuangBoDownloadUrl();
    // The address is taken by value, so a caller that no longer needs its string can pass it with
    // std::move and avoid a copy.
    static void SetGuangBoDownloadUrl(std::string url);

    // Resource paths joined on every read.
    static std::string UIConfigsResourcePath();
    // Each function in this group returns a new string by value. Keep the result in a std::string:
    // a string_view or c_str() pointer taken straight from the call dangles once the full
    // expression ends. In a loop, call once and reuse the result, as every call joins again.
    static std::string SceneConfigsResourcePath();
    static std::string FuBenConfigsResourcePath();
    static std::string UIConfigResourcePath();
    static std::string UIDynamicEffectConfigResourcePath();
    static std::string GlobalSceneConfigResourcePath();
    static std::string BeginnerGuideFirstBattleRecordResourcePath();
    static std::string BeginnerGuideBattleSecondRecordResourcePath();
    static std::string ZJMonsterBattleRecordResourcePath();
    static std::string ZhenYingJunTunBattleRecordResourcePath();
    static std::string ShareResourcePath();
    static std::string ShareDocumentPath();
    static std::string FullScreenUIViewResourcePath();
    static std::string PopUpUIViewResourcePath();
    static std::string CameraMaskResourcePath();
    static std::string UI3DLightResourcePath();
    static std::string UIGreyMaterialResourcePath();
    static std::string BlinkMaterialResourcePath();
    static std::string UI3DActorRenderTextureResourcePath();
    static std::string UIMovieRenderTextureResourcePath();
    static std::string HallBackgroundResourcePath();
    static std::string EffectUIAnimationsCombetTextsPath();
    static std::string EffectUITankChouKaAnimationsResourcePath();
    static std::string EffectUITankDrawShowAnimationsResourcePath();
    static std::string TankDeathTextureResourcePath();
    static std::string GameNoticeToggleElementViewResourcePath();
    static std::string EliminateHallScenePartElementViewResourcePath();
    static std::string EliminateTuJianElementViewResourcePath();
    static std::string EliminateRotateBuffResourcePath();
    static std::string RedPacketTiXianMethodElementViewResourcePath();
    static std::string RedPacketMethodElementViewResourcePath();
    static std::string RootPath();
    static std::string BuildPackageDataFilePath();

    // Shared widget templates: "BuiltIn/" ones, then "Function/" ones.
    static std::string LinkImageTextResourcePath();
    static std::string BmpFontTextResourcePath();
    static std::string GradientTextResourcePath();
    static std::string ScrollViewResourcePath();
    static std::string SmartScrollViewResourcePath();
    static std::string MultiSmartScrollViewResourcePath();
    static std::string TextSliderResourcePath();
    static std::string MultiTextSliderResourcePath();
    static std::string ToggleGroupResourcePath();
    static std::string ToggleSmartScrollViewResourcePath();
    static std::string UIContentResourcePath();
    static std::string CountSelectorResourcePath();
    static std::string BoxProgressResourcePath();
    static std::string MatterIconViewResourcePath();
    static std::string MaxOverLapMatterIconViewResourcePath();
    static std::string MenuResourcePath();
    static std::string QiPaoResourcePath();
    static std::string PlayerHeadResourcePath();

    // Joins the parts with "/": the first part always ends with "/", later parts lose one
    // leading "/", inner parts one trailing "/". No parts logs an error and gives "".
    static std::string CombinePath(std::span<const std::string_view> paths);
    // For a list of parts whose length is known only at run time. It needs its own overload
    // because a vector of std::string does not convert to a span of string_view: the elements are
    // of different types.
    static std::string CombinePath(const std::vector<std::string>& paths);
    // Accepts any mix of std::string, string_view and literals. By the joining rule, "a", "/b/",
    // "c" gives "a/b/c", while a single "a" gives "a/", so do not pass a lone file name through
    // it. A call with no arguments compiles too and reaches the logged empty case. A null char
    // pointer must not be passed, since building a string_view from one is undefined behaviour.
    template <class... P>
        requires(std::convertible_to<const P&, std::string_view> && ...)
    static std::string CombinePath(const P&... parts) {
        // The views point into the caller's arguments without copying them. Temporaries among
        // those arguments live until the end of the caller's full expression, which outlasts this
        // call, so the views stay valid while the result is built.
        std::array<std::string_view, sizeof...(P)> list{std::string_view(parts)...};
        // A span does not convert to string_view, so the constraint above rejects it and this call
        // goes to the span overload instead of recursing into the template.
        return CombinePath(std::span<const std::string_view>(list));
    }

    static std::string MakeRelativePath(const std::string& fromPath, const std::string& toPath);
    // The asset and resource forms differ by the ResourcesAssetPath prefix: the resource path
    // "Prefabs/UIs" corresponds to "Assets/Resources/Prefabs/UIs". Both are plain strings, so the
    // compiler cannot catch one form passed where the other is expected; choose the conversion by
    // the form actually held.
    static std::string GetAssetPathFromResourcePath(const std::string& resourcePath);
    static std::string GetFullPathFromResourcePath(const std::string& resourcePath);
    static std::string GetResourcePathFromAssetPath(const std::string& assetPath);
    static std::string GetResourcePathFromAssetPathWithExtension(const std::string& assetPath);
    static std::string GetFullPathFromAssetPath(const std::string& assetPath);
    static std::string GetFullPathFromAssetPathWithExtension(const std::string& assetPath);
    static std::string GetResourcePathFromFullPath(const std::string& fileFullPath);
    static std::string GetAssetPathFromFullPath(const std::string& fileFullPath);
    static std::string GetPrefabPathFromResourcePath(const std::string& assetPath);
    static std::string GetResourcePathFromPrefabPath(const std::string& prefabPath);
    static std::string GetResourcePathFromAudioPath(const std::string& audioPath);
    static std::string GetFullPathFromArchivePath(const std::string& fileArchivePath);
    static std::string GetArchivePathFromFullPath(const std::string& fileFullPath);
    static std::string GetArchivePathFromAssetPath(const std::string& assetPath);
    static std::string GetStreamingAssetsBundlePath(const std::string& filePath);
    static std::string GetPatchBundleKeyFromAssetPath(const std::string& assetPath);
    static std::string PathToNameString(const std::string& pathString);
    static std::string GetAssetPathFromPatchBundleKey(const std::string& patchBundleKey);
    static bool IsUIPrefabPath(const std::string& resourcePath);
    // Cuts at the last "." of the last path segment only.
    static std::string GetPathWithoutExtension(const std::string& path);
    static std::string GetExtensionWithoutPoint(const std::string& name);
    static std::string GetExtensionWithPoint(const std::string& name);

    // Nothing when it exists; a folder the file system refuses throws its error.
    static void DirectoryCreate(const std::string& dirName, bool recursive);
    static bool IsDirectory(const std::string& path);
    // True for no directory, or one with no file anywhere below it.
    static bool IsEmptyDirectory(const std::string& path);
    // This and the other void operations report no outcome through a return value. Where later
    // work depends on the folder being gone or present, check with IsDirectory afterwards.
    static void DirectoryDelete(const std::string& dirName, bool recursive);
    static void DirectoryDeleteOnlyFiles(const std::string& dirName, const std::string& pattern);
    static void DeleteAssetDirectory(const std::string& path);
    // The source comes first here and in DirectoryMove. Both parameters have the same type, so
    // swapped arguments still compile.
    static void DirectoryCopy(const std::string& sourceDirName, const std::string& destDirName);
    static void DirectoryMove(const std::string& sourceDirName, const std::string& destDirName);
    // Full paths of the files matching the pattern ("*" and "?"): the directory's own files
    // first, then each subdirectory's, depth-first, in the file system's order.
    static std::vector<std::string> GetFilesInDirectory(const std::string& dirName, const std::string& pattern,
                                                        bool recursive);
    static std::vector<std::string> GetFilesInDirectories(const std::vector<std::string>& dirNames,
                                                          const std::string& pattern, bool recursive);
    // Patterns may overlap: "a.bytes" matches both "*.bytes" and "a*". Pass patterns that exclude
    // one another when each file must be handled once.
    static std::vector<std::string> GetMultiFilesInDirectory(const std::string& dirName,
                                                             const std::vector<std::string>& patterns, bool recursive);
    static void DeleteFilesInDirectory(const std::string& dirName, const std::string& pattern, bool recursive);
    static std::vector<std::string> GetChildDirectorys(const std::string& path);

    // Test-only: forget the computed table so the next read recomputes it.
    static void ResetForTests();
};
