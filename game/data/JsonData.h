#pragma once
// Bases of the loaded data objects: every table row and JSON record is an IData, and every
// JSON record (configs, save records, the remote configuration) derives from JsonData.
class IData {
public:
    virtual ~IData() = default;
    // Runs on every row and record once all tables and configs are loaded.
    virtual void PostImportData() = 0;
};

class IJsonData {
public:
    virtual ~IJsonData() = default;
};

class JsonData : public IData, public IJsonData {
public:
    void PostImportData() override {}
};
