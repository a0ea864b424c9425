#pragma once
// Plain row objects read from "|" separated rows, and the language choice of the language
// screen (a row of "language_country").
#include <string>
#include <string_view>
#include <vector>

class BaseTableVO {
public:
    virtual ~BaseTableVO() = default;
    virtual void AddItem(const std::string& row) { (void)row; }
    // The text read as a decimal int is not 0; a text that is no int is false.
    static bool ParseBool(std::string_view text);
};

class RemoteAdjustItem {
public:
    int ID = 0;
    int Type = 0;
    float Value = 0;
    std::string Token;
};

class RemoteAdjust : public BaseTableVO {
public:
    // "ID|Type|Value|Token"; missing parts read as 0 and the empty text.
    void AddItem(const std::string& row) override;
    std::vector<RemoteAdjustItem> ExcelTableList;
};

class LanguageItemVO : public BaseTableVO {
public:
    int ID = 0;
    std::string Name;     // shown in the list
    std::string Chinese;
    std::string English;  // the upper-case language name, also the icon's sprite name
    int Type = 0;
};
