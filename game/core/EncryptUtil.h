#pragma once
// The hook for enciphered hot-update files, and the XXTEA block cipher (Corrected Block TEA) in
// its common byte-array form: the key cut or zero-padded to 16 bytes, data as little-endian
// 32-bit words with its byte length appended as one more word when enciphering.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class XXTEA {
public:
    using Bytes = std::vector<std::uint8_t>;
    static constexpr std::uint32_t Delta = 0x9E3779B9;

    // Empty data comes back unchanged.
    static Bytes Encrypt(const Bytes& data, const Bytes& key);
    static Bytes Encrypt(const Bytes& data, std::string_view key);
    static Bytes Encrypt(std::string_view data, std::string_view key);
    // Null when the stored length does not fit the data.
    static std::optional<Bytes> Decrypt(const Bytes& data, const Bytes& key);
    static std::optional<Bytes> Decrypt(const Bytes& data, std::string_view key);
    static std::string EncryptToBase64String(const Bytes& data, std::string_view key);
    static std::string EncryptToBase64String(std::string_view data, std::string_view key);
    // Null for text that is no standard Base64, or that does not decipher.
    static std::optional<Bytes> DecryptBase64String(std::string_view data, std::string_view key);
    static std::optional<std::string> DecryptToString(const Bytes& data, std::string_view key);
    static std::optional<std::string> DecryptBase64StringToString(std::string_view data, std::string_view key);
};

class EncryptUtil {
public:
    // The key text for hot-update library files; a setting, never logged. Nothing reads it yet.
    static std::string HOT_UPDATE_LIBRARY_ENCRYPT_KEY();
    static void SetHotUpdateLibraryEncryptKey(std::string key);

    // Named for decryption, but it replaces the file's content with its XXTEA *encryption* under
    // the key; kept as it has always worked, under its old name. A missing file is logged; a
    // file that cannot be read or written throws the file system's error.
    static void XXTEADecrypt(const std::string& path, std::string_view key);
    // The text-asset loader's decryption step: no cipher is wired in, so every buffer answers
    // null and the loader treats it as a failed decryption.
    static std::optional<std::vector<std::uint8_t>> DESDecrypt(const std::vector<std::uint8_t>& buffer);

    static void ResetForTests();
};
